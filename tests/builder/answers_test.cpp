// The answers of a question: the list, the Answer dialog, add, edit by
// double click, remove with its question, and the rule references that follow.
#include <QApplication>
#include <QTest>

#include "builder_support.h"
#include "kb/model.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace infero::testing {
namespace {

constexpr int kAnswerEdit = 101;

class AnswersTest : public BuilderTest {
protected:
    // The rules cover what a removed answer can do to a reference: one to the answer itself
    // (q1a2), one to a later answer (q1a3), one to another question (q2a1), and q2a3, which names
    // an answer that question 2 does not have. The model is installed before the Builder opens,
    // since the Builder fills its fields from it.
    void SetUp() override {
        BuilderTest::SetUp();
        installTestModel({.context = {},
                          .decisions = {"Umbrella", "Sunglasses"},
                          .questions = {QuestionSpec{"Sky?", {"Overcast", "Clear", "Foggy"}, ""},
                                        QuestionSpec{"Season?", {"Summer", "Winter"}, ""}},
                          .rules = {{"IF q1a1 or q1a3 THEN D1", ""},
                                    {"IF q1a2 and q2a1 THEN D2", ""},
                                    {"IF q2a3 THEN D2", ""}}});
        modelLoaded = 1;
        openBuilderWindow();
        showPage(ID_PAGE_QUESTIONS);
    }

    // Answers the next Answer dialog: types text and clicks OK, or clicks Cancel (null text).
    void answerDialog(const QString& typed, std::function<void()> action) {
        // The script is armed before action runs, because the click in action returns only after
        // the modal dialog has closed. What the dialog showed is copied into the fixture's
        // members, as the dialog is gone by the time a test can check it.
        Script script;
        script.then([] { return QApplication::activeModalWidget() != nullptr; },
                    [this, typed] {
                        QWidget* dialog = QApplication::activeModalWidget();
                        dialogCaption = dialog->windowTitle();
                        dialogModality = dialog->windowModality();
                        dialogOpenedWith = controlText(dialog, kAnswerEdit);
                        // Null and empty differ here: QString() cancels, while "" is typed and
                        // confirmed as an empty answer.
                        if (typed.isNull()) {
                            clickControl(dialog, ID_CANCEL);
                            return;
                        }
                        setControlText(dialog, kAnswerEdit, typed);
                        clickControl(dialog, ID_OK);
                    });
        action();
        // A script still waiting means that the dialog did not open.
        EXPECT_TRUE(script.done());
    }

    QString dialogCaption;
    QString dialogOpenedWith;
    Qt::WindowModality dialogModality = Qt::NonModal;
};

TEST_F(AnswersTest, TheListShowsNumberedAnswers) {
    EXPECT_EQ(answerLines(), (std::vector<std::string>{"[1] Overcast", "[2] Clear", "[3] Foggy"}));
    // The list belongs to the question shown, so Next replaces its lines and the numbering starts
    // again at 1.
    click(ID_NEXT);
    EXPECT_EQ(answerLines(), (std::vector<std::string>{"[1] Summer", "[2] Winter"}));
}

TEST_F(AnswersTest, AddAppendsEvenAnEmptyAnswerAndCancelAddsNothing) {
    // Cancel must leave both the count and modelChanged as they were; the same click with OK then
    // changes both.
    answerDialog(QString(), [this] { click(ID_ADD_ANSWER); });
    EXPECT_EQ(questions[0].answerCount, 3);
    EXPECT_EQ(modelChanged, 0);
    answerDialog("", [this] { click(ID_ADD_ANSWER); });
    EXPECT_EQ(dialogCaption, "Answer");
    EXPECT_EQ(dialogModality, Qt::ApplicationModal);
    EXPECT_EQ(dialogOpenedWith, "");
    // An empty answer still gets its line, the number followed by a space.
    EXPECT_EQ(answerLines().back(), "[4] ");
    EXPECT_EQ(questions[0].answerCount, 4);
    EXPECT_EQ(modelChanged, 1);
}

// An answer takes as much as any text of a file: nothing is cut at 99 characters.
TEST_F(AnswersTest, DoubleClickEditsTheAnswerInPlace) {
    const QString longAnswer(300, 'x');
    // Row 1 is the second answer: the list counts rows from 0 but shows numbers from 1. The edit
    // replaces that entry, so the list keeps its three lines.
    answerDialog(longAnswer, [this] { doubleClickAnswer(1); });
    EXPECT_EQ(dialogOpenedWith, "Clear");
    EXPECT_EQ(std::string(questions[0].answers[1]), longAnswer.toStdString());
    EXPECT_EQ(answerLines()[1], "[2] " + longAnswer.toStdString());
    EXPECT_EQ(answerLines().size(), 3u);
    // The null text cancels this second dialog, and the first answer stays.
    answerDialog(QString(), [this] { doubleClickAnswer(0); });
    EXPECT_STREQ(questions[0].answers[0], "Overcast");
}

TEST_F(AnswersTest, RemoveAsksAndRenumbersThatQuestionsAnswerReferences) {
    selectAnswer(0);
    // With No, the box is shown but all three answers remain.
    boxes.answers = {ANSWER_NO};
    click(ID_REMOVE_ANSWER);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Warning");
    EXPECT_EQ(boxes.shown[0].text, "Are you sure?");
    EXPECT_EQ(boxes.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(questions[0].answerCount, 3);

    // Removing answer 2 of question 1 moves answer 3 down, so q1a3 becomes q1a2. The reference to
    // the removed answer itself becomes q1a?, which marks it as lost rather than letting it point
    // at Foggy. References to question 2 are untouched.
    selectAnswer(1);
    boxes.answers = {ANSWER_YES};
    click(ID_REMOVE_ANSWER);
    EXPECT_EQ(answerLines(), (std::vector<std::string>{"[1] Overcast", "[2] Foggy"}));
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q1a1 or q1a2 THEN D1", "IF q1a? and q2a1 THEN D2",
                                                     "IF q2a3 THEN D2"}));
    EXPECT_EQ(modelChanged, 1);
    showPage(ID_PAGE_RULES);
    // The rule's field must follow the renumbering too, or storing it later would write the old
    // q1a3 back.
    EXPECT_EQ(text(ID_RULE_IF), "q1a1 or q1a2");
}

TEST_F(AnswersTest, NothingSelectedAsksNothingAndChangesNothing) {
    static_cast<void>(answerLines());
    // Row -1 clears the selection, and a double click on row -1 lands below the last line. Neither
    // may open a box or a dialog.
    selectAnswer(-1);
    click(ID_REMOVE_ANSWER);
    doubleClickAnswer(-1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(questions[0].answerCount, 3);
}

TEST_F(AnswersTest, AnswerOperationsUndoByteForByte) {
    selectAnswer(0);
    boxes.answers = {ANSWER_YES};
    click(ID_REMOVE_ANSWER);
    // One Ctrl+Z in the list has to bring back the answer and the rule references together. An
    // undo of the list alone would leave the rules pointing at the wrong answers.
    key(ID_ANSWERS, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(answerLines(), (std::vector<std::string>{"[1] Overcast", "[2] Clear", "[3] Foggy"}));
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q1a1 or q1a3 THEN D1", "IF q1a2 and q2a1 THEN D2",
                                                     "IF q2a3 THEN D2"}));
}

// The dialog is modal to the whole program, yet the Builder looks the
// question up again once it returns rather than trust what it saw before.
TEST_F(AnswersTest, AModelReplacedWhileTheDialogWaitsIsLeftAlone) {
    Script script;
    script.then([] { return QApplication::activeModalWidget() != nullptr; },
                [] {
                    // The replacement has no questions at all, so the question for which the
                    // dialog was opened no longer exists when OK is clicked. The new answer must
                    // then be dropped, and no question may appear.
                    installTestModel({.context = {}, .decisions = {"d"}, .questions = {}, .rules = {}});
                    clickControl(QApplication::activeModalWidget(), ID_OK);
                });
    click(ID_ADD_ANSWER);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(questionCount, 0);
}

}  // namespace
}  // namespace infero::testing

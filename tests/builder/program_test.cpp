// What the main window asks of the real Builder: New and Load open it, Save
// and Query store its edits first, a failed compile opens it at the rule,
// Cut, Copy and Paste act on its focused field. And a model built from New
// to Save in the Builder alone.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "builder_support.h"
#include "engine/trail.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "shell/shell_support.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// Runs the main window's commands against the Builder that New opens. The helpers act on whichever
// Builder the global reference holds at the moment.
class BuilderProgramTest : public ProgramTest {
protected:
    // The file name is queued before the command runs, because New asks for it while the command
    // is still in progress. The wait for activation matters to the tests that depend on keyboard
    // focus.
    void newModel() {
        files.choices = {folder.filePath("umbrella.rkb")};
        command(CMD_NEW);
        ASSERT_NE(builderWindow, nullptr);
        builderWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(builderWindow));
    }
    // Read afresh at each call, since a second New replaces the window and a pointer kept from
    // before would dangle.
    QWidget* builder() { return builderWindow.data(); }
    void click(int id) { clickControl(builder(), id); }
    void type(int id, const QString& text) { typeInto(controlById(builder(), id), text); }
    // Adds an answer through the Answer dialog.
    void addAnswer(const QString& answer) {
        Script script;
        // The dialog blocks the click below until it closes, so the script that fills it in has to
        // be waiting beforehand.
        script.then([] { return QApplication::activeModalWidget() != nullptr; },
                    [answer] {
                        QWidget* dialog = QApplication::activeModalWidget();
                        setControlText(dialog, 101, answer);
                        clickControl(dialog, ID_OK);
                    });
        click(ID_ADD_ANSWER);
        EXPECT_TRUE(script.done());
    }
    // Adding a decision when there is one already opens a modal dialog, and OK accepts the place
    // it proposes. The saved model confirms that place: the added decision comes second.
    void addDecisionAtTheEnd() {
        Script script;
        clickInNextModal(script, ID_OK);
        click(ID_ADD);
        EXPECT_TRUE(script.done());
    }

    QTemporaryDir folder;
};

TEST_F(BuilderProgramTest, NewOpensTheBuilderOnTheContextPageWithEmptyFields) {
    newModel();
    EXPECT_TRUE(isChecked(builder(), ID_PAGE_CONTEXT));
    // The fields of the hidden pages are checked too: a new model has blank records, not leftovers
    // of an earlier one.
    for (int id :
         {ID_CONTEXT_TEXT, ID_DECISION_TEXT, ID_QUESTION_TEXT, ID_RULE_IF, ID_RULE_THEN, ID_NUMBER_BOX})
        EXPECT_EQ(controlText(builder(), id), "") << id;
    EXPECT_EQ(controlText(builder(), ID_RULE_STATUS), "");
    EXPECT_EQ(modelChanged, 0);
}

// The umbrella model, from New to Save in the Builder alone; the saved file
// consults as the model it is.
TEST_F(BuilderProgramTest, AModelBuiltInTheBuilderIsSavedWhole) {
    newModel();
    type(ID_CONTEXT_TEXT, "Should you take an umbrella?");
    click(ID_PAGE_DECISIONS);
    type(ID_DECISION_TEXT, "Take an umbrella");
    // The new decision is shown after the add, so the next text typed goes into decision 2.
    addDecisionAtTheEnd();
    type(ID_DECISION_TEXT, "Rain is likely");
    click(ID_PAGE_QUESTIONS);
    const QStringList questionTexts = {"Is the sky overcast?", "Does the forecast say rain?",
                                       "Will you be outdoors?"};
    for (int q = 0; q < questionTexts.size(); ++q) {
        // A new model starts with one blank question, so Add is needed for the second and third
        // alone; otherwise the file would begin with an empty question.
        if (q > 0) click(ID_ADD);
        type(ID_QUESTION_TEXT, questionTexts[q]);
        addAnswer("Yes");
        addAnswer("No");
    }
    click(ID_PAGE_RULES);
    // Rule 1 depends on decision 2, which rule 2 concludes. The rules are entered in the opposite
    // order to the one in which they can fire, and the trail below shows the difference.
    type(ID_RULE_IF, "d2 and q3a1");
    type(ID_RULE_THEN, "1");
    // The status follows the text as it is typed, before the rule is stored.
    EXPECT_EQ(controlText(builder(), ID_RULE_STATUS), "The rule compiles.");
    click(ID_ADD);
    type(ID_RULE_IF, "q1a1 and q2a1");
    type(ID_RULE_THEN, "2");
    EXPECT_EQ(modelChanged, 1);
    // The second rule exists only in the fields at this point, as no other record or page was
    // shown after it was typed. Save has to store it first, or the file would lack it.
    command(CMD_SAVE);
    EXPECT_EQ(modelChanged, 0);

    // Reading the file back replaces the model in the globals, so the checks that follow are about
    // what was written, not what the Builder left in memory.
    ASSERT_EQ(readKnowledgeBase(QFile::encodeName(folder.filePath("umbrella.rkb")).constData()), 1)
        << errorText;
    EXPECT_STREQ(contextText, "Should you take an umbrella?");
    ASSERT_EQ(decisionCount, 2);
    EXPECT_STREQ(decisions[1].text, "Rain is likely");
    ASSERT_EQ(questionCount, 3);
    EXPECT_STREQ(questions[2].text, "Will you be outdoors?");
    ASSERT_EQ(questions[2].answerCount, 2);
    EXPECT_STREQ(questions[2].answers[1], "No");
    ASSERT_EQ(ruleCount, 2);
    EXPECT_STREQ(rules[0].text, "IF d2 and q3a1 THEN D1");
    EXPECT_STREQ(rules[1].text, "IF q1a1 and q2a1 THEN D2");

    // Consulted with Yes to every question, it leaves the trail that
    // `infero-cli consult umbrella.rkb --answers 1:1,2:1,3:1 --trail -` writes.
    modelLoaded = 1;
    Script answers;
    // Five dialogs appear in turn: question 1, question 2, decision 2, question 3 and decision 1.
    // Steps 2 and 4, counted from 0, are therefore the decisions.
    for (int step = 0; step < 5; ++step) {
        const bool decision = step == 2 || step == 4;
        answers.then([decision] { return decision ? decisionWindow != nullptr : questionWindow != nullptr; },
                     [decision] {
                         // Control 102 selects the first answer, which the trail records as "A1:
                         // Yes".
                         if (!decision) clickControl(questionWindow, 102);
                         clickControl(decision ? decisionWindow.data() : questionWindow.data(), ID_OK);
                     });
    }
    command(CMD_QUERY);
    EXPECT_TRUE(answers.done());
    // Rule 2 is reached before rule 1, and question 3 is asked only after decision 2 has been
    // found, because rule 1 needs that decision first.
    EXPECT_STREQ(trailText,
                 "***Starting model***\r\n\r\n"
                 "Q1: Is the sky overcast?\r\nA1: Yes\r\n\r\n"
                 "Q2: Does the forecast say rain?\r\nA1: Yes\r\n\r\n"
                 "Decision 2 reached in rule 2:\r\nIF q1a1 and q2a1 THEN D2\r\nD2: Rain is likely\r\n\r\n"
                 "Q3: Will you be outdoors?\r\nA1: Yes\r\n\r\n"
                 "Decision 1 reached in rule 1:\r\nIF d2 and q3a1 THEN D1\r\nD1: Take an umbrella\r\n\r\n"
                 "\r\n***Finished!***\r\nAll the rules have been evaluated");
}

TEST_F(BuilderProgramTest, AQueryWithARuleThatDoesNotCompileOpensTheBuilderAtIt) {
    newModel();
    click(ID_PAGE_RULES);
    // The condition breaks off after "and" and the THEN field stays empty, so the rule cannot
    // compile.
    type(ID_RULE_IF, "q1a1 and");
    boxes.answers = {ANSWER_OK};
    command(CMD_QUERY);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    ASSERT_NE(builderWindow, nullptr);
    EXPECT_TRUE(isChecked(builder(), ID_PAGE_RULES));
    EXPECT_TRUE(controlById(builder(), ID_RULE_IF)->isVisible());
    EXPECT_EQ(controlText(builder(), ID_RULE_IF), "q1a1 and");
    EXPECT_EQ(controlText(builder(), ID_NUMBER_BOX), "1");
    // The Query stored the fields before compiling, so the model holds the unfinished rule; the
    // empty THEN field is written as D?.
    EXPECT_STREQ(rules[0].text, "IF q1a1 and THEN D?");
}

TEST_F(BuilderProgramTest, CutCopyAndPasteActOnTheFocusedField) {
    newModel();
    click(ID_PAGE_QUESTIONS);
    type(ID_QUESTION_TEXT, "Overcast?");
    auto* field = static_cast<QLineEdit*>(controlById(builder(), ID_QUESTION_TEXT));
    // The commands go to the main window but must act on the field that has the focus in the
    // Builder.
    field->setFocus();
    field->selectAll();
    command(CMD_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), "Overcast?");
    // Copy leaves the selection in place, so Cut still has the whole text to remove.
    command(CMD_CUT);
    EXPECT_EQ(field->text(), "");
    // Two pastes show that the cursor ends up behind the pasted text: the second adds to the first
    // instead of replacing it.
    command(CMD_PASTE);
    command(CMD_PASTE);
    EXPECT_EQ(field->text(), "Overcast?Overcast?");
    // The pasted text is in the field alone until the edits are stored.
    sendMessage(builderWindow, PM_STORE_EDITS);
    EXPECT_STREQ(questions[0].text, "Overcast?Overcast?");
}

TEST_F(BuilderProgramTest, NewClosesTheBuilderAfterItStoredAndOnlyAnEditedModelAsksToSave) {
    newModel();
    // One answer is enough: the untouched model brings up the question about creating a new one
    // and no offer to save.
    boxes.answers = {ANSWER_OK};
    files.choices = {folder.filePath("other.rkb")};
    command(CMD_NEW);
    ASSERT_EQ(boxes.shown.size(), 1u) << "a model only looked at is not offered for saving";
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to create a new model?");

    // The text is typed into the Builder that the second New opened and is not stored yet. The
    // next New must store it before it looks at modelChanged, or the offer to save would not
    // appear.
    type(ID_DECISION_TEXT, "typed");
    boxes.shown.clear();
    // OK agrees to the new model, and No then declines to save the old one.
    boxes.answers = {ANSWER_OK, ANSWER_NO};
    files.choices = {folder.filePath("third.rkb")};
    command(CMD_NEW);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Model changed: Save?");
}

}  // namespace
}  // namespace infero::testing

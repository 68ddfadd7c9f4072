// Storing from every page, and add, insert and delete on each page with the
// rule texts renumbered at once.
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "builder_support.h"
#include "kb/model.h"
#include "ui/controls.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// Counts from 1, as the rule texts do: numbered("D", 3) gives D1, D2, D3. Each text so names the
// number its record began with, and a test can tell from decisions[1].text whether a record has
// moved.
std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// Drives the Builder through its controls and then reads the global model the controls act on. The
// arrays count from 0 and the controls from 1, so D2 is decisions[1].
class RecordsTest : public BuilderTest {
protected:
    // Has to come first in a test, since the controls exist only once the window is open. Every
    // question gets the two answers a and b, so q1a1 and q1a2 both refer to something.
    void install(int decisionCount, std::vector<RuleSpec> ruleSpecs, int questionCount = 1) {
        std::vector<QuestionSpec> questionSpecs;
        for (int q = 1; q <= questionCount; ++q)
            questionSpecs.push_back({"Q" + std::to_string(q), {"a", "b"}, ""});
        // Designated initializers must keep the order in which ModelSpec declares its members.
        installTestModel({.context = "c",
                          .decisions = numbered("D", decisionCount),
                          .questions = questionSpecs,
                          .rules = std::move(ruleSpecs)});
        // The model and this flag are in place before the window opens on them.
        modelLoaded = 1;
        openBuilderWindow();
    }

    // Answers the Add new decision dialog: the radio button to choose, or Cancel.
    void insertDecisionChoosing(int radio) {
        Script script;
        // The step is queued before the click on Add because the dialog is answered while that
        // click is still running; done() is checked as soon as it returns.
        script.then([] { return QApplication::activeModalWidget() != nullptr; },
                    [this, radio] {
                        QWidget* dialog = QApplication::activeModalWidget();
                        // Caption, modality and preselection are copied while the dialog is open.
                        // The tests look at them after OK or Cancel, when the dialog can no longer
                        // be asked.
                        insertDialogCaption = dialog->windowTitle();
                        insertDialogModality = dialog->windowModality();
                        endPreselected = isChecked(dialog, 102);
                        // Cancel comes in through the same parameter as the radio buttons: 101
                        // inserts before the current decision, 102 adds at the end.
                        if (radio == ID_CANCEL) {
                            clickControl(dialog, ID_CANCEL);
                            return;
                        }
                        clickControl(dialog, radio);
                        clickControl(dialog, ID_OK);
                    });
        click(ID_ADD);
        EXPECT_TRUE(script.done());
    }

    QString insertDialogCaption;
    // The defaults differ from what the insert test expects (ApplicationModal, true), so values
    // left over from a step that did not run cannot pass.
    Qt::WindowModality insertDialogModality = Qt::NonModal;
    bool endPreselected = false;
};

TEST_F(RecordsTest, TextTypedOnAnyPageIsStoredByTheNextStore) {
    install(2, {{"IF q1a1 THEN D1", ""}, {"IF q1a2 THEN D2", ""}});
    showPage(ID_PAGE_DECISIONS);
    type(ID_DECISION_TEXT, "Take an umbrella");
    showPage(ID_PAGE_QUESTIONS);
    type(ID_QUESTION_TEXT, "Is it raining?");
    type(ID_QUESTION_WHY, "Rain\nwets.");
    showPage(ID_PAGE_CONTEXT);
    type(ID_CONTEXT_TEXT, "Weather");
    showPage(ID_PAGE_RULES);
    type(ID_RULE_IF, "q1a1 and\nnot d2");
    type(ID_RULE_THEN, "d1");
    type(ID_RULE_WHY, "wet");
    EXPECT_STREQ(decisions[0].text, "D1") << "nothing is stored while typing";
    // A single Next on the Rules page stores the edits of all four pages, not just those of the
    // page in view.
    click(ID_NEXT);
    EXPECT_STREQ(decisions[0].text, "Take an umbrella");
    EXPECT_STREQ(questions[0].text, "Is it raining?");
    EXPECT_STREQ(questions[0].why, "Rain\r\nwets.");
    EXPECT_STREQ(contextText, "Weather");
    // The text is joined from two fields as IF, the condition, THEN D and the number. The typed
    // "d1" therefore comes back as D1, and the field's \n is stored as \r\n.
    EXPECT_STREQ(rules[0].text, "IF q1a1 and\r\nnot d2 THEN D1");
    EXPECT_STREQ(rules[0].why, "wet");
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(RecordsTest, EmptyingTheContextStoresAnEmptyText) {
    install(1, {{"IF q1a1 THEN D1", ""}});
    type(ID_CONTEXT_TEXT, "");
    sendMessage(builder, PM_STORE_EDITS);
    // An emptied context is a string of length zero, not a null pointer. Null is what a new record
    // holds until it is edited.
    ASSERT_NE(contextText, nullptr);
    EXPECT_STREQ(contextText, "");
}

// A store writes back only what the user changed: looking at a rule in
// another form, or at a long text, changes nothing.
TEST_F(RecordsTest, ViewingChangesNoTextAndEditingWritesTheBuildersForm) {
    // Long enough to show up a field that shortens its text: the comparisons with longWhy below
    // would then fail.
    const std::string longWhy(20000, 'w');
    install(2, {{"Rule one: if q1a1 then d2. (checked)", longWhy}, {"IF q1a2 THEN D1", ""}});
    showPage(ID_PAGE_RULES);
    // The page shows just the condition and the number, without "Rule one:" and "(checked)".
    // Storing what it shows would lose both, so a store must leave an unedited rule alone.
    EXPECT_EQ(text(ID_RULE_IF), "q1a1");
    EXPECT_EQ(text(ID_RULE_THEN), "2");
    click(ID_NEXT);
    click(ID_PREVIOUS);
    EXPECT_STREQ(rules[0].text, "Rule one: if q1a1 then d2. (checked)");
    EXPECT_EQ(rules[0].why, longWhy);
    EXPECT_EQ(modelChanged, 0);
    // Typing the value already there still counts as an edit. The rule is rebuilt from its fields
    // as "IF q1a1 THEN D2", while the untouched why text keeps its 20000 characters.
    type(ID_RULE_THEN, "2");
    click(ID_NEXT);
    EXPECT_STREQ(rules[0].text, "IF q1a1 THEN D2");
    EXPECT_EQ(rules[0].why, longWhy);
}

TEST_F(RecordsTest, AddRuleGivesAnEmptyRuleAtTheEnd) {
    install(1, {{"IF q1a1 THEN D1", ""}});
    showPage(ID_PAGE_RULES);
    type(ID_RULE_WHY, "kept");
    // Add stores pending edits before it appends, so "kept" lands in rule 1 and not in the new
    // rule.
    click(ID_ADD);
    EXPECT_STREQ(rules[0].why, "kept");
    ASSERT_EQ(ruleCount, 2);
    EXPECT_EQ(text(ID_NUMBER_BOX), "2");
    EXPECT_EQ(text(ID_RULE_IF), "");
    EXPECT_TRUE(checked(ID_DISPLAY));
    type(ID_NUMBER_BOX, "1");
    EXPECT_FALSE(checked(ID_DISPLAY)) << "adding a rule clears the page's numberEdited";
    // Rule 2 has to be the current one again, or the stores below would say nothing about the new
    // rule.
    type(ID_NUMBER_BOX, "2");
    sendMessage(builder, PM_STORE_EDITS);
    EXPECT_EQ(rules[1].text, nullptr) << "a rule the user did not touch keeps no text";
    // The field ends as empty as it began, but it has been edited, so the rule now gets a text. An
    // empty condition leaves two spaces after IF, and an empty number becomes D?.
    type(ID_RULE_IF, "x");
    type(ID_RULE_IF, "");
    sendMessage(builder, PM_STORE_EDITS);
    EXPECT_STREQ(rules[1].text, "IF  THEN D?");
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(RecordsTest, DeletingARuleShowsTheFirstAndTheOnlyRuleLeavesAnEmptyOne) {
    install(1, {{"IF q1a1 THEN D1", "1"}, {"IF q1a2 THEN D1", "2"}, {"IF d1 THEN D1", "3"}});
    showPage(ID_PAGE_RULES);
    click(ID_NEXT);
    // Removes rule 2. The page goes to rule 1, not to the rule that moved into the gap, and no
    // reference changes, since rules are not numbered in rule texts.
    click(ID_DEL);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q1a1 THEN D1", "IF d1 THEN D1"}));
    EXPECT_EQ(text(ID_NUMBER_BOX), "1");
    EXPECT_EQ(text(ID_RULE_IF), "q1a1");
    // The first click leaves "IF d1 THEN D1" as the only rule. The second removes that too and
    // puts an empty rule in its place, whose null text ruleTexts() gives as "<null>".
    click(ID_DEL);
    click(ID_DEL);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"<null>"}));
    EXPECT_EQ(text(ID_RULE_IF), "");
    EXPECT_EQ(text(ID_RULE_WHY), "");
}

// Insertion of a new D2 into a model of 12 decisions.
TEST_F(RecordsTest, InsertBeforeTheCurrentDecisionRenumbersAndShowsTheNewNumbersAtOnce) {
    install(12, {{"IF q1a1 THEN D3", ""}, {"IF d3 or D4 THEN D2", ""}, {"IF d1 and not d12 THEN D4", ""}});
    // Leaves rule 2 on the Rules page with the old "d3 or D4" in its field, so that the insertion
    // made from the Decisions page has something out of date to replace.
    showPage(ID_PAGE_RULES);
    click(ID_NEXT);
    showPage(ID_PAGE_DECISIONS);
    click(ID_NEXT);
    insertDecisionChoosing(101);
    EXPECT_EQ(insertDialogCaption, "Add new decision");
    EXPECT_EQ(insertDialogModality, Qt::ApplicationModal);
    EXPECT_TRUE(endPreselected);
    // References from 2 upwards rise by one: D3 to d4, D4 to d5, D2 to d3, d12 to d13. d1 lies
    // before the new decision and stays. A rewritten reference gets a small d.
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q1a1 THEN d4", "IF d4 or d5 THEN d3",
                                                     "IF d1 and not d13 THEN d5"}));
    EXPECT_EQ(decisionCount, 13);
    // The new D2 has no text yet, and the old D2 has moved to index 2.
    EXPECT_EQ(decisions[1].text, nullptr);
    EXPECT_STREQ(decisions[2].text, "D2");
    EXPECT_EQ(text(ID_NUMBER_BOX), "2");
    EXPECT_EQ(text(ID_DECISION_TEXT), "");
    // The Rules page already shows the rewritten text: a store cannot write the old numbers back.
    showPage(ID_PAGE_RULES);
    EXPECT_EQ(text(ID_RULE_IF), "d4 or d5");
    EXPECT_EQ(text(ID_RULE_THEN), "3");
    // Editing the why text alone must not rebuild the rule: the small d in "THEN d3" would turn
    // into the capital of the Builder's own form.
    type(ID_RULE_WHY, "edited");
    sendMessage(builder, PM_STORE_EDITS);
    EXPECT_EQ(ruleTexts()[1], "IF d4 or d5 THEN d3");
}

TEST_F(RecordsTest, AddToTheEndRenumbersNothingAndCancelAddsNothingButStores) {
    install(3, {{"IF d3 THEN D1", ""}});
    showPage(ID_PAGE_DECISIONS);
    type(ID_DECISION_TEXT, "first");
    // The typed text is stored before the dialog is answered, so Cancel drops the new decision but
    // not "first".
    insertDecisionChoosing(ID_CANCEL);
    EXPECT_EQ(decisionCount, 3);
    EXPECT_STREQ(decisions[0].text, "first");
    // The new D4 lies above every number in use, so no reference moves and D1 even keeps its
    // capital.
    insertDecisionChoosing(102);
    EXPECT_EQ(decisionCount, 4);
    EXPECT_EQ(text(ID_NUMBER_BOX), "4");
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d3 THEN D1"}));
}

// Deletion of D2 of 13 decisions.
TEST_F(RecordsTest, DeletingADecisionMarksItsReferencesAndMovesLaterOnesDown) {
    install(13, {{"IF d2 or d3 THEN D4", ""}, {"IF d12 or d1 THEN D2", ""}});
    showPage(ID_PAGE_DECISIONS);
    click(ID_NEXT);
    click(ID_DEL);
    // With D2 gone, d2 and D2 become d?, while d3 becomes d2, D4 becomes d3 and d12 becomes d11.
    // d1 lies below the gap and stays.
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d? or d2 THEN d3", "IF d11 or d1 THEN d?"}));
    EXPECT_EQ(decisionCount, 12);
    EXPECT_EQ(text(ID_NUMBER_BOX), "1");
    EXPECT_EQ(text(ID_DECISION_TEXT), "D1");
    EXPECT_STREQ(decisions[1].text, "D3");
    // Read without going to the Rules page: its fields are renewed even while another page is in
    // view.
    EXPECT_EQ(text(ID_RULE_IF), "d? or d2");
}

// Deletion of D1 of 13: «d12» is no reference to D1.
TEST_F(RecordsTest, DeletingTheFirstDecisionLeavesLongerNumbersToTheirOwnStep) {
    install(13, {{"IF d12 or d1 THEN D2", ""}});
    showPage(ID_PAGE_DECISIONS);
    click(ID_DEL);
    // d12 becomes d11, d1 becomes d? and D2 becomes d1. A search for the bare characters "d1"
    // would spoil d12, and marking after the move would also catch the new d1.
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d11 or d? THEN d1"}));
}

// Deleting the only decision renumbers before the empty decision takes its
// place: D2 does not become d1.
TEST_F(RecordsTest, DeletingTheOnlyDecisionMarksOnlyItsOwnReferences) {
    install(1, {{"IF d1 or d2 THEN D1", ""}});
    showPage(ID_PAGE_DECISIONS);
    click(ID_DEL);
    // No decision 2 exists here, so d2 is not among the numbers that move down, unlike D2 in the
    // test above.
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d? or d2 THEN d?"}));
    // The count does not fall to 0: an empty decision with null text takes the place of the last
    // one.
    ASSERT_EQ(decisionCount, 1);
    EXPECT_EQ(decisions[0].text, nullptr);
    EXPECT_EQ(text(ID_NUMBER_BOX), "1");
}

// Deletion of Q2 from 4 questions, then of the only question left.
TEST_F(RecordsTest, DeletingQuestionsRenumbersAndMarksTheirReferences) {
    install(2, {{"IF q3a2 and q2a1 THEN D1", ""}, {"IF Q4A1 THEN D2", ""}}, 4);
    showPage(ID_PAGE_QUESTIONS);
    click(ID_NEXT);
    click(ID_DEL);
    // q2 becomes q?, q3 becomes q2 and Q4 becomes q3. Only the question part is rewritten, so "A1"
    // in the second rule keeps its capital.
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q2a2 and q?a1 THEN D1", "IF q3A1 THEN D2"}));
    EXPECT_EQ(text(ID_QUESTION_TEXT), "Q1");
    EXPECT_EQ(text(ID_NUMBER_BOX), "1");
    // Three questions are left. The first click turns q2a2 into q1a2 and q3A1 into q2A1, the
    // second marks q1a2 and makes q2A1 into q1A1, and the third marks that one. A reference once
    // marked q? stays so.
    for (int i = 0; i < 3; ++i) click(ID_DEL);
    ASSERT_EQ(questionCount, 1);
    EXPECT_EQ(questions[0].text, nullptr);
    EXPECT_EQ(answerLines(), std::vector<std::string>{});
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q?a2 and q?a1 THEN D1", "IF q?A1 THEN D2"}));
}

TEST_F(RecordsTest, AddQuestionAppendsAnEmptyQuestion) {
    install(1, {{"IF q1a1 THEN D1", ""}});
    showPage(ID_PAGE_QUESTIONS);
    click(ID_ADD);
    ASSERT_EQ(questionCount, 2);
    EXPECT_EQ(text(ID_NUMBER_BOX), "2");
    EXPECT_EQ(text(ID_QUESTION_TEXT), "");
    EXPECT_EQ(answerLines(), std::vector<std::string>{});
    // The same step on the Rules page leaves the box unchecked after an Add, so the two pages must
    // not be made alike by accident.
    type(ID_NUMBER_BOX, "1");
    EXPECT_TRUE(checked(ID_DISPLAY)) << "adding a question sets the page's numberEdited";
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q1a1 THEN D1"}));
}

// Every record operation can be taken back and done again from the keyboard,
// the renumbered rule texts byte for byte.
TEST_F(RecordsTest, UndoAndRedoFromTheKeyboard) {
    install(3, {{"IF d2 or D3 THEN D1", ""}, {"if q1a2 then d3.", ""}});
    showPage(ID_PAGE_DECISIONS);
    click(ID_NEXT);
    click(ID_DEL);
    // D1 is not renumbered and keeps its capital. In the second rule just the number changes, and
    // the full stop stays.
    ASSERT_EQ(ruleTexts(), (std::vector<std::string>{"IF d? or d2 THEN D1", "if q1a2 then d2."}));
    key(ID_DEL, Qt::Key_Z, Qt::ControlModifier);
    // Counting the numbers up again could not give this text: d? no longer says which decision it
    // meant, and the capital of D3 is gone. Undo has to bring back the old texts themselves.
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d2 or D3 THEN D1", "if q1a2 then d3."}));
    EXPECT_EQ(decisionTexts(), (std::vector<std::string>{"D1", "D2", "D3"}));
    // Undo also returns to the decision that was deleted; the redo below shows the first one, as
    // the deletion did.
    EXPECT_EQ(text(ID_NUMBER_BOX), "2");
    EXPECT_EQ(text(ID_DECISION_TEXT), "D2");
    // Sent to a text field this time. Nothing was typed there, so the keys reach the record
    // operation.
    key(ID_DECISION_TEXT, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d? or d2 THEN D1", "if q1a2 then d2."}));
    EXPECT_EQ(decisionTexts(), (std::vector<std::string>{"D1", "D3"}));
    EXPECT_EQ(text(ID_DECISION_TEXT), "D1");
}

TEST_F(RecordsTest, TypingInAFieldIsUndoneThereFirst) {
    install(2, {{"IF d2 THEN D1", ""}});
    showPage(ID_PAGE_DECISIONS);
    click(ID_NEXT);
    click(ID_DEL);
    // Now there are two things to take back, the deletion and then the typing in D1. They must go
    // in reverse order, one for each Ctrl+Z.
    type(ID_DECISION_TEXT, "typed");
    key(ID_DECISION_TEXT, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(decisionCount, 1) << "the first Ctrl+Z takes back the typing";
    EXPECT_EQ(text(ID_DECISION_TEXT), "D1");
    key(ID_DECISION_TEXT, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(decisionCount, 2);
}

TEST_F(RecordsTest, AnyChangeClosesTheListWindow) {
    install(2, {{"IF d2 THEN D1", ""}});
    auto openList = [] {
        // A bare top-level widget will do, since the test looks only at whether listWindow is
        // null.
        listWindow = new QWidget(nullptr, Qt::Window);
        listWindow->setAttribute(Qt::WA_DeleteOnClose);
        listWindow->show();
    };
    openList();
    showPage(ID_PAGE_DECISIONS);
    click(ID_NEXT);
    EXPECT_NE(listWindow, nullptr) << "looking is no change";
    // Typing alone closes the list, before any store has run.
    type(ID_DECISION_TEXT, "x");
    EXPECT_EQ(listWindow, nullptr);
    // Opened anew, so that the deletion is tested apart from the typing.
    openList();
    click(ID_DEL);
    EXPECT_EQ(listWindow, nullptr);
}

}  // namespace
}  // namespace infero::testing

// Opening, the page switch, the number box and Display box, Previous and
// Next, the messages the main window sends, Escape, Enter, help and closing.
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "builder_support.h"
#include "kb/model.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

class NavigationTest : public BuilderTest {
protected:
    // There are three decisions and three rules but two questions, so the number 3 is valid on two
    // pages and out of range on the questions page.
    void SetUp() override {
        BuilderTest::SetUp();
        installTestModel({.context = "About pets",
                          .decisions = {"Cat", "Dog", "Fish"},
                          .questions = {QuestionSpec{"Quiet?", {"Yes", "No"}, "Noise matters."},
                                        QuestionSpec{"Garden?", {"Yes", "No"}, ""}},
                          .rules = {{"IF q1a1 THEN D1", "quiet"},
                                    {"IF q2a1 THEN D2", "garden"},
                                    {"IF q1a2 and q2a2 THEN D3", "neither"}}});
        modelLoaded = 1;
        openBuilderWindow();
    }
};

TEST_F(NavigationTest, OpensOnTheContextPageWithTheFirstRecordOfEachList) {
    EXPECT_TRUE(checked(ID_PAGE_CONTEXT));
    EXPECT_TRUE(visible(ID_CONTEXT_TEXT));
    for (int id : {ID_DECISION_TEXT, ID_QUESTION_TEXT, ID_ANSWERS, ID_RULE_IF, ID_ADD, ID_NUMBER_BOX})
        EXPECT_FALSE(visible(id)) << id;
    // The fields of the hidden pages are filled at opening as well, so their texts can be read
    // before any page is switched to. The number box stays empty until a page with records is
    // shown.
    EXPECT_EQ(text(ID_CONTEXT_TEXT), "About pets");
    EXPECT_EQ(text(ID_DECISION_TEXT), "Cat");
    EXPECT_EQ(text(ID_QUESTION_TEXT), "Quiet?");
    EXPECT_EQ(text(ID_RULE_IF), "q1a1");
    EXPECT_EQ(text(ID_RULE_THEN), "1");
    EXPECT_EQ(text(ID_NUMBER_BOX), "");
    EXPECT_EQ(builder->windowTitle(), "Builder");
    // Centred, standing on the bottom edge of the screen's work area.
    const QRect area = builder->screen()->availableGeometry();
    const QRect frame = builder->frameGeometry();
    // The frame is measured rather than the client area, so the title bar and borders count
    // towards the centring and the bottom edge.
    EXPECT_EQ(frame.x(), area.x() + (area.width() - frame.width()) / 2);
    EXPECT_EQ(frame.y() + frame.height(), area.y() + area.height());
    EXPECT_EQ(modelChanged, 0);
}

TEST_F(NavigationTest, EachPageShowsItsGroupAndItsTexts) {
    struct Case {
        int button;
        int field;
        const char* kind;
        const char* display;
        const char* add;
        const char* del;
    };
    // Each row gives the page's button, one field that belongs to that page, and the labels that
    // change with the kind of record. The controls for number, Display, Add and Delete are shared
    // by the three pages.
    const std::vector<Case> cases = {
        {ID_PAGE_DECISIONS, ID_DECISION_TEXT, "Decision", "Display Decision", "New Decision",
         "This Decision"},
        {ID_PAGE_QUESTIONS, ID_ANSWERS, "Question", "Display Question", "New Question", "This Question"},
        {ID_PAGE_RULES, ID_RULE_WHY, "Rule", "Display Rule", "New Rule", "This Rule"},
    };
    for (const Case& c : cases) {
        showPage(c.button);
        EXPECT_TRUE(visible(c.field)) << c.kind;
        EXPECT_FALSE(visible(ID_CONTEXT_TEXT)) << c.kind;
        EXPECT_TRUE(visible(ID_NUMBER_BOX)) << c.kind;
        EXPECT_EQ(text(ID_RECORD_KIND), c.kind);
        EXPECT_EQ(text(ID_DISPLAY), c.display);
        EXPECT_EQ(text(ID_ADD_LABEL), c.add);
        EXPECT_EQ(text(ID_DEL_LABEL), c.del);
        EXPECT_EQ(text(ID_NUMBER_BOX), "1");
        EXPECT_TRUE(checked(ID_DISPLAY));
    }
    // The loop ended on the rules page, so the fields of the two pages before it must be hidden
    // again.
    for (int id : {ID_DECISION_TEXT, ID_ANSWERS}) EXPECT_FALSE(visible(id));
    showPage(ID_PAGE_CONTEXT);
    EXPECT_TRUE(visible(ID_CONTEXT_TEXT));
    EXPECT_FALSE(visible(ID_ADD));
}

// The rows of the state table: what numberEdited and the Display box are after each step.
TEST_F(NavigationTest, TheDisplayBoxFollowsTheNumberBox) {
    // Showing a page counts as a display, so the first number typed afterwards unchecks the box.
    // The click on Display then shows record 3 and checks it again.
    showPage(ID_PAGE_DECISIONS);
    type(ID_NUMBER_BOX, "3");
    EXPECT_FALSE(checked(ID_DISPLAY)) << "the first change after a display unchecks it";
    click(ID_DISPLAY);
    EXPECT_TRUE(checked(ID_DISPLAY));
    EXPECT_EQ(text(ID_DECISION_TEXT), "Fish");
    // A checkbox would normally toggle off here; this one has to stay checked, with the same
    // record shown.
    click(ID_DISPLAY);
    EXPECT_TRUE(checked(ID_DISPLAY)) << "a second click only checks the box again";
    EXPECT_EQ(text(ID_NUMBER_BOX), "3");

    click(ID_PREVIOUS);
    EXPECT_EQ(text(ID_DECISION_TEXT), "Dog");
    EXPECT_EQ(text(ID_NUMBER_BOX), "2");
    type(ID_NUMBER_BOX, "1");
    EXPECT_TRUE(checked(ID_DISPLAY)) << "after Previous or Next typing leaves it checked";
    // The box is already checked before this click, and the click must still display record 1: the
    // display depends on the click, not on the box's earlier state.
    click(ID_DISPLAY);
    EXPECT_EQ(text(ID_DECISION_TEXT), "Cat");
}

TEST_F(NavigationTest, ANumberOutsideTheListNamesThePageAndChangesNothing) {
    struct Case {
        int page;
        const char* typed;
        const char* message;
    };
    // The numbers are zero, a negative, a text that is no number, and values past the end of the
    // list: 3 with two questions, 4 and 70000 with three rules.
    const std::vector<Case> cases = {
        {ID_PAGE_DECISIONS, "0", "There is no such decision!"},
        {ID_PAGE_DECISIONS, "-2", "There is no such decision!"},
        {ID_PAGE_QUESTIONS, "x", "There is no such question!"},
        {ID_PAGE_QUESTIONS, "3", "There is no such question!"},
        {ID_PAGE_RULES, "4", "There is no such rule!"},
        {ID_PAGE_RULES, "70000", "There is no such rule!"},
    };
    for (const Case& c : cases) {
        showPage(c.page);
        // Moving to record 2 first makes the later check meaningful: the number box must return to
        // the record shown, and with record 1 that could not be told from a reset to 1.
        click(ID_NEXT);
        // Clearing the log lets the count below cover this case's message alone.
        boxes.shown.clear();
        type(ID_NUMBER_BOX, c.typed);
        click(ID_DISPLAY);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
        EXPECT_EQ(boxes.shown[0].title, "Error");
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(text(ID_NUMBER_BOX), "2") << c.typed;
        EXPECT_TRUE(checked(ID_DISPLAY));
        // Back to record 1, so that Next in the following case lands on 2 again.
        click(ID_PREVIOUS);
    }
    showPage(ID_PAGE_RULES);
    EXPECT_EQ(text(ID_RULE_IF), "q1a1");
}

TEST_F(NavigationTest, PreviousOnTheFirstAndNextOnTheLastDoNothingAndStoreNothing) {
    showPage(ID_PAGE_DECISIONS);
    type(ID_DECISION_TEXT, "Kitten");
    // There is no record before the first, so the click leaves the typed text in the field and the
    // model keeps "Cat".
    click(ID_PREVIOUS);
    EXPECT_STREQ(decisions[0].text, "Cat");
    EXPECT_EQ(text(ID_NUMBER_BOX), "1");
    // Moving to record 3 is a real change of record and stores "Kitten" on the way. Next on that
    // last record then does not store "Goldfish".
    displayNumber(3);
    type(ID_DECISION_TEXT, "Goldfish");
    click(ID_NEXT);
    EXPECT_STREQ(decisions[2].text, "Fish");
    EXPECT_STREQ(decisions[0].text, "Kitten") << "Display stored the first edit";
}

// A delete sets the number box to 1: that number change unchecks the Display
// box only when the page's numberEdited was clear.
TEST_F(NavigationTest, DeleteUnchecksTheDisplayBoxOnlyAfterADisplay) {
    // The first delete follows the display made by showing the page, so the box loses its check.
    // The second follows Next, after which a number change leaves the check alone. Two deletes
    // take the three rules down to one.
    showPage(ID_PAGE_RULES);
    click(ID_DEL);
    EXPECT_FALSE(checked(ID_DISPLAY));
    EXPECT_EQ(text(ID_NUMBER_BOX), "1");
    click(ID_DISPLAY);
    click(ID_NEXT);
    click(ID_DEL);
    EXPECT_TRUE(checked(ID_DISPLAY));
    EXPECT_EQ(ruleCount, 1);
}

TEST_F(NavigationTest, ShowRuleOnRequestSwitchesToTheRulesPage) {
    // The message counts rules from 0, so 2 asks for the third rule and the number box reads 3.
    sendMessage(builder, PM_SHOW_RULE, 2);
    EXPECT_TRUE(checked(ID_PAGE_RULES));
    EXPECT_TRUE(visible(ID_RULE_IF));
    EXPECT_FALSE(visible(ID_CONTEXT_TEXT));
    EXPECT_EQ(text(ID_RULE_IF), "q1a2 and q2a2");
    EXPECT_EQ(text(ID_NUMBER_BOX), "3");
    EXPECT_EQ(text(ID_RECORD_KIND), "Rule");
    EXPECT_TRUE(checked(ID_DISPLAY));
    // Showing a rule on request counts as a display: the next number typed unchecks the box,
    // unlike after Previous or Next.
    type(ID_NUMBER_BOX, "1");
    EXPECT_FALSE(checked(ID_DISPLAY));
}

TEST_F(NavigationTest, StoreEditsAndRefreshOnRequest) {
    showPage(ID_PAGE_RULES);
    type(ID_RULE_WHY, "because");
    // The sent message is handled before the call returns, so the model can be checked at once.
    // The posted one below waits in the queue until events are processed.
    sendMessage(builder, PM_STORE_EDITS);
    EXPECT_STREQ(rules[0].why, "because");
    // The model is changed behind the window's back, after its edits were stored. The refresh must
    // load this text into the fields, split into its IF and THEN parts.
    replaceText(rules[0].text, "IF q2a2 THEN D3");
    postMessage(builder, PM_REFRESH_RULE);
    QApplication::processEvents();
    EXPECT_EQ(text(ID_RULE_IF), "q2a2");
    EXPECT_EQ(text(ID_RULE_THEN), "3");
}

TEST_F(NavigationTest, EscapeAndEnterDoNothingAndACloseRequestStoresAndCloses) {
    showPage(ID_PAGE_QUESTIONS);
    type(ID_QUESTION_TEXT, "Very quiet?");
    key(ID_QUESTION_TEXT, Qt::Key_Escape);
    key(ID_QUESTION_TEXT, Qt::Key_Return);
    key(ID_NUMBER_BOX, Qt::Key_Enter);
    QApplication::processEvents();
    ASSERT_TRUE(builder && builder->isVisible());
    // The model still holds the old text, so none of the three keys stored the edit, let alone
    // closed the window.
    EXPECT_STREQ(questions[0].text, "Quiet?");
    // Closing is what stores the edit: the model has "Very quiet?" once the window is gone.
    closeWindow(builderWindow);
    QApplication::processEvents();
    // processEvents does not carry out deferred deletions when no event loop is running, so they
    // are sent explicitly. Without this the fixture's pointer would not yet be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(builder.isNull());
    EXPECT_EQ(builderWindow, nullptr);
    EXPECT_STREQ(questions[0].text, "Very quiet?");
}

TEST_F(NavigationTest, TabLeavesAFieldOfSeveralLinesForTheNextControl) {
    showPage(ID_PAGE_RULES);
    // A plain text edit takes Tab as a character by default; here it must move the focus and leave
    // the text as it was.
    key(ID_RULE_IF, Qt::Key_Tab);
    EXPECT_EQ(text(ID_RULE_IF), "q1a1");
    EXPECT_TRUE(controlById(builder, ID_RULE_THEN)->hasFocus());
    showPage(ID_PAGE_QUESTIONS);
    key(ID_QUESTION_WHY, Qt::Key_Tab);
    EXPECT_EQ(text(ID_QUESTION_WHY), "Noise matters.");
    EXPECT_FALSE(controlById(builder, ID_QUESTION_WHY)->hasFocus());
}

TEST_F(NavigationTest, HelpOpensTheBuilderTopicAndFieldsAreNamedForScreenReaders) {
    click(ID_HELP);
    EXPECT_EQ(people.help.contexts, (std::vector<int>{2}));
    EXPECT_EQ(controlById(builder, ID_RULE_IF)->accessibleName(), "IF");
    EXPECT_EQ(controlById(builder, ID_NEXT)->accessibleName(), "Next");
}

// A model read from a file may have empty lists.
TEST_F(NavigationTest, EmptyListsOfAFileModel) {
    // The window that SetUp opened shows records of the old model, so it is deleted before that
    // model is replaced.
    delete builder.data();
    installTestModel({.context = {}, .decisions = {}, .questions = {}, .rules = {}});
    openBuilderWindow();
    for (int page : {ID_PAGE_DECISIONS, ID_PAGE_QUESTIONS, ID_PAGE_RULES}) {
        showPage(page);
        // Delete, Next and Previous have no record to act on and must do nothing, without a
        // message.
        click(ID_DEL);
        click(ID_NEXT);
        click(ID_PREVIOUS);
    }
    click(ID_ADD_ANSWER);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ruleCount, 0);
    // The loop ended on the rules page, so this adds a rule. The first record of an empty list
    // becomes number 1.
    click(ID_ADD);
    EXPECT_EQ(ruleCount, 1);
    EXPECT_EQ(text(ID_NUMBER_BOX), "1");
    showPage(ID_PAGE_QUESTIONS);
    click(ID_ADD);
    EXPECT_EQ(questionCount, 1);
}

}  // namespace
}  // namespace infero::testing

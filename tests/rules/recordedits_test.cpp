/*
 * Runs the edits that insert, delete and change decisions, questions, answers and rules, and
 * checks the global model after them. Positions passed to the edits count from 0, while references
 * in rule texts count from 1, so an edit at position 1 concerns d2 or q2. An edit that shifts
 * numbers rewrites the references in the rule texts, and one whose target is gone gets a question
 * mark. Each edit returns a record that EditHistory can undo and redo; those that add a record or
 * an answer return it as an optional, empty when the list is full.
 */
#include "rules/recordedits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/blocks.h"
#include "kb/model.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::ModelTest;
using testing::QuestionSpec;

// Keeps a null text apart from an empty one, since a new record has null texts and an answer added
// as "" has an empty one.
std::string shown(const char* text) {
    return text == nullptr ? "<null>" : text;
}

std::vector<std::string> ruleTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < ruleCount; ++i) texts.push_back(shown(rules[i].text));
    return texts;
}

std::vector<std::string> decisionTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < decisionCount; ++i) texts.push_back(shown(decisions[i].text));
    return texts;
}

// Takes the question's position from 0, so answersOf(1) gives the answers of the one that rules
// call q2.
std::vector<std::string> answersOf(int question) {
    std::vector<std::string> texts;
    for (int a = 0; a < questions[question].answerCount; ++a)
        texts.push_back(shown(questions[question].answers[a]));
    return texts;
}

// Everything the Builder edits, as one text, to compare whole models.
std::string image() {
    // Compiled code is left out, so two models with equal images may still differ in what their
    // rules were compiled to.
    std::string all = shown(contextText) + "|";
    for (const std::string& d : decisionTexts()) all += d + ";";
    all += "|";
    for (int q = 0; q < questionCount; ++q) {
        all += shown(questions[q].text) + "/" + shown(questions[q].why) + "/";
        for (const std::string& a : answersOf(q)) all += a + ",";
        all += ";";
    }
    all += "|";
    for (int r = 0; r < ruleCount; ++r) all += shown(rules[r].text) + "/" + shown(rules[r].why) + ";";
    return all;
}

// The rules mix upper and lower case and refer to all three answers of the second question. This
// shows which references an edit rewrote, as those come out in lower case, and which it left
// alone.
void installThreeOfEach() {
    testing::installTestModel(
        {.context = "c",
         .decisions = {"one", "two", "three"},
         .questions = {QuestionSpec{"Q1", {"yes", "no"}, "w1"}, QuestionSpec{"Q2", {"a", "b", "c"}, "w2"},
                       QuestionSpec{"Q3", {"x"}, "w3"}},
         .rules = {{"IF q2a2 or d2 THEN D3", "r1"},
                   {"IF q3a1 and Q2A3 THEN D2", "r2"},
                   {"IF q2a1 and not d3 THEN D1", "r3"}}});
}

class RecordEditsTest : public ModelTest {};

TEST_F(RecordEditsTest, InsertBeforeCurrentMovesLaterDecisionReferencesUp) {
    installThreeOfEach();
    // The new decision takes position 1 and becomes d2, so d2 turns into d3 and D3 into d4. D1
    // lies before it and keeps its capital.
    const auto edit = insertDecision(1, true);
    ASSERT_TRUE(edit);
    EXPECT_EQ(decisionTexts(), (std::vector<std::string>{"one", "<null>", "two", "three"}));
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q2a2 or d3 THEN d4", "IF q3a1 and Q2A3 THEN d3",
                                                     "IF q2a1 and not d4 THEN D1"}));
    // shownAfter is the position of the record to show next, here the new one.
    EXPECT_EQ(edit->shownAfter, 1);
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(RecordEditsTest, AddingAtTheEndRewritesNothing) {
    installThreeOfEach();
    const std::vector<std::string> before = ruleTexts();
    // With false the decision goes to the end whatever the current position is, so no existing
    // number changes.
    const auto edit = insertDecision(1, false);
    ASSERT_TRUE(edit);
    EXPECT_EQ(decisionCount, 4);
    EXPECT_EQ(edit->shownAfter, 3);
    EXPECT_EQ(ruleTexts(), before);
    ASSERT_TRUE(addQuestion(0));
    EXPECT_EQ(questionCount, 4);
    EXPECT_EQ(questions[3].answerCount, 0);
    EXPECT_EQ(ruleTexts(), before);
}

TEST_F(RecordEditsTest, DeletingADecisionMarksItAndMovesLaterOnesDown) {
    installThreeOfEach();
    // References to d2 become d? and those to d3 become d2. The compiler reads d? as decision 0,
    // so a marked rule still compiles.
    deleteDecision(1);
    EXPECT_EQ(decisionTexts(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q2a2 or d? THEN d2", "IF q3a1 and Q2A3 THEN d?",
                                                     "IF q2a1 and not d2 THEN D1"}));
}

// Deleting the only record renumbers first and resets afterwards, so no
// reference to a later number moves onto the new empty record.
TEST_F(RecordEditsTest, DeletingTheOnlyDecisionOrQuestionMarksItsReferences) {
    testing::installTestModel({.context = {},
                               .decisions = {"only"},
                               .questions = {QuestionSpec{"only", {"y"}, ""}},
                               .rules = {{"IF q1a1 and d2 THEN D1", ""}, {"IF Q1A1 or q2a1 THEN d2", ""}}});
    // The single decision is emptied instead of removed, so the count stays 1. D1 is marked, while
    // d2, which had no decision to begin with, stays d2 and does not become d1.
    deleteDecision(0);
    ASSERT_EQ(decisionCount, 1);
    EXPECT_EQ(decisions[0].text, nullptr);
    deleteQuestion(0);
    ASSERT_EQ(questionCount, 1);
    EXPECT_EQ(questions[0].text, nullptr);
    EXPECT_EQ(questions[0].answerCount, 0);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q?a1 and d2 THEN d?", "IF q?A1 or q2a1 THEN d2"}));
}

TEST_F(RecordEditsTest, DeletingAQuestionRenumbersQuestionReferences) {
    installThreeOfEach();
    // Only the question's part of a reference is rewritten: Q2A3 becomes q?A3 and keeps its
    // answer, and q3a1 becomes q2a1 because Q3 moves up with its answers.
    deleteQuestion(1);
    ASSERT_EQ(questionCount, 2);
    EXPECT_STREQ(questions[1].text, "Q3");
    EXPECT_EQ(answersOf(1), (std::vector<std::string>{"x"}));
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q?a2 or d2 THEN D3", "IF q2a1 and q?A3 THEN D2",
                                                     "IF q?a1 and not d3 THEN D1"}));
}

TEST_F(RecordEditsTest, RulesAreAddedAtTheEndAndDeletedDownToOneEmptyRule) {
    installThreeOfEach();
    const auto added = addRule(0);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->shownAfter, 3);
    EXPECT_EQ(ruleTexts().back(), "<null>");
    deleteRule(1);
    EXPECT_EQ(ruleTexts(),
              (std::vector<std::string>{"IF q2a2 or d2 THEN D3", "IF q2a1 and not d3 THEN D1", "<null>"}));
    // Three rules are left here. Two deletions bring them down to one, and the third empties that
    // one instead of removing it.
    for (int i = 0; i < 3; ++i) deleteRule(0);
    ASSERT_EQ(ruleCount, 1);
    EXPECT_EQ(rules[0].text, nullptr);
    EXPECT_EQ(rules[0].why, nullptr);
}

TEST_F(RecordEditsTest, RemovingAnAnswerRenumbersThatQuestionsAnswerReferences) {
    installThreeOfEach();
    // Removes «b», the second answer of Q2. q2a2 is marked as q2a? and Q2A3 becomes q2a2, while
    // q3a1 belongs to another question and stays.
    removeAnswer(1, 1);
    EXPECT_EQ(answersOf(1), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q2a? or d2 THEN D3", "IF q3a1 and q2a2 THEN D2",
                                                     "IF q2a1 and not d3 THEN D1"}));
}

TEST_F(RecordEditsTest, AnswersAreAddedAndReplacedInPlace) {
    installThreeOfEach();
    // The empty string must be stored as an empty text; a null one would show up as <null> in the
    // comparison below.
    ASSERT_TRUE(addAnswer(2, std::string()));
    replaceAnswer(0, 1, std::string("never"));
    EXPECT_EQ(answersOf(2), (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(answersOf(0), (std::vector<std::string>{"yes", "never"}));
}

// Every operation, undone, gives back the model byte for byte; redone, the
// model it made; and no block is left over.
TEST_F(RecordEditsTest, EveryOperationUndoesAndRedoesExactly) {
    using Operation = std::function<RecordEdit()>;
    // The edits are wrapped in functions so that each runs on a freshly installed model inside the
    // loop. The star unwraps the optional and relies on the lists having room.
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"insert decision", [] { return *insertDecision(0, true); }},
        {"append decision", [] { return *insertDecision(2, false); }},
        {"delete decision", [] { return deleteDecision(1); }},
        {"add question", [] { return *addQuestion(1); }},
        {"delete question", [] { return deleteQuestion(0); }},
        {"add rule", [] { return *addRule(2); }},
        {"delete rule", [] { return deleteRule(2); }},
        {"add answer", [] { return *addAnswer(1, std::string("d")); }},
        {"replace answer", [] { return replaceAnswer(1, 0, std::nullopt); }},
        {"remove answer", [] { return removeAnswer(1, 0); }},
    };
    for (const auto& [name, operation] : operations) {
        installThreeOfEach();
        const std::string before = image();
        // Counted before the edit. After the undo the count must be the same again, even though
        // the history can still redo the edit.
        const int16_t blocks = blockCount;
        EditHistory history;
        history.record(operation());
        const std::string after = image();
        EXPECT_NE(after, before) << name;
        ASSERT_NE(history.undo(), nullptr) << name;
        EXPECT_EQ(image(), before) << name;
        EXPECT_EQ(blockCount, blocks) << name;
        ASSERT_NE(history.redo(), nullptr) << name;
        EXPECT_EQ(image(), after) << name;
        EXPECT_FALSE(history.canRedo()) << name;
    }
}

TEST_F(RecordEditsTest, UndoKeepsARuleTextEditedSinceTheOperation) {
    installThreeOfEach();
    EditHistory history;
    history.record(deleteDecision(2));
    // Deleting the third decision had changed this rule to end in d?. The undo must not put its
    // old text back over the newer one, but it still restores d3 in the third rule and the
    // decision itself.
    replaceText(rules[0].text, "IF d1 THEN D2");
    history.undo();
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d1 THEN D2", "IF q3a1 and Q2A3 THEN D2",
                                                     "IF q2a1 and not d3 THEN D1"}));
    EXPECT_EQ(decisionCount, 3);
}

TEST_F(RecordEditsTest, RedoBringsBackAnAddedRecordWithWhatWasTypedIntoIt) {
    installThreeOfEach();
    EditHistory history;
    history.record(*addRule(0));
    // Typed straight into the record, past the history. The undo must therefore keep the rule as
    // it is at that moment, not as addRule made it, or the redo would bring back null texts.
    replaceText(rules[3].text, "IF d1 THEN D2");
    replaceText(rules[3].why, "typed");
    history.undo();
    EXPECT_EQ(ruleCount, 3);
    history.redo();
    ASSERT_EQ(ruleCount, 4);
    EXPECT_STREQ(rules[3].text, "IF d1 THEN D2");
    EXPECT_STREQ(rules[3].why, "typed");
}

TEST_F(RecordEditsTest, AFullListGrowsNoFurther) {
    testing::installTestModel({.context = {},
                               .decisions = std::vector<std::string>(kMaxRecords, "d"),
                               .questions = {},
                               .rules = {}});
    // Both ways of adding are refused with an empty optional, and the count shows that the list
    // was not touched.
    EXPECT_FALSE(insertDecision(0, true));
    EXPECT_FALSE(insertDecision(0, false));
    EXPECT_EQ(decisionCount, kMaxRecords);
}

}  // namespace
}  // namespace infero

/*
 * Checks how references inside rule texts follow the insertion or removal of decisions, questions
 * and answers. A test installs a small model in the global tables, calls a renumber function and
 * compares all rule texts with the expected ones. For decisions and questions the first argument
 * is the first number that moves and the second is the step; with -1, the number just below it is
 * the one removed and turns into "?". Rewritten letters come out in lower case, while references
 * left alone keep their spelling.
 */
#include "rules/renumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kb/model.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::ModelTest;
using testing::QuestionSpec;
using testing::RuleSpec;

std::vector<std::string> ruleTexts() {
    std::vector<std::string> texts;
    // A null text gets a marker of its own, so that it cannot pass for an empty one.
    for (int i = 0; i < ruleCount; ++i)
        texts.emplace_back(rules[i].text == nullptr ? "<null>" : rules[i].text);
    return texts;
}

std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// The why text holds references as well, which lets OnlyRuleTextsChange prove that they stay as
// they are.
std::vector<RuleSpec> rulesWithTexts(const std::vector<std::string>& texts) {
    std::vector<RuleSpec> records;
    for (const std::string& text : texts) records.push_back({text, "why d1 q1"});
    return records;
}

// The context and the decision names contain "d1" and the like on purpose: they look like
// references but must not be renumbered.
void installDecisionModel(int decisionCount, const std::vector<std::string>& texts) {
    testing::installTestModel({.context = "about d1",
                               .decisions = numbered("decision d", decisionCount),
                               .questions = {},
                               .rules = rulesWithTexts(texts)});
}

class RenumberTest : public ModelTest {};

TEST_F(RenumberTest, InsertingADecisionMovesLaterReferencesUp) {
    installDecisionModel(13, {"IF q1a1 THEN D3", "IF d3 or D4 THEN D2", "IF d1 and not d12 THEN D4"});
    // Decisions from 2 upward move by one: D2 becomes d3 and d12 becomes d13, while d1 is below
    // the start and stays.
    renumberDecisions(2, 1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q1a1 THEN d4", "IF d4 or d5 THEN d3",
                                                     "IF d1 and not d13 THEN d5"}));
}

TEST_F(RenumberTest, DeletingADecisionMarksItsReferencesAndMovesLaterOnesDown) {
    installDecisionModel(12, {"IF d2 or d3 THEN D4", "IF d12 or d1 THEN D2"});
    // Decision 2 is the one removed, not 3: d2 turns into d?, and d3 and d12 close the gap as d2
    // and d11.
    renumberDecisions(3, -1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d? or d2 THEN d3", "IF d11 or d1 THEN d?"}));
}

TEST_F(RenumberTest, LongerNumberIsNoReferenceToAShorterOne) {
    installDecisionModel(12, {"IF d12 or d1 THEN D2"});
    // Here d1 is removed. Matching it inside d12 would give "d?2" instead of d11.
    renumberDecisions(2, -1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d11 or d? THEN d1"}));
}

TEST_F(RenumberTest, DeletingAQuestionKeepsTheAnswerParts) {
    testing::installTestModel(
        {.context = {},
         .decisions = {"d"},
         .questions = {QuestionSpec{"q1", {"a"}, ""}, {"q2", {"a"}, ""}, {"q3", {"a"}, ""}},
         .rules = rulesWithTexts({"IF q3a2 and q2a1 THEN D1", "IF Q4A1 THEN D2"})});
    // Only the question part is rewritten, so Q4A1 becomes q3A1 with its capital A, and q2a1 keeps
    // its answer as q?a1.
    renumberQuestions(3, -1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q2a2 and q?a1 THEN D1", "IF q3A1 THEN D2"}));
}

TEST_F(RenumberTest, OnlyWellFormedReferencesAreRewritten) {
    installDecisionModel(3, {"IF d01 or d 1 or D 1 THEN band2", "IF q2a1 or Q1A1 THEN D1"});
    // A leading zero or a blank after the letter keeps a reference from matching. What stands
    // before the letter does not matter, so the d2 inside "band2" moves to d3.
    renumberDecisions(1, 1);
    EXPECT_EQ(ruleTexts(),
              (std::vector<std::string>{"IF d01 or d 1 or D 1 THEN band3", "IF q2a1 or Q1A1 THEN d2"}));
}

TEST_F(RenumberTest, OnlyRuleTextsChange) {
    installDecisionModel(2, {"IF d1 THEN d2"});
    renumberDecisions(2, -1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d? THEN d1"}));
    EXPECT_STREQ(rules[0].why, "why d1 q1");
    EXPECT_STREQ(contextText, "about d1");
    EXPECT_STREQ(decisions[0].text, "decision d1");
}

TEST_F(RenumberTest, DeletingTheOnlyDecisionMarksEveryReference) {
    installDecisionModel(1, {"IF d1 or D1 THEN d1", "IF q1a1 THEN D1"});
    // No decision is left to move down, but references to the removed d1 must still be marked.
    renumberDecisions(2, -1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d? or d? THEN d?", "IF q1a1 THEN d?"}));
}

TEST_F(RenumberTest, RulesWithoutTextAreSkipped) {
    testing::installTestModel({.context = {},
                               .decisions = numbered("d", 4),
                               .questions = {},
                               .rules = rulesWithTexts({"", "IF d2 THEN d3", ""})});
    // The model is installed with empty strings first, and two of them are then replaced by null,
    // around a rule that does need rewriting.
    replaceText(rules[0].text, nullptr);
    replaceText(rules[2].text, nullptr);
    renumberDecisions(2, 1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"<null>", "IF d3 THEN d4", "<null>"}));
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST_F(RenumberTest, TextGrowsPastItsSpareBytes) {
    // Going from d9 to d10 adds one byte, so 150 references and the THEN part lengthen the text by
    // 151 bytes.
    installDecisionModel(10, {"IF " + repeated("d9 or ", 150) + "d1 THEN D9"});
    renumberDecisions(9, 1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF " + repeated("d10 or ", 150) + "d1 THEN d10"}));
}

// Each renumbering may use up some of a text's spare bytes, so the spare bytes
// a text was stored with cannot be counted on twice.
TEST_F(RenumberTest, GrowthAddsUpOverSeveralRenumberings) {
    installDecisionModel(101, {"IF " + repeated("d9 or d99 or ", 60) + "d1 THEN D2"});
    // With the count at 11, the first call leaves d99 alone although 99 is above 9. Raising the
    // count to 101 lets the second call turn it into d100, adding another 60 bytes to the 60
    // already gained.
    decisionCount = 11;  // the Builder's count at the first insertion
    renumberDecisions(9, 1);
    EXPECT_EQ(ruleTexts()[0], "IF " + repeated("d10 or d99 or ", 60) + "d1 THEN D2");
    decisionCount = 101;
    renumberDecisions(99, 1);
    EXPECT_EQ(ruleTexts()[0], "IF " + repeated("d10 or d100 or ", 60) + "d1 THEN D2");
}

TEST_F(RenumberTest, TailLongerThanTheScratchBuffer) {
    // Puts more than 65535 characters behind the first reference, so a tail length held in 16 bits
    // would be too small. The d3 after the padding must be found as well.
    const std::string padding(70000, ' ');
    installDecisionModel(3, {"IF d2" + padding + "or d3 THEN D1"});
    renumberDecisions(2, -1);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF d1" + padding + "or d2 THEN d?"}));
}

// Stands at namespace scope so that the listener can count without capturing anything.
int refreshCount = 0;

TEST_F(RenumberTest, ListenerHearsOfEveryRenumbering) {
    installDecisionModel(2, {"IF q1a1 THEN d1"});
    refreshCount = 0;
    setRuleRefreshListener([] { ++refreshCount; });
    // This call changes no text, as the rule mentions neither d2 nor d3 or above, and still the
    // listener is told.
    renumberDecisions(3, -1);
    renumberQuestions(1, 1);
    EXPECT_EQ(refreshCount, 2);
    // Clearing the listener also keeps later tests from calling it.
    setRuleRefreshListener(nullptr);
    renumberDecisions(1, 1);
    EXPECT_EQ(refreshCount, 2);
}

TEST_F(RenumberTest, RemovingAnAnswerRenumbersOnlyThatQuestionsAnswers) {
    installDecisionModel(1, {"IF q3a2 and q3a3 or Q3A4 THEN D1", "IF q13a3 or q3a1 or q3a10 THEN D1",
                             "IF q2a3 or q3a02 or q3 a3 THEN D1"});
    std::vector<RuleTextChange> changes;
    // Here the second number is the removed answer itself: q3a2 turns into q3a? and q3a10 into
    // q3a9. Question 13, the zero in a02 and the blank in "q3 a3" all prevent a match.
    renumberAnswers(3, 2, &changes);
    EXPECT_EQ(ruleTexts(), (std::vector<std::string>{"IF q3a? and q3a2 or q3a3 THEN D1",
                                                     "IF q13a3 or q3a1 or q3a9 THEN D1",
                                                     "IF q2a3 or q3a02 or q3 a3 THEN D1"}));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].rule, 0);
    EXPECT_EQ(changes[0].before, "IF q3a2 and q3a3 or Q3A4 THEN D1");
    EXPECT_EQ(changes[1].after, "IF q13a3 or q3a1 or q3a9 THEN D1");
}

TEST_F(RenumberTest, ChangesNameEveryRewrittenTextOnce) {
    installDecisionModel(6, {"IF d1 THEN D5", "IF q1a1 THEN D1", "IF d2 or d3 or d4 THEN D5"});
    std::vector<RuleTextChange> changes;
    renumberDecisions(2, 1, &changes);
    // Rule 1 mentions only D1 and is left out; rule 2 has four references rewritten but gives a
    // single entry holding the final text.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].rule, 0);
    EXPECT_EQ(changes[0].after, "IF d1 THEN d6");
    EXPECT_EQ(changes[1].rule, 2);
    EXPECT_EQ(changes[1].after, "IF d3 or d4 or d5 THEN d6");
}

struct FindCase {
    const char* text;
    const char* pattern;
    int position;  // -1: not found
};

// The search is case-sensitive and looks only at what follows: in "d12 d1" it passes over d12 and
// stops at 4, while "xd1x" matches at 1.
TEST(FindReferenceTest, SkipsOccurrencesFollowedByADigit) {
    const std::vector<FindCase> cases = {
        {"d12 d1", "d1", 4}, {"d1", "d1", 0}, {"d10 d11", "d1", -1}, {"xd1x", "d1", 1},
        {"D1", "d1", -1},    {"", "d1", -1},  {"q3a1", "q3", 0},     {"d1d1", "d1", 0},
    };
    for (const FindCase& c : cases) {
        std::string text = c.text;
        char* found = findReference(text.data(), c.pattern);
        EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - text.data()), c.position)
            << c.text << " / " << c.pattern;
    }
}

}  // namespace
}  // namespace infero

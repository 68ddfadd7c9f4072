/*
 * Checks the conversion between a stored rule text and the two fields in which it is edited.
 * splitRuleText takes out the condition and the bare decision number, and joinRuleText puts them
 * back into one text, with "?" standing for a missing or unusable number. Splitting ends the
 * condition at the first THEN, so ifTextSurvivesJoining has to tell beforehand whether a condition
 * would come back whole.
 */
#include "rules/ruletext.h"

#include <gtest/gtest.h>

#include <vector>

namespace infero {
namespace {

struct SplitCase {
    const char* text;
    const char* ifText;
    const char* thenText;
};

TEST(SplitRuleTextTest, FieldsOfStoredTexts) {
    // Just one blank or line break before THEN belongs to the keyword: "a\r\n THEN" keeps its line
    // break, "a\r\nthen" loses it. Numbers wrap at 16 bits, so 70000 gives 70000 - 65536 = 4464.
    const std::vector<SplitCase> cases = {
        {"IF q1a2 and d3 THEN D4", "q1a2 and d3", "4"},
        {"if q1a1 then d2.", "q1a1", "2"},
        {"IF d1 THEN d?", "d1", "?"},
        {"IF d1 THEN D?", "d1", "?"},
        {"IF  THEN D?", "", "?"},
        {"IF a\r\n THEN D2", "a\r\n", "2"},
        {"IF a\r\nthen D2", "a", "2"},
        {"IF a\tTHEN\tD5", "a", "5"},
        {"IF x THEN D70000", "x", "4464"},
        {"IF x THEN D-3", "x", "?"},
        {"IF x THEN 7", "x", "?"},
        // The first " then " ends the condition.
        {"IF a then b THEN D3", "a", "3"},
        // Nothing between "if " and " then ": the condition is empty.
        {"if then d2", "", "2"},
        // No "if " in front of " then ": the whole text before it.
        {"q1a1 then d2", "q1a1", "2"},
        {"x then d2 if y", "x", "2"},
        // No " then " at all: the whole condition, no decision.
        {"IF q1a1 or d2", "q1a1 or d2", "?"},
        {"", "", "?"},
    };
    for (const SplitCase& c : cases) {
        const RuleFields fields = splitRuleText(c.text);
        EXPECT_EQ(fields.ifText, c.ifText) << c.text;
        EXPECT_EQ(fields.thenText, c.thenText) << c.text;
    }
}

TEST(SplitRuleTextTest, NoTextGivesEmptyFields) {
    const RuleFields fields = splitRuleText(nullptr);
    EXPECT_EQ(fields.ifText, "");
    // Null differs from an empty text, whose THEN field is "?".
    EXPECT_EQ(fields.thenText, "");
}

TEST(JoinRuleTextTest, ThenFieldReadings) {
    // If the field has a d, the number is read after it, so "7d" gives "?"; without one, reading
    // starts at the front.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"D7", "7"}, {"d7", "7"}, {"7", "7"},  {" 7", "7"}, {"", "?"},         {"0", "?"},
        {"-1", "?"}, {"x", "?"},  {"7d", "?"}, {"?", "?"},  {"70000", "4464"}, {"d 12x", "12"},
    };
    for (const auto& [field, number] : cases) {
        EXPECT_EQ(thenNumber(field), number) << field;
        EXPECT_EQ(joinRuleText("a", field), std::string("IF a THEN D") + number) << field;
    }
}

TEST(JoinRuleTextTest, BuilderTextsSurviveShowingAndStoring) {
    for (const char* text :
         {"IF a and b THEN D3", "IF  THEN D?", "IF a\r\n THEN D12", "IF (d1 or\r\nd2) THEN D1"}) {
        const RuleFields fields = splitRuleText(text);
        EXPECT_EQ(joinRuleText(fields.ifText, fields.thenText), text);
    }
}

TEST(JoinRuleTextTest, ConditionHoldingThenIsFound) {
    EXPECT_TRUE(ifTextSurvivesJoining("q1a1 and not d2"));
    // The letters "then" inside a word do no harm; the keyword needs a blank or line break on both
    // sides.
    EXPECT_TRUE(ifTextSurvivesJoining("authentic"));
    EXPECT_TRUE(ifTextSurvivesJoining(""));
    EXPECT_FALSE(ifTextSurvivesJoining("q1a1 then d2"));
    EXPECT_FALSE(ifTextSurvivesJoining("a\r\nTHEN b"));
}

}  // namespace
}  // namespace infero

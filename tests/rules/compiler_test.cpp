/*
 * Compiles single rule texts and checks what compileRule leaves in the rule: postfix code, rows of
 * literals and the decision after THEN, or result 0 with a message in errorText. In the code 0, 1
 * and 2 are AND, OR and NOT, and a number from 10 up stands for the literal row at that number
 * less 10. Tables of good and failing texts run through TestRule, which owns the memory. The
 * single tests at the end fix what a failed or repeated compile does to an earlier result and to
 * the text.
 */
#include "rules/compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kb/blocks.h"
#include "kb/model.h"

namespace infero {
namespace {

// One literal, gathered from the rule's three parallel arrays. A decision literal has question and
// answer 0, a question literal has decision 0.
struct Row {
    int16_t question;
    int16_t answer;
    int16_t decision;
    bool operator==(const Row&) const = default;
};

// gtest finds this overload by the argument's type and uses it to show rows in failure output
// instead of raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "(" << row.question << ", " << row.answer << ", " << row.decision << ")";
}

// A rule that owns its text block and compiled arrays for the length of a test.
struct TestRule {
    // Value initialization makes the pointers null and the counts zero, so the destructor also
    // works for a rule that was never compiled or was refused.
    Rule rule{};
    explicit TestRule(const char* text) { rule.text = newText(text); }
    ~TestRule() {
        releaseCompiled(rule);
        if (rule.text != nullptr) freeBlock(rule.text);
    }
    // Changes the text alone; the compiled arrays go on describing the former text until compile()
    // succeeds.
    void setText(const char* text) { replaceText(rule.text, text); }
    int16_t compile() { return compileRule(rule); }
    // Copies the tokens out, so the vector stays valid after a later compile replaces the array.
    // Before the first success it is empty.
    std::vector<int16_t> code() const { return {rule.code, rule.code + rule.codeLength}; }
    std::vector<Row> rows() const {
        std::vector<Row> rows;
        // literalCount is the common length of all three arrays, so one index reads a whole row.
        for (int k = 0; k < rule.literalCount; ++k)
            rows.push_back({rule.litQuestion[k], rule.litAnswer[k], rule.litDecision[k]});
        return rows;
    }
};

constexpr Row d(int16_t n) {
    return {0, 0, n};
}
constexpr Row qa(int16_t q, int16_t a) {
    return {q, a, 0};
}

struct CompiledCase {
    std::string text;
    std::vector<int16_t> code;
    std::vector<Row> rows;
    // 0 when no number follows the d, as in «then decide 5», where the d of decide is taken for
    // the decision.
    int16_t thenDecision;
};

void PrintTo(const CompiledCase& c, std::ostream* out) {
    *out << "\"" << c.text << "\"";
}

class CompilesTest : public ::testing::TestWithParam<CompiledCase> {};

// The result is asserted first because code and rows describe this text only after a successful
// compile.
TEST_P(CompilesTest, GivesCodeRowsAndDecision) {
    const CompiledCase& expected = GetParam();
    TestRule rule(expected.text.c_str());
    ASSERT_EQ(rule.compile(), 1) << errorText;
    EXPECT_EQ(rule.code(), expected.code);
    EXPECT_EQ(rule.rows(), expected.rows);
    EXPECT_EQ(rule.rule.thenDecision, expected.thenDecision);
}

// The code of a condition that reads as one literal. That includes some that look like more: «d1
// or(d2)» has no space after its or, so no operator is found and d1 alone is read.
const std::vector<int16_t> kOneLiteral = {10};

// In «q1a2 and not (d3 or q2a1)» the literals become 10, 11 and 12; then 1 joins the last two, 2
// negates that and 0 joins it with the first. AND binds tighter than OR, and chains of one
// operator group to the right. «(q1a1) and (q2a1) or q3a1» gives 10 11 12 1 0, so there the OR is
// applied before the AND. A literal named twice gets two rows.
INSTANTIATE_TEST_SUITE_P(
    Grammar, CompilesTest,
    ::testing::Values(
        CompiledCase{
            "if q1a2 and not (d3 or q2a1) then d4", {10, 11, 12, 1, 2, 0}, {qa(1, 2), d(3), qa(2, 1)}, 4},
        CompiledCase{
            "IF Q1A2 AND NOT (D3 OR Q2A1) THEN D4", {10, 11, 12, 1, 2, 0}, {qa(1, 2), d(3), qa(2, 1)}, 4},
        CompiledCase{"IF D1 THEN D2", kOneLiteral, {d(1)}, 2},
        CompiledCase{
            "if q1a1 and q2a1 or q3a1 then d2", {10, 11, 0, 12, 1}, {qa(1, 1), qa(2, 1), qa(3, 1)}, 2},
        CompiledCase{
            "if q1a1 or q2a1 and q3a1 then d2", {10, 11, 12, 0, 1}, {qa(1, 1), qa(2, 1), qa(3, 1)}, 2},
        CompiledCase{
            "if (q1a1 or q2a1) and q3a1 then d2", {10, 11, 1, 12, 0}, {qa(1, 1), qa(2, 1), qa(3, 1)}, 2},
        CompiledCase{
            "if (d1 or d2) and (d3 or d4) then d5", {10, 11, 1, 12, 13, 1, 0}, {d(1), d(2), d(3), d(4)}, 5},
        CompiledCase{"if not d1 and d2 then d4", {10, 2, 11, 0}, {d(1), d(2)}, 4},
        CompiledCase{"if not (d1 and d2) or d3 then d4", {10, 11, 0, 2, 12, 1}, {d(1), d(2), d(3)}, 4},
        CompiledCase{"if not not d1 then d2", {10, 2, 2}, {d(1)}, 2},
        CompiledCase{"if d1 or d1 then d2", {10, 11, 1}, {d(1), d(1)}, 2},
        CompiledCase{"if d1 or d2 or d3 then d4", {10, 11, 12, 1, 1}, {d(1), d(2), d(3)}, 4},
        CompiledCase{
            "if (q1a1) and (q2a1) or q3a1 then d1", {10, 11, 12, 1, 0}, {qa(1, 1), qa(2, 1), qa(3, 1)}, 1},
        CompiledCase{
            "if (q1a1) and q2a1 or q3a1 then d1", {10, 11, 0, 12, 1}, {qa(1, 1), qa(2, 1), qa(3, 1)}, 1}));

// Texts that read differently from how they look: the search for fixed strings decides.
INSTANTIATE_TEST_SUITE_P(
    UnusualTexts, CompilesTest,
    ::testing::Values(CompiledCase{"rule: if d1 then d2", kOneLiteral, {d(1)}, 2},
                      CompiledCase{"if d1 then d2 if d3 then d4", kOneLiteral, {d(1)}, 2},
                      CompiledCase{"if d1 then decide 5", kOneLiteral, {d(1)}, 0},
                      CompiledCase{"if d1 then d3 and d4", kOneLiteral, {d(1)}, 3},
                      CompiledCase{"if d1 then d", kOneLiteral, {d(1)}, 0},
                      CompiledCase{"if d1 then d?", kOneLiteral, {d(1)}, 0},
                      CompiledCase{"if d then d3", kOneLiteral, {d(0)}, 3},
                      CompiledCase{"if dx then d3", kOneLiteral, {d(0)}, 3},
                      CompiledCase{"if d? then d1", kOneLiteral, {d(0)}, 1},
                      CompiledCase{"if q?a1 then d1", kOneLiteral, {qa(0, 1)}, 1},
                      CompiledCase{"if a2q1 then d3", kOneLiteral, {qa(1, 2)}, 3},
                      CompiledCase{"if q 1 a 2 then d3", kOneLiteral, {qa(1, 2)}, 3},
                      CompiledCase{"if notd1 then d2", kOneLiteral, {d(1)}, 2},
                      CompiledCase{"if not(d1) then d2", {10, 2}, {d(1)}, 2},
                      CompiledCase{"if d1 d2 then d3", kOneLiteral, {d(1)}, 3},
                      CompiledCase{"if d1 or(d2) then d3", kOneLiteral, {d(1)}, 3},
                      CompiledCase{"if (d1)or (d2) then d3", kOneLiteral, {d(1)}, 3},
                      CompiledCase{"if (d1) or d2 then d3", {10, 11, 1}, {d(1), d(2)}, 3},
                      CompiledCase{"if ((d1 or d2)) then d3", kOneLiteral, {d(1)}, 3},
                      CompiledCase{"if ((d1 or d2)) and d3 then d4", {10, 11, 0}, {d(1), d(3)}, 4},
                      CompiledCase{"if ((d1) or (d2)) then d3", {10, 11, 1}, {d(1), d(2)}, 3},
                      CompiledCase{"if d1\r\nor d2 then d3", kOneLiteral, {d(1)}, 3}));

// Numbers keep their low 16 bits as a signed value: 70000 - 65536 = 4464, 32768 becomes -32768 and
// -32769 becomes 32767. Numbers of any length wrap the same way. Blanks before the number and one
// sign are accepted, but a blank after the sign ends it, so «d- 1» reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CompilesTest,
    ::testing::Values(
        CompiledCase{"if d -3 then d2", kOneLiteral, {d(-3)}, 2},
        CompiledCase{"if d70000 then d1", kOneLiteral, {d(4464)}, 1},
        CompiledCase{"if d+5 then d\t\r\n\v\f 7x", kOneLiteral, {d(5)}, 7},
        CompiledCase{"if d32768 then d-32769", kOneLiteral, {d(-32768)}, 32767},
        CompiledCase{"if d65536 then d- 1", kOneLiteral, {d(0)}, 0},
        CompiledCase{"if q123456789012345678901234567890a00012 then d1", kOneLiteral, {qa(2770, 12)}, 1},
        CompiledCase{"if d99999999999999999999999999999999999999 then d1", kOneLiteral, {d(-1)}, 1}));

struct FailingCase {
    std::string text;
    std::string message;
};

void PrintTo(const FailingCase& c, std::ostream* out) {
    *out << "\"" << c.text << "\"";
}

class RefusesTest : public ::testing::TestWithParam<FailingCase> {};

// The rule is fresh, so a null code pointer shows that nothing was stored before the failure was
// found.
TEST_P(RefusesTest, LeavesItsMessage) {
    TestRule rule(GetParam().text.c_str());
    EXPECT_EQ(rule.compile(), 0);
    EXPECT_STREQ(errorText, GetParam().message.c_str());
    EXPECT_EQ(rule.rule.code, nullptr);
}

// The fixed words are searched for together with their spaces, so a tab or line break beside IF or
// THEN makes them missing, and «then» at the very end differs from «then ». One space also
// separates messages: «d1 or» lacks an operand, while «d1 or » is split at the operator and its
// empty right side gives «OR error». Names are quoted in lower case, as with Q1 shown as q1.
INSTANTIATE_TEST_SUITE_P(
    Messages, RefusesTest,
    ::testing::Values(
        FailingCase{"", "IF missing"}, FailingCase{"if\td1 then d2", "IF missing"},
        FailingCase{"if d1 then", "THEN missing"}, FailingCase{"if d1\r\nthen d2", "THEN missing"},
        FailingCase{"if d1 then ", "decision missing"}, FailingCase{"if d1 then x", "decision missing"},
        FailingCase{"if  then d2", "Empty rule"}, FailingCase{"if then d2", "Empty rule"},
        FailingCase{"if (d1 then d2", "Too many ('s."}, FailingCase{"if d1) then d2", "Too many )'s."},
        FailingCase{"if (((( )))) then d1", "missing variable"},
        FailingCase{"if d1 or then d2", "Or operator not given two operands."},
        FailingCase{"if or then d1", "Or operator not given two operands."},
        FailingCase{"if (d1) or then d2", "OR operator not given two operands."},
        FailingCase{"if d1 and then d2", "AND operator not used properly."},
        FailingCase{"if and then d1", "AND operator not used properly."},
        FailingCase{"if (d1) and then d2", "AND operator not used properly."},
        FailingCase{"if d1 or  then d2", "OR error"}, FailingCase{"if  or d1 then d2", "OR error"},
        FailingCase{"if d1 and  then d2", "Error with AND."},
        FailingCase{"if d1) x (d2 or d3 then d4", "this should never occur!"},
        FailingCase{"if d1 and(d2) then d3", "d1 and(d2) is not a valid variable"},
        FailingCase{"if Q1 then d3", "q1 is not a valid variable"},
        FailingCase{"if  D1Q2  then d3", "d1q2 is not a valid variable"},
        FailingCase{"if x then d3", "x is not a valid variable"},
        // The condition is examined before the THEN part.
        FailingCase{"if d1 or then x", "Or operator not given two operands."},
        FailingCase{"if Q1\xC1 then d1", "q1\xC1 is not a valid variable"},
        // Left before right, and both sides looked at before either is parsed.
        FailingCase{"if x or y then d3", "x is not a valid variable"},
        FailingCase{"if x or  then d3", "OR error"}));

// Without a text the search for IF simply fails, and as nothing is stored the rule needs no
// release.
TEST(CompileRuleTest, NullTextIsAnEmptyText) {
    Rule rule{};
    EXPECT_EQ(compileRule(rule), 0);
    EXPECT_STREQ(errorText, "IF missing");
}

// The name has 153 characters. The message keeps the first 96 and three dots, 99 in all, and the
// usual words after the name are lost.
TEST(CompileRuleTest, LongInvalidVariableIsCutWithAnEllipsis) {
    const std::string variable = "d1q" + std::string(150, 'x');
    TestRule rule(("if " + variable + " then d1").c_str());
    EXPECT_EQ(rule.compile(), 0);
    EXPECT_EQ(std::strlen(errorText), 99u);
    EXPECT_EQ(std::string(errorText), variable.substr(0, 96) + "...");
}

// Pointers are compared as well as contents, so freeing the arrays and building equal ones would
// not pass.
TEST(CompileRuleTest, FailureLeavesEarlierCompileUntouched) {
    TestRule rule("if d1 or d2 then d3");
    ASSERT_EQ(rule.compile(), 1);
    const int16_t* code = rule.rule.code;
    const int16_t* litDecision = rule.rule.litDecision;

    // The new text fails in its condition, so its decision 9 must not reach the rule either;
    // thenDecision stays 3.
    rule.setText("if d7 or then d9");
    EXPECT_EQ(rule.compile(), 0);
    EXPECT_EQ(rule.rule.code, code);
    EXPECT_EQ(rule.rule.litDecision, litDecision);
    EXPECT_EQ(rule.code(), (std::vector<int16_t>{10, 11, 1}));
    EXPECT_EQ(rule.rows(), (std::vector<Row>{d(1), d(2)}));
    EXPECT_EQ(rule.rule.thenDecision, 3);
}

// The second text is shorter on purpose: three tokens and two rows shrink to one of each, which
// would show a count or an array kept from before.
TEST(CompileRuleTest, RecompileReplacesEveryField) {
    TestRule rule("if d1 or d2 then d3");
    ASSERT_EQ(rule.compile(), 1);
    rule.setText("if q4a5 then d6");
    ASSERT_EQ(rule.compile(), 1);
    EXPECT_EQ(rule.code(), kOneLiteral);
    EXPECT_EQ(rule.rows(), (std::vector<Row>{qa(4, 5)}));
    EXPECT_EQ(rule.rule.thenDecision, 6);
}

// Matching ignores case, yet the capitals in the stored text must survive the compile.
TEST(CompileRuleTest, RuleTextIsNotChanged) {
    const char* text = "IF (D1 OR D2) AND NOT Q1A1 THEN D3";
    TestRule rule(text);
    ASSERT_EQ(rule.compile(), 1);
    EXPECT_STREQ(rule.rule.text, text);
}

}  // namespace
}  // namespace infero

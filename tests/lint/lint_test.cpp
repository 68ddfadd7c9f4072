/*
 * Installs small rule models, lints them and compares the findings, flattened by lineOf into
 * single lines, with the exact texts expected. The lint helper replaces the installed model with
 * the one it is given, so the cases do not depend on each other, while the last test calls the
 * single-rule functions directly and checks that they leave the compiled code and errorText alone.
 * Most cases vary rule 1 of a model with two questions and three decisions, whose other rules keep
 * it complete.
 */
#include "lint/lint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kb/model.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::ModelSpec;
using testing::ModelTest;

// The number cast from the subject picks the prefix, so kSubjects must follow the order of
// LintSubject. A model finding shows no number, and a column of 0 or less is left out: rule 1, a
// warning, column 9 gives 'rule 1: warning: column 9: ' and then the message.
std::string lineOf(const LintFinding& f) {
    static const char* const kSubjects[] = {"rule ", "decision ", "question ", ""};
    std::string line = kSubjects[static_cast<int>(f.subject)];
    if (f.subject != LintSubject::Model) line += std::to_string(f.number) + ": ";
    line += f.severity == LintSeverity::Error ? "error: " : "warning: ";
    if (f.column > 0) line += "column " + std::to_string(f.column) + ": ";
    return line + f.message;
}

// The lines keep the order of the findings, which matters to tests that compare the whole list.
std::vector<std::string> lint(const ModelSpec& spec) {
    testing::installTestModel(spec);
    std::vector<std::string> lines;
    for (const LintFinding& f : lintModel()) lines.push_back(lineOf(f));
    return lines;
}

// Two questions of two answers and three decisions; each case gives the rules.
ModelSpec modelWithRules(std::vector<std::string> ruleTexts) {
    ModelSpec spec{
        {}, {"D one", "D two", "D three"}, {{"Q one", {"yes", "no"}, ""}, {"Q two", {"yes", "no"}, ""}}, {}};
    for (std::string& text : ruleTexts) spec.rules.push_back({std::move(text), ""});
    return spec;
}

class LintTest : public ModelTest {};

// Each set concludes all three decisions and names both questions, as a gap there would be a
// finding of its own. Small letters, a double 'not' and 'and' mixed with 'or' without brackets
// must pass as well.
TEST_F(LintTest, CleanModelsGiveNoFindings) {
    const std::vector<std::string> clean[] = {
        {"IF q1a1 and q2a1 THEN D1", "IF q1a2 or d1 THEN D2", "IF not d2 and q2a2 THEN D3"},
        {"if (q1a1 or q2a1) and not q1a2 then d1", "IF d1 and (q2a2 or q2a1) THEN D2", "IF Q1A2 THEN D3"},
        {"IF q1a1 or q2a1 and q1a2 THEN D1", "IF not not d1 THEN D2", "IF d1 and d2 and q2a1 THEN D3"},
    };
    for (const auto& rules : clean)
        EXPECT_EQ(lint(modelWithRules(rules)), std::vector<std::string>{}) << rules[0];
}

TEST_F(LintTest, EachMistakeIsFoundWithItsRuleAndColumn) {
    struct Case {
        std::vector<std::string> rules;  // rule 1 is the one looked at; the others make the model whole
        std::string finding;
    };
    // Conclude D2 and D3 and name both questions, so that even a rule 1 without a usable condition
    // leaves no other decision unconcluded and no question unasked.
    const std::vector<std::string> rest = {"IF q1a2 THEN D2", "IF q2a2 THEN D3"};
    auto with = [&](std::string rule) {
        std::vector<std::string> rules{std::move(rule)};
        rules.insert(rules.end(), rest.begin(), rest.end());
        return rules;
    };
    // Columns count characters from 1, and a carriage return and a line feed count one each, which
    // puts q2a1 at 13 in the split rule. 'd70001' becomes 'd4465' because 70001 - 65536 = 4465.
    // 'd2 and not q1a2' can never hold because rule 2 reaches D2 only by q1a2, and 'q1a1 or q1a2'
    // holds always because the question has no third answer. The circle is told from D1 along the
    // rules until D1 comes back.
    const Case cases[] = {
        {with("IF q1a1 & q2a1 THEN D1"),
         "rule 1: warning: column 9: '&' is not a word of the rule language; the compiler reads the "
         "condition as "
         "'q1a1'"},
        {with("IF q1a1 q2a1 THEN D1"),
         "rule 1: warning: column 9: no 'and' or 'or' before 'q2a1'; the compiler reads the condition as "
         "'q1a1'"},
        {with("IF ((q1a1 or q2a1)) and q1a1 THEN D1"),
         "rule 1: warning: column 14: the compiler ignores 'q2a1': it reads the condition as 'q1a1 and "
         "q1a1'"},
        {with("IF q1a1 or(q2a1) THEN D1"),
         "rule 1: warning: column 12: the compiler ignores 'q2a1': it reads the condition as 'q1a1'"},
        {with("IF q1a1\r\nor q2a1 THEN D1"),
         "rule 1: warning: column 13: the compiler ignores 'q2a1' (the compiler separates words by spaces "
         "only): it "
         "reads the condition as 'q1a1'"},
        {with("IF (q1a1) and (q2a1) or q1a2 THEN D1"),
         "rule 1: warning: column 4: the compiler groups the condition otherwise than it looks: it reads "
         "'q1a1 and "
         "(q2a1 or q1a2)'"},
        {with("IF notq1a1 THEN D1"),
         "rule 1: warning: column 4: 'notq1a1' is not a word of the rule language; the compiler reads the "
         "condition "
         "as 'q1a1'"},
        {with("IF d70001 THEN D1"),
         "rule 1: warning: column 4: 'd70001' is read as 'd4465': numbers are kept in 16 bits"},
        {with("IF q1a1 THEN D1 and D3"),
         "rule 1: warning: column 17: a rule concludes one decision: the compiler ignores 'and d3' after D1"},
        {with("IF q1a1 THEN decide 1"),
         "rule 1: warning: column 14: THEN 'decide 1' names no decision as Dn; the compiler reads D0"},
        {with("Rule 4: IF q1a1 THEN D1"),
         "rule 1: warning: column 1: the compiler ignores 'rule 4:' in front of IF"},
        {with("IF q1a1 THEN"), "rule 1: error: does not compile: THEN missing"},
        {with("IF q1a1 or THEN D1"), "rule 1: error: does not compile: Or operator not given two operands."},
        {with("IF d12 THEN D1"), "rule 1: error: column 4: d12: the model has 3 decisions"},
        {with("IF q3a1 THEN D1"), "rule 1: error: column 4: q3a1: the model has 2 questions"},
        {with("IF q1a3 THEN D1"), "rule 1: error: column 4: q1a3: question 1 has 2 answers"},
        {with("IF q1a1 THEN D12"), "rule 1: error: column 14: THEN D12: the model has 3 decisions"},
        {with("IF q1a1 THEN D0"),
         "rule 1: error: column 14: THEN names no decision (D0): it was probably deleted"},
        {with("IF d? THEN D1"),
         "rule 1: error: column 4: a reference to a deleted decision ('d?', read as q0a0)"},
        {with("IF q?a2 THEN D1"), "rule 1: error: column 4: a reference to a deleted question ('q?a2')"},
        {with("IF q1a1 and (q2a1 or d1) THEN D1"),
         "rule 1: error: column 22: the rule names its own decision D1 in its IF part: a circular argument"},
        {{"IF d2 and q1a1 THEN D1", "IF d3 THEN D2", "IF d1 or q2a1 THEN D3"},
         "rule 1: error: a circle through several rules: D1 needs D2 (rule 1), D2 needs D3 (rule 2), D3 "
         "needs D1 "
         "(rule 3); a consultation that comes to it stops with 'Circular error'"},
        {{"IF q1a1 THEN D1", "IF q1a2 THEN D2"},
         "decision 3: error: no rule concludes it: a consultation stops with 'Decision 3 does not appear in "
         "the "
         "rules'"},
        {{"IF q1a1 THEN D1", "IF q1a2 THEN D2", "IF d1 THEN D3"}, "question 2: warning: no rule asks it"},
        {with("IF q1a1 and q1a2 THEN D1"),
         "rule 1: warning: its condition can never hold, whatever the answers"},
        {with("IF d2 and not q1a2 THEN D1"),
         "rule 1: warning: its condition can never hold, whatever the answers"},
        {with("IF q1a1 or q1a2 THEN D1"),
         "rule 1: warning: its condition holds whatever the answers: D1 is always reached"},
        {{"IF q1a1 and q2a1 THEN D1", "IF q2a1 and q1a1 THEN D1", "IF q1a2 THEN D2", "IF q2a2 THEN D3"},
         "rule 2: warning: it duplicates rule 1: both hold for the same answers"},
        {{"IF q1a1 THEN D1", "IF q1a1 and q2a2 THEN D1", "IF q1a2 THEN D2", "IF q2a2 THEN D3"},
         "rule 2: warning: it is subsumed by rule 1: whenever it holds, rule 1 holds too"},
        // D2 holds exactly when Q1 is A2, so rule 2 is rule 1 written another way.
        {{"IF q1a2 and q2a1 THEN D1", "IF d2 and not q2a2 THEN D1", "IF q1a2 THEN D2", "IF q2a2 THEN D3"},
         "rule 2: warning: it duplicates rule 1: both hold for the same answers"},
    };
    for (const Case& c : cases) {
        // Only the expected line has to be among the findings, since one mistake may bring others
        // with it.
        const std::vector<std::string> found = lint(modelWithRules(c.rules));
        EXPECT_NE(std::find(found.begin(), found.end(), c.finding), found.end())
            << c.rules[0] << "\nexpected: " << c.finding << "\nfound:\n"
            << ::testing::PrintToString(found);
    }
}

TEST_F(LintTest, AnswersNoRuleNamesAreFoundWhenTheRulesCannotTellThemApart) {
    ModelSpec spec = modelWithRules({"IF q1a1 THEN D1", "IF q1a2 THEN D2", "IF q2a1 THEN D3"});
    // The rules name only A1 and A2 of this question, so A3 and A4 lead to the same result.
    // Question 2 also has an answer no rule names, but a single one is still told apart by being
    // none of the others.
    spec.questions[0].answers = {"red", "green", "blue", "grey"};
    EXPECT_EQ(lint(spec),
              std::vector<std::string>{
                  "question 1: warning: no rule names A3 or A4: the rules cannot tell these answers apart"});
    // Now A3 alone is unnamed, and nothing is reported.
    spec.questions[0].answers.pop_back();
    EXPECT_EQ(lint(spec), std::vector<std::string>{});
}

TEST_F(LintTest, OneRuleIsLintedWithoutTouchingTheModel) {
    testing::installTestModel(modelWithRules({"IF q1a1 THEN D1", "IF q1a2 THEN D2", "IF q2a2 THEN D3"}));
    // A marker text: had linting written an error message, the last check would see it.
    std::strcpy(errorText, "kept");
    EXPECT_TRUE(lintRule(0).empty());
    // The index counts from 0, so 1 is reported as rule 2. The text given is linted in place of
    // the stored one.
    const std::vector<LintFinding> findings = lintRuleText(1, "IF q1a1 & q2a1 THEN D2");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(
        lineOf(findings[0]),
        "rule 2: warning: column 9: '&' is not a word of the rule language; the compiler reads the condition "
        "as 'q1a1'");
    // Still null, so no code was stored for the rule while its new text was looked at.
    EXPECT_EQ(rules[1].code, nullptr);
    EXPECT_STREQ(errorText, "kept");
}

}  // namespace
}  // namespace infero

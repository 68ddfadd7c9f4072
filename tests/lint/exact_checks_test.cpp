// The lint's exact checks held to brute force: on small generated models,
// every combination of answers is consulted by the engine, and each rule's
// compiled condition evaluated with the answers and the decisions reached.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kb/model.h"
#include "lint/lint.h"
#include "lint/logic.h"
#include "rules/compiler.h"
#include "suite/scripted_run.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::ModelSpec;
using testing::ModelTest;

// A condition over the questions and over decisions numbered above `above`,
// so that the model has no circle.
std::string randomCondition(std::mt19937& random, const ModelSpec& spec, int above, int depth) {
    auto pick = [&](int n) { return std::uniform_int_distribution<>(0, n - 1)(random); };
    const int kind = depth == 0 ? pick(2) : pick(6);
    // Depth 0 allows only the leaves, which ends the recursion. A decision leaf turns into a
    // question when `above` is already the last decision, as no higher number is left to name.
    if (kind == 0 || (kind == 1 && above >= static_cast<int>(spec.decisions.size()))) {
        const int q = pick(static_cast<int>(spec.questions.size()));
        const int a = pick(static_cast<int>(spec.questions[q].answers.size()));
        return "q" + std::to_string(q + 1) + "a" + std::to_string(a + 1);
    }
    // With 4 decisions and above = 2, pick(2) gives 0 or 1, hence d3 or d4.
    if (kind == 1)
        return "d" + std::to_string(above + 1 + pick(static_cast<int>(spec.decisions.size()) - above));
    if (kind == 2) return "not (" + randomCondition(random, spec, above, depth - 1) + ")";
    const char* op = kind % 2 == 0 ? " and " : " or ";
    return "(" + randomCondition(random, spec, above, depth - 1) + ")" + op + "(" +
           randomCondition(random, spec, above, depth - 1) + ")";
}

// Gives each decision at least one rule, because a consultation stops at a decision that no rule
// concludes. With at most 3 questions of 3 answers there are at most 27 combinations to consult.
ModelSpec randomModel(std::mt19937& random) {
    auto between = [&](int low, int high) { return std::uniform_int_distribution<>(low, high)(random); };
    ModelSpec spec;
    for (int q = between(1, 3); q > 0; --q) {
        testing::QuestionSpec question{"Q", {}, ""};
        for (int a = between(1, 3); a > 0; --a) question.answers.push_back("A");
        spec.questions.push_back(question);
    }
    const int decisions = between(1, 4);
    spec.decisions.assign(decisions, "D");
    // Passing d as the lower bound lets a rule for D2 name d3 and d4 but never d1 or d2, and
    // leaves the last decision questions only.
    for (int d = 1; d <= decisions; ++d)
        for (int r = between(1, 3); r > 0; --r)
            spec.rules.push_back(
                {"IF " + randomCondition(random, spec, d, between(0, 3)) + " THEN D" + std::to_string(d),
                 ""});
    return spec;
}

std::vector<std::map<int, int>> everyAnswerCombination() {
    // Starts from one empty combination, since each round extends what is there: questions of 2
    // and 3 answers give 1, then 2, then 6. From an empty list nothing would ever grow.
    std::vector<std::map<int, int>> combinations{{}};
    for (int q = 1; q <= questionCount; ++q) {
        std::vector<std::map<int, int>> longer;
        for (const auto& partial : combinations)
            for (int a = 1; a <= questions[q - 1].answerCount; ++a) {
                longer.push_back(partial);
                longer.back()[q] = a;
            }
        combinations = longer;
    }
    return combinations;
}

// Evaluates the postfix code on a stack. Literal, NOT, literal, OR for 'not q1a1 or d2', with Q1
// answered 2 and D2 not reached, pushes false, turns it to true, pushes false and joins the two to
// true. The rule must be compiled, and answers must hold every question its code looks up, or at()
// throws.
bool holds(const Rule& rule, const std::map<int, int>& answers, const std::set<int>& reached) {
    std::vector<bool> stack;
    for (int t = 0; t < rule.codeLength; ++t) {
        const int token = rule.code[t];
        if (token >= TOKEN_LITERAL) {
            // A literal token carries its index into the parallel lit arrays; a litDecision of 0
            // marks a question literal.
            const int k = token - TOKEN_LITERAL;
            stack.push_back(rule.litDecision[k] != 0 ? reached.count(rule.litDecision[k]) > 0
                                                     : answers.at(rule.litQuestion[k]) == rule.litAnswer[k]);
        } else if (token == TOKEN_NOT) {
            stack.back() = !stack.back();
        } else {
            // Copied as a bool before the pop, because back() of a vector of bool gives a proxy to
            // the element.
            const bool right = stack.back();
            stack.pop_back();
            stack.back() = token == TOKEN_AND ? (stack.back() && right) : (stack.back() || right);
        }
    }
    return stack.back();
}

class ExactChecksTest : public ModelTest {};

TEST_F(ExactChecksTest, AgreeWithEveryCombinationOfAnswersConsulted) {
    std::mt19937 random(1414);
    int subsumptionsSeen = 0;
    for (int i = 0; i < 400; ++i) {
        testing::installTestModel(randomModel(random));
        std::string problem;
        ASSERT_TRUE(compileEveryRule(problem)) << problem;
        // Each starts at the value that one combination can overturn: one true value sets
        // everTrue, one false value clears alwaysTrue.
        std::vector<bool> everTrue(ruleCount, false), alwaysTrue(ruleCount, true);
        std::vector<std::vector<bool>> implies(ruleCount, std::vector<bool>(ruleCount, true));
        for (const auto& answers : everyAnswerCombination()) {
            const RunOutcome outcome = runScripted(answers, {});
            ASSERT_EQ(outcome.result, 0) << outcome.report;
            const std::set<int> reached(outcome.reached.begin(), outcome.reached.end());
            std::vector<bool> value(ruleCount);
            for (int r = 0; r < ruleCount; ++r) {
                value[r] = holds(rules[r], answers, reached);
                everTrue[r] = everTrue[r] || value[r];
                alwaysTrue[r] = alwaysTrue[r] && value[r];
            }
            // One combination where r holds and s does not disproves that r implies s.
            for (int r = 0; r < ruleCount; ++r)
                for (int s = 0; s < ruleCount; ++s)
                    if (value[r] && !value[s]) implies[r][s] = false;
        }
        const std::vector<RuleLogic> logic = analyzeRuleLogic(rules, std::vector<bool>(ruleCount, true));
        for (int r = 0; r < ruleCount; ++r) {
            SCOPED_TRACE("model " + std::to_string(i) + ", rule " + std::to_string(r + 1) + ": " +
                         rules[r].text);
            EXPECT_EQ(logic[r].neverHolds, everTrue[r] ? Verdict::No : Verdict::Yes);
            EXPECT_EQ(logic[r].alwaysHolds, alwaysTrue[r] ? Verdict::Yes : Verdict::No);
            // Its implies row was never cleared, so every other rule for the same decision would
            // count as implied.
            if (!everTrue[r]) continue;  // a rule that never holds is not compared with others
            std::vector<int> expected;
            for (int s = 0; s < ruleCount; ++s)
                if (s != r && rules[s].thenDecision == rules[r].thenDecision && implies[r][s])
                    expected.push_back(s);
            EXPECT_EQ(logic[r].subsumedBy, expected);
            subsumptionsSeen += static_cast<int>(expected.size());
        }
    }
    EXPECT_GT(subsumptionsSeen, 20) << "the generated models should hold subsumed rules";
}

// The parity of 30 questions, worked out once from the first question and
// once from the last, and a rule that asks for one and not the other: no
// answers settle it before all 30 are given, so the search meets its bound.
TEST_F(ExactChecksTest, ASearchPastItsBoundSaysUndecidedAndEnds) {
    ModelSpec spec;
    const int n = 30;
    for (int q = 1; q <= n; ++q) spec.questions.push_back({"Q", {"yes", "no"}, ""});
    // D1 to D30 belong to the first chain, D31 to D60 to the second, and D61 to the final rule.
    for (int d = 1; d <= 2 * n + 1; ++d) spec.decisions.push_back("D");
    // The k-th decision of a chain holds when an odd number of its first k questions were answered
    // A1: A2 keeps the previous parity, A1 flips it. For the second chain, with first = 31 and k =
    // 2, the rule joins d31 with q29 and concludes D32.
    auto chain = [&](int first, auto questionAt) {
        spec.rules.push_back(
            {"IF q" + std::to_string(questionAt(1)) + "a1 THEN D" + std::to_string(first), ""});
        for (int k = 2; k <= n; ++k) {
            const std::string previous = "d" + std::to_string(first + k - 2);
            const std::string q = "q" + std::to_string(questionAt(k));
            spec.rules.push_back({"IF (" + previous + " and " + q + "a2) or (not " + previous + " and " + q +
                                      "a1) THEN D" + std::to_string(first + k - 1),
                                  ""});
        }
    };
    chain(1, [](int k) { return k; });
    chain(n + 1, [&](int k) { return n + 1 - k; });
    // Both chains end in the same parity, so this condition can never hold, yet the finding
    // expected is 'undecided' and not that.
    spec.rules.push_back({"IF d30 and not d60 THEN D61", ""});
    testing::installTestModel(spec);
    const std::vector<LintFinding> findings = lintModel();
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.back().subject, LintSubject::Model);
    EXPECT_EQ(findings.back().message,
              "undecided: the exact checks of 1 rule (rule 61) stopped at their work bound");
}

}  // namespace
}  // namespace infero

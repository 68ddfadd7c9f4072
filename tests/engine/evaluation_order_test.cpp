// Which question comes first under each setting of the two options, and the
// decisions that Decision Depth settles without asking.
#include <gtest/gtest.h>

#include "engine/consultation.h"
#include "kb/model.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

// Runs whole consultations on models with two decisions and checks how Short Circuit and Decision
// Depth change the order of the questions. A case supplies rules, answers and option settings; the
// single test body installs them, consults, and compares both the list of asked questions and the
// full trail. The trail also shows when a decision was settled relative to the questions, which
// the list alone cannot tell.
struct OrderCase {
    const char* name;
    std::vector<std::string> rules;
    int questionCount;
    // Maps a question number to an answer number. It may hold answers for questions the run never
    // reaches, so a skipped question is skipped by the engine and not for lack of an answer.
    std::map<int16_t, int16_t> answers;
    int16_t shortCircuit;
    int16_t depthOptimization;
    std::vector<int16_t> asked;
    std::string entries;  // the trail between the start and the finish entries
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class EvaluationOrderTest : public ConsultationTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EvaluationOrderTest, AsksInTheExpectedOrder) {
    const OrderCase& c = GetParam();
    // The model has two decisions in every case, so the rules of a case must conclude both d1 and
    // d2; otherwise validation ends the run with an orphan decision before any question.
    install({std::nullopt, plainDecisions(2), yesNoQuestions(c.questionCount), ruleTexts(c.rules)});
    shortCircuit = c.shortCircuit;
    depthOptimization = c.depthOptimization;
    script.answers = c.answers;
    EXPECT_EQ(consult(), RESULT_OK) << errorText;
    // The comparison respects order: the same questions asked in another sequence fail the test.
    EXPECT_EQ(script.asked, c.asked);
    // The whole trail is compared, so an extra, missing or misplaced entry fails too, even where
    // the questions came in the right order.
    EXPECT_EQ(trail(), "***Starting model***\r\n\r\n" + c.entries +
                           "\r\n***Finished!***\r\nAll the rules have been evaluated");
}

// Rule 1 depends on D2, which only rule 2 can prove. With the default options d2 and q3a1 each
// count as 1, the tie goes to the left, and the order is 1, 2, 3. With Decision Depth on, d2
// counts as 2 and Q3 moves to the front; a No there refutes D1 at once, yet Q1 and Q2 are still
// asked because D2 needs its own result.
const std::vector<std::string> kUmbrella{"if d2 and q3a1 then d1", "if q1a1 and q2a1 then d2"};
// Two rules conclude D2: the first needs Q5, the second holds as soon as Q1 is answered Yes. With
// Q5 answered No, rule 2 fails and rule 3 proves D2, which then completes rule 1. Rule order
// matters here, since swapping the last two would let D2 be proved without Q5.
const std::vector<std::string> kSettledInEstimate{"if q1a1 and d2 then d1", "if q5a1 then d2",
                                                  "if q1a1 then d2"};

// Several cases come in pairs that differ in one setting or one detail. With Short Circuit on, Q1
// answered Yes already decides the group (q1a1 or q2a1), so rule 2 holds and Q3 is never asked;
// with it off, Q3 is asked first, and its No leaves the group to prove D2. In the last two cases
// only the parentheses differ: the group (q1a1 and q2a1) costs 2 against 1 for q3a1, which turns
// the order 1, 2, 3 into 3, 1, 2.
INSTANTIATE_TEST_SUITE_P(
    Options, EvaluationOrderTest,
    ::testing::Values(
        OrderCase{"DefaultsProveTheLeftDecisionFirst",
                  kUmbrella,
                  3,
                  {{1, 1}, {2, 1}, {3, 1}},
                  1,
                  0,
                  {1, 2, 3},
                  "Q1: Q1?\r\nA1: Yes\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\n"
                  "Decision 2 reached in rule 2:\r\nif q1a1 and q2a1 then d2\r\nD2: D2\r\n\r\n"
                  "Q3: Q3?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif d2 and q3a1 then d1\r\nD1: D1\r\n\r\n"},
        // d2 now costs its rule's two questions, so q3a1 goes first; the answer
        // to Q2 settles D2 before its own rule has finished.
        OrderCase{"DepthAsksTheCheaperQuestionFirst",
                  kUmbrella,
                  3,
                  {{1, 1}, {2, 1}, {3, 1}},
                  1,
                  1,
                  {3, 1, 2},
                  "Q3: Q3?\r\nA1: Yes\r\n\r\nQ1: Q1?\r\nA1: Yes\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\n"
                  "Decision 2 reached in rule 2:\r\nif q1a1 and q2a1 then d2\r\nD2: D2\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif d2 and q3a1 then d1\r\nD1: D1\r\n\r\n"},
        OrderCase{"DepthWithANoLeavesD2ToItsOwnTurn",
                  kUmbrella,
                  3,
                  {{1, 1}, {2, 1}, {3, 2}},
                  1,
                  1,
                  {3, 1, 2},
                  "Q3: Q3?\r\nA2: No\r\n\r\n"
                  "Decision 1 NOT reached:\r\nNOT(D1)\r\n\r\n"
                  "Q1: Q1?\r\nA1: Yes\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\n"
                  "Decision 2 reached in rule 2:\r\nif q1a1 and q2a1 then d2\r\nD2: D2\r\n\r\n"},
        OrderCase{"BothOptionsOffSameAsDefaultsHere",
                  kUmbrella,
                  3,
                  {{1, 1}, {2, 1}, {3, 1}},
                  0,
                  0,
                  {1, 2, 3},
                  "Q1: Q1?\r\nA1: Yes\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\n"
                  "Decision 2 reached in rule 2:\r\nif q1a1 and q2a1 then d2\r\nD2: D2\r\n\r\n"
                  "Q3: Q3?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif d2 and q3a1 then d1\r\nD1: D1\r\n\r\n"},
        // Q1 answered by rule 1; rule 2's right operand is decided by q1a1 alone.
        OrderCase{"ShortCircuitSkipsTheUnneededQuestion",
                  {"if q1a1 then d1", "if q3a1 or (q1a1 or q2a1) then d2"},
                  3,
                  {{1, 1}, {2, 1}, {3, 1}},
                  1,
                  0,
                  {1},
                  "Q1: Q1?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif q1a1 then d1\r\nD1: D1\r\n\r\n"
                  "Decision 2 reached in rule 2:\r\nif q3a1 or (q1a1 or q2a1) then d2\r\nD2: D2\r\n\r\n"},
        OrderCase{"WithoutShortCircuitTheLeftQuestionIsAsked",
                  {"if q1a1 then d1", "if q3a1 or (q1a1 or q2a1) then d2"},
                  3,
                  {{1, 1}, {2, 1}, {3, 2}},
                  0,
                  0,
                  {1, 3},
                  "Q1: Q1?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif q1a1 then d1\r\nD1: D1\r\n\r\n"
                  "Q3: Q3?\r\nA2: No\r\n\r\n"
                  "Decision 2 reached in rule 2:\r\nif q3a1 or (q1a1 or q2a1) then d2\r\nD2: D2\r\n\r\n"},
        // Settling D1 after Q1 finds d2 decidable through rule 3 and evaluates
        // it: D2 is proved in rule order, so Q5 is asked inside the estimate.
        OrderCase{"BothOptionsAskDuringTheEstimate",
                  kSettledInEstimate,
                  5,
                  {{1, 1}, {5, 2}},
                  1,
                  1,
                  {1, 5},
                  "Q1: Q1?\r\nA1: Yes\r\n\r\nQ5: Q5?\r\nA2: No\r\n\r\n"
                  "Decision 2 reached in rule 3:\r\nif q1a1 then d2\r\nD2: D2\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif q1a1 and d2 then d1\r\nD1: D1\r\n\r\n"},
        // A false rule that needs no question must not hide a later one that holds.
        OrderCase{"DepthLooksPastAFalseSettledRule",
                  {"if q1a2 and q2a1 then d1", "if q1a1 then d2", "if q2a1 then d2"},
                  2,
                  {{1, 2}, {2, 1}},
                  1,
                  1,
                  {1, 2},
                  "Q1: Q1?\r\nA2: No\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif q1a2 and q2a1 then d1\r\nD1: D1\r\n\r\n"
                  "Decision 2 reached in rule 3:\r\nif q2a1 then d2\r\nD2: D2\r\n\r\n"},
        OrderCase{"WithoutDepthTheSecondRuleOfD2AlsoHolds",
                  {"if q1a2 and q2a1 then d1", "if q1a1 then d2", "if q2a1 then d2"},
                  2,
                  {{1, 2}, {2, 1}},
                  1,
                  0,
                  {1, 2},
                  "Q1: Q1?\r\nA2: No\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif q1a2 and q2a1 then d1\r\nD1: D1\r\n\r\n"
                  "Decision 2 reached in rule 3:\r\nif q2a1 then d2\r\nD2: D2\r\n\r\n"},
        // Equal estimates go left first; a costlier left operand goes last.
        OrderCase{"EqualEstimatesGoLeftFirst",
                  {"if q1a1 and q2a1 and q3a1 then d1", "if q1a2 then d2"},
                  3,
                  {{1, 1}, {2, 1}, {3, 1}},
                  1,
                  0,
                  {1, 2, 3},
                  "Q1: Q1?\r\nA1: Yes\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\nQ3: Q3?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif q1a1 and q2a1 and q3a1 then d1\r\nD1: D1\r\n\r\n"
                  "Decision 2 NOT reached:\r\nNOT(D2)\r\n\r\n"},
        OrderCase{"CostlierLeftOperandGoesLast",
                  {"if (q1a1 and q2a1) and q3a1 then d1", "if q1a2 then d2"},
                  3,
                  {{1, 1}, {2, 1}, {3, 1}},
                  1,
                  0,
                  {3, 1, 2},
                  "Q3: Q3?\r\nA1: Yes\r\n\r\nQ1: Q1?\r\nA1: Yes\r\n\r\nQ2: Q2?\r\nA1: Yes\r\n\r\n"
                  "Decision 1 reached in rule 1:\r\nif (q1a1 and q2a1) and q3a1 then d1\r\nD1: D1\r\n\r\n"
                  "Decision 2 NOT reached:\r\nNOT(D2)\r\n\r\n"}),
    [](const ::testing::TestParamInfo<OrderCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace infero::testing

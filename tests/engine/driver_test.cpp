// Validation before a consultation, and how a run ends and is reported.
#include <gtest/gtest.h>

#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "kb/model.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

// Runs small rule models through consult() and checks how the run ends: the result code, the error
// text and the trail, which opens with this text and closes with the final message. The
// parameterized cases hold models that validation must refuse before any question; other tests
// cover a run that completes, is stopped at a decision, is aborted, or gets an unknown code from
// an exchange. Model and answers have to be in place before consult(), which leaves its outcome in
// shared globals such as errorText, failedRule, questions and decisions.
constexpr const char* kStart = "***Starting model***\r\n\r\n";

// The decision count is kept apart from the rule texts, so a rule can name a decision the model
// lacks: with a count of 3, d9 does not exist. With a count of 2 and rules that conclude only d1,
// decision 2 is an orphan.
struct ValidationCase {
    const char* name;
    int decisionCount;
    std::vector<std::string> rules;
    int16_t result;
    // Rules count from 1 here, although rules[] is indexed from 0; a 0 means that no single rule
    // is to blame.
    int16_t failedRule;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValidationCase.
void PrintTo(const ValidationCase& c, std::ostream* out) {
    *out << c.name;
}

class ValidationTest : public ConsultationTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ValidationTest, FailsBeforeAnyQuestion) {
    const ValidationCase& c = GetParam();
    install({std::nullopt, plainDecisions(c.decisionCount), yesNoQuestions(2), ruleTexts(c.rules)});
    EXPECT_EQ(consult(), c.result);
    EXPECT_STREQ(errorText, c.message);
    EXPECT_EQ(failedRule, c.failedRule);
    // A refused model still gets a complete trail: the finish entry follows the start entry
    // directly and carries the same message as errorText.
    EXPECT_EQ(trail(), std::string(kStart) + "\r\n***Finished!***\r\n" + c.message);
    EXPECT_TRUE(script.asked.empty());
    EXPECT_EQ(ruleStack, nullptr);
}

// The case names become part of the test names, so they must be unique and free of spaces. The
// order of checks shows in ThenCheckedBeforeTheCondition: rule 1 passes, then rule 2 is refused
// for concluding d7 in a model of two decisions, before its condition matters.
INSTANTIATE_TEST_SUITE_P(
    Model, ValidationTest,
    ::testing::Values(ValidationCase{"OwnDecisionInTheCondition",
                                     1,
                                     {"if d1 and q1a1 then d1"},
                                     RESULT_CIRCULAR,
                                     1,
                                     "Circular argument for decision 1 in rule 1!"},
                      ValidationCase{"OwnDecisionInAGroup",
                                     1,
                                     {"if q1a1 and (q2a1 or d1) then d1"},
                                     RESULT_CIRCULAR,
                                     1,
                                     "Circular argument for decision 1 in rule 1!"},
                      ValidationCase{
                          "ThenDecisionZero",
                          1,
                          {"if q1a1 then d0"},
                          RESULT_BAD_DECISION,
                          1,
                          "'Then' part of Rule 1: Non-existent decision! You probably deleted the decision."},
                      ValidationCase{"ThenDecisionPastTheLast",
                                     3,
                                     {"if q1a1 then d9"},
                                     RESULT_BAD_DECISION,
                                     1,
                                     "'Then' part of Rule 1: decision 9 does not exist!"},
                      // The later rule is checked only once the earlier one passed, THEN part first.
                      ValidationCase{"SecondRuleBlamed",
                                     2,
                                     {"if q1a1 then d1", "if d2 then d2"},
                                     RESULT_CIRCULAR,
                                     2,
                                     "Circular argument for decision 2 in rule 2!"},
                      ValidationCase{"ThenCheckedBeforeTheCondition",
                                     2,
                                     {"if q1a1 then d1", "if d1 then d7"},
                                     RESULT_BAD_DECISION,
                                     2,
                                     "'Then' part of Rule 2: decision 7 does not exist!"},
                      ValidationCase{"DecisionConcludedByNoRule",
                                     2,
                                     {"if q1a1 then d1", "if q2a1 then d1"},
                                     RESULT_ORPHAN_DECISION,
                                     0,
                                     "Decision 2 does not appear in the rules"},
                      // The orphan test runs only after every rule passed.
                      ValidationCase{"RulesCheckedBeforeOrphans",
                                     2,
                                     {"if q1a1 then d1", "if d1 then d1"},
                                     RESULT_CIRCULAR,
                                     2,
                                     "Circular argument for decision 1 in rule 2!"}),
    [](const ::testing::TestParamInfo<ValidationCase>& test) { return std::string(test.param.name); });

TEST_F(ConsultationTest, FailedValidationKeepsThePreviousRun) {
    install({std::nullopt, plainDecisions(1), yesNoQuestions(1), ruleTexts({"if q1a1 then d1"})});
    // Keys are question numbers and values are answer numbers, both from 1. Answer 2 makes q1a1
    // false, so the first run refutes decision 1.
    script.answers = {{1, 2}};
    ASSERT_EQ(consult(), RESULT_OK);
    // The model has one decision, so 5 fails the check of the THEN part. Changing the installed
    // rule in place keeps the first run's results available for comparison.
    rules[0].thenDecision = 5;
    EXPECT_EQ(consult(), RESULT_BAD_DECISION);
    // Both values would be back at -1, the unanswered and undecided state, if consult() cleared
    // them before validating.
    EXPECT_EQ(questions[0].answer, 2);
    EXPECT_EQ(decisions[0].value, 0);
}

TEST_F(ConsultationTest, EmptyModelEndsAtOnce) {
    install({});
    EXPECT_EQ(consult(), RESULT_OK);
    EXPECT_STREQ(errorText, "All the rules have been evaluated");
    EXPECT_EQ(trail(), std::string(kStart) + "\r\n***Finished!***\r\nAll the rules have been evaluated");
}

TEST_F(ConsultationTest, StopAtTheFirstDecisionLeavesTheRestUnproved) {
    install({std::nullopt, plainDecisions(2), yesNoQuestions(2),
             ruleTexts({"if q1a1 then d1", "if q2a1 then d2"})});
    // Q2 has an answer as well, so its absence from the asked list is due to the stop alone.
    script.answers = {{1, 1}, {2, 1}};
    script.stopAtDecision = 1;
    EXPECT_EQ(consult(), RESULT_STOPPED);
    EXPECT_EQ(script.asked, (std::vector<int16_t>{1}));
    EXPECT_EQ(decisions[0].reported, 1);
    EXPECT_EQ(decisions[1].value, -1);
    EXPECT_EQ(trail(), std::string(kStart) +
                           "Q1: Q1?\r\nA1: Yes\r\n\r\n"
                           "Decision 1 reached in rule 1:\r\nif q1a1 then d1\r\nD1: D1\r\n\r\n"
                           "\r\n***Finished!***\r\nYou didn't look for any more decisions");
}

TEST_F(ConsultationTest, AbortedQuestionEndsTheRunWithoutAnEntry) {
    install({std::nullopt, plainDecisions(1), yesNoQuestions(2), ruleTexts({"if q1a1 and q2a1 then d1"})});
    // Q2 has no scripted answer, which aborts the run once Q1 is answered Yes and the AND still
    // depends on Q2.
    script.answers = {{1, 1}};
    EXPECT_EQ(consult(), RESULT_ABORTED);
    EXPECT_EQ(failedRule, 0);
    EXPECT_EQ(questions[1].answer, -1);
    EXPECT_EQ(trail(), std::string(kStart) +
                           "Q1: Q1?\r\nA1: Yes\r\n\r\n"
                           "\r\n***Finished!***\r\nUgh. You aborted instead of answering the question.");
}

// An exchange that hands back an answer the question does not have would
// name no answer text; the run ends as if the user had aborted.
TEST_F(ConsultationTest, AnswerOutsideTheQuestionIsAnAbort) {
    install({std::nullopt, plainDecisions(1), yesNoQuestions(1), ruleTexts({"if q1a1 then d1"})});
    // A yes/no question has answers 1 and 2, so these values lie just outside either end of the
    // range.
    for (int16_t answer : {int16_t{0}, int16_t{3}}) {
        script.answers = {{1, answer}};
        EXPECT_EQ(consult(), RESULT_ABORTED) << answer;
        EXPECT_EQ(questions[0].answer, -1);
    }
}

TEST_F(ConsultationTest, WithoutExchangesQuestionsAbort) {
    install({std::nullopt, plainDecisions(1), yesNoQuestions(1), ruleTexts({"if q1a1 then d1"})});
    installExchanges(nullptr);
    EXPECT_EQ(consult(), RESULT_ABORTED);
    EXPECT_STREQ(errorText, "Ugh. You aborted instead of answering the question.");
}

TEST_F(ConsultationTest, UnknownResultFromTheDecisionExchangeIsReported) {
    class OddExchanges : public ScriptedExchanges {
        int16_t runDecisionDialog(int16_t) override { return 42; }
    } odd;
    // The answers go on this object because it replaces script as the installed exchange. Answer 1
    // proves decision 1, and the 42 from its dialog must come out of consult() unchanged.
    odd.answers = {{1, 1}};
    install({std::nullopt, plainDecisions(1), yesNoQuestions(1), ruleTexts({"if q1a1 then d1"})});
    installExchanges(&odd);
    EXPECT_EQ(consult(), 42);
    EXPECT_STREQ(errorText, "Uh oh! Strange error 42! HELP!!!");
}

}  // namespace
}  // namespace infero::testing

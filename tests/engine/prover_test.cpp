// Backward chaining: sub-goals, literals that name nothing, circles, and
// how decision texts are shown in the trail.
#include <gtest/gtest.h>

#include "engine/consultation.h"
#include "kb/model.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

// One model and script whose consultation must stop with an error. The answers map a question
// number to an answer number, failedRule is the rule's number counted from 1, or 0 when the
// message blames no rule, and asked lists the questions put to the user before the stop.
struct FailureCase {
    const char* name;
    int decisionCount;
    std::vector<QuestionSpec> questions;
    std::vector<std::string> rules;
    std::map<int16_t, int16_t> answers;
    int16_t result;
    int16_t failedRule;
    const char* message;
    std::vector<int16_t> asked;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ProverFailureTest : public ConsultationTest, public ::testing::WithParamInterface<FailureCase> {};

// The error is checked in each place it shows: the returned code, errorText, failedRule and the
// trail. The trail must still get its closing line followed by the same message, so a failed run
// ends its report like a finished one.
TEST_P(ProverFailureTest, EndsTheRunWithTheMessage) {
    const FailureCase& c = GetParam();
    install({std::nullopt, plainDecisions(c.decisionCount), c.questions, ruleTexts(c.rules)});
    script.answers = c.answers;
    EXPECT_EQ(consult(), c.result);
    EXPECT_STREQ(errorText, c.message);
    EXPECT_EQ(failedRule, c.failedRule);
    EXPECT_EQ(script.asked, c.asked);
    EXPECT_TRUE(trail().ends_with(std::string("\r\n***Finished!***\r\n") + c.message));
}

// Q3 has one answer more than the others, which makes A4 the first answer number past its end.
const std::vector<QuestionSpec> kThreeAnswers{
    {"Q1?", {"Yes", "No"}, ""}, {"Q2?", {"Yes", "No"}, ""}, {"Q3?", {"Red", "Green", "Blue"}, ""}};
// These give D2, D3 and D4 a sound rule each, so in a model of four decisions the rule under test
// is the only faulty one and d5 is the first number past the last decision.
const std::vector<std::string> kFillers{"if q1a1 then d2", "if q1a1 then d3", "if q1a1 then d4"};

// The rule under test goes first and so becomes Rule 1, the number that the messages and
// failedRule are compared with.
std::vector<std::string> withFillers(const std::string& first) {
    std::vector<std::string> list{first};
    list.insert(list.end(), kFillers.begin(), kFillers.end());
    return list;
}

// Each group tries a number just outside its range or a circle. In a compiled literal a decision
// number of 0 marks a question, which is why d0 ends with the message for question 0. In the A4
// case Rule 1 asks Q3 and gets A2, so D1 fails; Rule 2 then needs no new question but still stops
// at A4, which leaves 3 as the only question asked.
INSTANTIATE_TEST_SUITE_P(
    Literals, ProverFailureTest,
    ::testing::Values(
        // Both operands are estimated before either is evaluated, so Q1 is never asked.
        FailureCase{"DecisionPastTheLastInAnOr",
                    4,
                    kThreeAnswers,
                    withFillers("if q1a1 or d5 then d1"),
                    {},
                    RESULT_BAD_DECISION,
                    1,
                    "'if' part of Rule 1: decision 5 does not exist!",
                    {}},
        FailureCase{"DecisionPastTheLastAlone",
                    4,
                    kThreeAnswers,
                    withFillers("if d5 then d1"),
                    {},
                    RESULT_BAD_DECISION,
                    1,
                    "'if' part of Rule 1: decision 5 does not exist!",
                    {}},
        FailureCase{"NegativeDecision",
                    4,
                    kThreeAnswers,
                    withFillers("if d -3 then d1"),
                    {},
                    RESULT_BAD_DECISION,
                    1,
                    "'if' part of Rule 1: Non-existent decision! You probably deleted the decision.",
                    {}},
        FailureCase{"NegativeDecisionInAnAnd",
                    4,
                    kThreeAnswers,
                    withFillers("if q1a1 and d -3 then d1"),
                    {},
                    RESULT_BAD_DECISION,
                    1,
                    "'if' part of Rule 1: Non-existent decision! You probably deleted the decision.",
                    {}},
        // A single literal is met by askQuestion, which blames no rule.
        FailureCase{"QuestionPastTheLast",
                    1,
                    kThreeAnswers,
                    {"if q9a1 then d1"},
                    {},
                    RESULT_BAD_QUESTION,
                    0,
                    "Question 9 does not exist!",
                    {}},
        FailureCase{"QuestionZero",
                    1,
                    kThreeAnswers,
                    {"if q0a1 then d1"},
                    {},
                    RESULT_BAD_QUESTION,
                    0,
                    "Non existent question! You probably deleted the question.",
                    {}},
        FailureCase{"DecisionZeroReadsAsQuestionZero",
                    1,
                    kThreeAnswers,
                    {"if d0 then d1"},
                    {},
                    RESULT_BAD_QUESTION,
                    0,
                    "Non existent question! You probably deleted the question.",
                    {}},
        FailureCase{"AnswerPastTheLastAfterTheQuestionWasAnswered",
                    2,
                    kThreeAnswers,
                    {"if q3a1 then d1", "if q3a4 then d2"},
                    {{3, 2}},
                    RESULT_BAD_QUESTION,
                    0,
                    "Question 3: A4 does not exist!",
                    {3}},
        FailureCase{"AnswerZero",
                    1,
                    kThreeAnswers,
                    {"if q1a0 then d1"},
                    {},
                    RESULT_BAD_QUESTION,
                    0,
                    "Question 1: A0 does not exist!",
                    {}},
        // Inside a node the estimate meets the question first and blames the rule.
        FailureCase{"EstimatedQuestionPastTheLast",
                    1,
                    kThreeAnswers,
                    {"if q1a1 and q9a1 then d1"},
                    {},
                    RESULT_BAD_QUESTION,
                    1,
                    "Rule 1: Q9 does not exist!",
                    {}},
        FailureCase{"EstimatedQuestionZero",
                    1,
                    kThreeAnswers,
                    {"if q1a1 and q0a1 then d1"},
                    {},
                    RESULT_BAD_QUESTION,
                    1,
                    "Rule 1: Non-existent Question! You probably deleted the question.",
                    {}},
        FailureCase{"CircleAcrossRules",
                    2,
                    kThreeAnswers,
                    {"if d2 then d1", "if d1 then d2"},
                    {},
                    RESULT_CIRCULAR,
                    0,
                    "Circular error found while trying to prove decision 1!",
                    {}}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

// Rule 1 needs D2, which needs D3, which needs D2: the circle does not pass
// through the decision being proved, so only the estimate's bound keeps the
// estimate from recursing without end.
class CircleThroughEstimatesTest : public ConsultationTest, public ::testing::WithParamInterface<int16_t> {};

// Proving D1 leads to D2, D2 leads to D3, and the rule for D3 comes back to D2 while D2 is still
// being proved, so the message names decision 2 and not the decision the run began with. The
// outcome has to be the same with the depth option off and on. All three questions have answers in
// the script, so a question asked on the way does not disturb the run.
TEST_P(CircleThroughEstimatesTest, EndsWithTheCircularMessage) {
    install({std::nullopt, plainDecisions(3), yesNoQuestions(3),
             ruleTexts({"if d2 and q1a1 then d1", "if d3 and q2a1 then d2", "if d2 and q3a1 then d3"})});
    depthOptimization = GetParam();
    script.answers = {{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(consult(), RESULT_CIRCULAR);
    EXPECT_STREQ(errorText, "Circular error found while trying to prove decision 2!");
    EXPECT_EQ(failedRule, 0);
}

INSTANTIATE_TEST_SUITE_P(DepthOption, CircleThroughEstimatesTest, ::testing::Values(0, 1));

// D1 rests on the negation of D2, whose rule stands second. In both runs the entry for D2 must
// come before the one for D1, which shows that D2 was proved as a sub-goal and not in the order of
// the decision numbers.
TEST_F(ConsultationTest, NegatedDecisionIsProvedFirst) {
    install({std::nullopt, plainDecisions(2), yesNoQuestions(1),
             ruleTexts({"if not d2 then d1", "if q1a1 then d2"})});
    // The key is the answer given to Q1, the text is what the trail holds between its opening and
    // closing lines. A1 makes D2 true and "not d2" false; A2 does the reverse.
    const std::map<int16_t, std::string> entries{
        {1,
         "Q1: Q1?\r\nA1: Yes\r\n\r\nDecision 2 reached in rule 2:\r\nif q1a1 then d2\r\nD2: D2\r\n\r\n"
         "Decision 1 NOT reached:\r\nNOT(D1)\r\n\r\n"},
        {2,
         "Q1: Q1?\r\nA2: No\r\n\r\nDecision 2 NOT reached:\r\nNOT(D2)\r\n\r\n"
         "Decision 1 reached in rule 1:\r\nif not d2 then d1\r\nD1: D1\r\n\r\n"}};
    // The model is installed once and consulted twice. Comparing the whole trail in the second
    // round also requires that consult() drops the answers, values and entries of the first.
    for (const auto& [answer, expected] : entries) {
        script.answers = {{1, answer}};
        ASSERT_EQ(consult(), RESULT_OK);
        EXPECT_EQ(trail(), "***Starting model***\r\n\r\n" + expected +
                               "\r\n***Finished!***\r\nAll the rules have been evaluated");
    }
}

TEST_F(ConsultationTest, SecondRuleReachesAfterTheFirstFails) {
    install({std::nullopt, plainDecisions(1), yesNoQuestions(2),
             ruleTexts({"if q1a1 then d1", "if q2a1 then d1"})});
    script.answers = {{1, 2}, {2, 1}};
    ASSERT_EQ(consult(), RESULT_OK);
    // provedBy is an index from 0, so 1 stands for the rule that the trail calls rule 2.
    EXPECT_EQ(decisions[0].provedBy, 1);
    EXPECT_NE(trail().find("Decision 1 reached in rule 2:\r\nif q2a1 then d1\r\n"), std::string::npos);

    // A fresh script drops the first run's record along with its answers, while the installed
    // model stays.
    script = {};
    script.answers = {{1, 2}, {2, 2}};
    ASSERT_EQ(consult(), RESULT_OK);
    // A rule that fails leaves no entry of its own: both questions appear, then a single NOT
    // reached entry once no rule for D1 is left.
    EXPECT_EQ(
        trail(),
        "***Starting model***\r\n\r\nQ1: Q1?\r\nA2: No\r\n\r\nQ2: Q2?\r\nA2: No\r\n\r\n"
        "Decision 1 NOT reached:\r\nNOT(D1)\r\n\r\n\r\n***Finished!***\r\nAll the rules have been evaluated");
}

// Answer A2 makes q1a1 false and q1a2 true, so D1 fails and D2 is reached. Rule 3 then finds D2
// already true and Q1 already answered, and whichever operand it takes first, it has nothing to
// ask.
TEST_F(ConsultationTest, AnsweredQuestionIsNotAskedAgain) {
    install({std::nullopt, plainDecisions(3), yesNoQuestions(1),
             ruleTexts({"if q1a1 then d1", "if q1a2 then d2", "if d2 or q1a1 then d3"})});
    script.answers = {{1, 2}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_EQ(script.asked, (std::vector<int16_t>{1}));
    EXPECT_EQ(decisions[0].value, 0);
    EXPECT_EQ(decisions[1].value, 1);
    EXPECT_EQ(decisions[2].value, 1);
    // D2 was announced once, when it was reached on its own turn.
    EXPECT_EQ(script.announced, (std::vector<int16_t>{2, 3}));
}

// D1 needs D3, so D3 is proved and announced before it. D2 needs D3 as well but finds its value
// already set, which gives the order 3, 1, 2 with no second announcement.
TEST_F(ConsultationTest, SubGoalIsReportedOnce) {
    install({std::nullopt, plainDecisions(3), yesNoQuestions(1),
             ruleTexts({"if d3 then d1", "if d3 then d2", "if q1a1 then d3"})});
    script.answers = {{1, 1}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_EQ(script.announced, (std::vector<int16_t>{3, 1, 2}));
    // The first and the last match at the same position rule out a second entry for D3.
    EXPECT_EQ(trail().find("Decision 3 reached"), trail().rfind("Decision 3 reached"));
}

TEST_F(ConsultationTest, SecondAnswerIsNamedInTheEntry) {
    install({std::nullopt,
             plainDecisions(1),
             {{"Colour?", {"Red", "Green"}, ""}},
             ruleTexts({"if q1a2 then d1"})});
    script.answers = {{1, 2}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_NE(trail().find("Q1: Colour?\r\nA2: Green\r\n\r\nDecision 1 reached in rule 1:"),
              std::string::npos);
}

TEST_F(ConsultationTest, NullTextsAreShownEmpty) {
    install({std::nullopt, plainDecisions(1), yesNoQuestions(1), ruleTexts({"if q1a1 then d1"})});
    // The texts are taken away after the install, so counts and numbers stay as they were and the
    // labels Q1, A1 and D1 are still written, with nothing behind them.
    replaceText(decisions[0].text, nullptr);
    replaceText(questions[0].text, nullptr);
    replaceText(questions[0].answers[0], nullptr);
    script.answers = {{1, 1}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_NE(
        trail().find("Q1: \r\nA1: \r\n\r\nDecision 1 reached in rule 1:\r\nif q1a1 then d1\r\nD1: \r\n\r\n"),
        std::string::npos);
}

// How long decision texts appear: the prover's entries cut past 200
// characters, the settling pass's NOT reached entry shows the text whole.
struct TextCase {
    // Length of the whole decision text in characters; cut tells whether the prover's entries
    // shorten it.
    size_t length;
    bool cut;
};

class DecisionTextTest : public ConsultationTest, public ::testing::WithParamInterface<TextCase> {
protected:
    // The final y marks the end of the text: a text of 200 shows it after 199 x's, while one of
    // 201 loses just the y to the dots.
    std::string longText() const { return std::string(GetParam().length - 1, 'x') + "y"; }
    // A cut text keeps 200 characters and gains three dots, so at length 201 the shown form, with
    // 203 characters, is longer than the text itself.
    std::string shown() const { return GetParam().cut ? std::string(200, 'x') + "..." : longText(); }
};

// The search string runs from the line end before the label to the closing line, so a text shown
// too long or too short cannot match.
TEST_P(DecisionTextTest, ReachedEntry) {
    install({std::nullopt, {longText()}, yesNoQuestions(1), ruleTexts({"if q1a1 then d1"})});
    script.answers = {{1, 1}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_NE(trail().find("\r\nD1: " + shown() + "\r\n\r\n\r\n***Finished!***"), std::string::npos);
}

// Answer A2 makes the only rule for D1 fail, so this entry comes from the prover and follows the
// same cut as a reached one.
TEST_P(DecisionTextTest, NotReachedEntryOfTheProver) {
    install({std::nullopt, {longText()}, yesNoQuestions(1), ruleTexts({"if q1a1 then d1"})});
    script.answers = {{1, 2}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_NE(trail().find("Decision 1 NOT reached:\r\nNOT(" + shown() + ")\r\n\r\n"), std::string::npos);
}

// This test compares with longText() and not shown(), so the cut flag of the case plays no part
// and even 250 characters must appear in full.
TEST_P(DecisionTextTest, NotReachedEntryOfTheSettlingPassIsWhole) {
    install({std::nullopt,
             {"D1", longText()},
             yesNoQuestions(1),
             ruleTexts({"if q1a1 then d1", "if q1a2 then d2"})});
    // With this option on, answer A1 reaches D1 and at the same time makes q1a2 false, so D2 is
    // settled as not reached by the pass and not by the prover.
    depthOptimization = 1;
    script.answers = {{1, 1}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_NE(trail().find("Decision 2 NOT reached:\r\nNOT(" + longText() + ")\r\n\r\n"), std::string::npos);
}

// The longest text shown whole, the shortest one that is cut, and one well past the limit.
INSTANTIATE_TEST_SUITE_P(Lengths, DecisionTextTest,
                         ::testing::Values(TextCase{200, false}, TextCase{201, true}, TextCase{250, true}),
                         [](const ::testing::TestParamInfo<TextCase>& test) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence a form such as Length200.
                             return "Length" + std::to_string(test.param.length);
                         });

// Texts of tens of kilobytes each are far beyond any fixed scratch buffer.
TEST_F(ConsultationTest, HugeQuestionAndAnswerTextsReachTheTrailWhole) {
    // Each text alone still fits a signed 16-bit length, but the two together make an entry of
    // more than 65,000 characters. Different letters show where the question ends and the answer
    // begins.
    const std::string question(32667, 'q');
    const std::string answer(32667, 'a');
    install({std::nullopt, plainDecisions(1), {{question, {answer}, ""}}, ruleTexts({"if q1a1 then d1"})});
    script.answers = {{1, 1}};
    ASSERT_EQ(consult(), RESULT_OK);
    EXPECT_NE(trail().find("Q1: " + question + "\r\nA1: " + answer + "\r\n\r\nDecision 1"),
              std::string::npos);
}

}  // namespace
}  // namespace infero::testing

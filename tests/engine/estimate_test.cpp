// Estimates of single operands, between validation and the first question.
#include <gtest/gtest.h>

#include "engine/consultation.h"
#include "engine/estimate.h"
#include "engine/validate.h"
#include "kb/blocks.h"
#include "kb/model.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

// Checks what estimateCost() reports for a rule's condition, without running a consultation. A
// test loads and validates a model through prepare(), sets answers, decision states or options
// directly in the globals, and reads the cost again. Since validation can leave a rule stack
// allocated, the fixture releases it before the base class cleans up.
class EstimateTest : public ConsultationTest {
protected:
    void prepare(int decisionCount, const std::vector<std::string>& texts) {
        install({std::nullopt, plainDecisions(decisionCount), yesNoQuestions(3), ruleTexts(texts)});
        ASSERT_EQ(validateModel(), RESULT_OK) << errorText;
    }

    void TearDown() override {
        if (ruleStack != nullptr) freeBlock(ruleStack);
        ruleStack = nullptr;
        ConsultationTest::TearDown();
    }

    int16_t ruleCost(int r) {
        // Starting at -1 keeps an estimate that was never written from passing as a cost of 0.
        int16_t cost = -1;
        // The range given to estimateCost() includes its last index, hence the length minus one.
        const auto last = static_cast<int16_t>(rules[r].codeLength - 1);
        EXPECT_EQ(estimateCost(0, last, static_cast<int16_t>(r), cost), RESULT_OK) << errorText;
        return cost;
    }
};

TEST_F(EstimateTest, QuestionCostsOneUntilAnsweredWhateverTheAnswer) {
    prepare(1, {"if q1a2 then d1"});
    EXPECT_EQ(ruleCost(0), 1);
    questions[0].answer = 1;
    EXPECT_EQ(ruleCost(0), 0);
}

TEST_F(EstimateTest, NotCostsWhatItsOperandCosts) {
    prepare(1, {"if not (q1a1 and q2a1) then d1"});
    EXPECT_EQ(ruleCost(0), 2);
    // Answer 2 makes q1a1 false, which settles the AND although Q2 is still open, so the cost
    // drops from 2 to 0.
    questions[0].answer = 2;
    // The AND is decided by the answered operand once Short Circuit evaluates it.
    EXPECT_EQ(ruleCost(0), 0);
}

TEST_F(EstimateTest, DecisionCostsOneWhileProvedAndNothingOnceSettled) {
    prepare(2, {"if d2 then d1", "if q1a1 then d2"});
    EXPECT_EQ(ruleCost(0), 1);
    decisions[1].proving = 1;
    EXPECT_EQ(ruleCost(0), 1);
    decisions[1].proving = 0;
    for (int16_t value : {int16_t{0}, int16_t{1}}) {
        decisions[1].value = value;
        EXPECT_EQ(ruleCost(0), 0) << value;
    }
    EXPECT_EQ(decisions[1].costing, 0);
}

TEST_F(EstimateTest, DecisionDepthCountsEveryQuestionOfTheFirstOpenRule) {
    prepare(2, {"if d2 then d1", "if q1a1 and q2a1 and q3a1 then d2"});
    EXPECT_EQ(ruleCost(0), 1);
    depthOptimization = 1;
    EXPECT_EQ(ruleCost(0), 3);
}

// With Short Circuit on, an operand that needs no question is evaluated while
// estimating: here that proves and announces D2. Off, the estimate is a plain sum.
TEST_F(EstimateTest, ShortCircuitEvaluatesWhileEstimating) {
    struct Case {
        int16_t shortCircuit;
        int16_t cost;
        int16_t d2Value;
    };
    for (const Case c : {Case{1, 0, 1}, Case{0, 1, -1}}) {
        prepare(2, {"if d2 or q2a1 then d1", "if q1a1 then d2"});
        questions[0].answer = 1;
        shortCircuit = c.shortCircuit;
        // Clears the announcements of the previous pass, so the count below belongs to this one.
        script = {};
        EXPECT_EQ(ruleCost(0), c.cost);
        EXPECT_EQ(decisions[1].value, c.d2Value);
        EXPECT_EQ(script.announced.size(), c.shortCircuit == 1 ? 1u : 0u);
        EXPECT_TRUE(script.asked.empty());
        // The next prepare() validates again, so this pass must release its stack first; the null
        // also stops TearDown() from freeing it twice.
        freeBlock(ruleStack);
        ruleStack = nullptr;
    }
}

}  // namespace
}  // namespace infero::testing

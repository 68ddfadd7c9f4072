/*
 * Checks the text that answers "why": the question's own explanation, then one paragraph for each
 * rule on the rule stack, innermost first. Tests that need a chain point the global ruleStack at
 * the fixture's array instead of running a consultation, so their expected strings follow from the
 * indexes they store there.
 */
#include "engine/explanation.h"

#include <gtest/gtest.h>

#include "engine/consultation.h"
#include "kb/blocks.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::installTestModel;
using testing::ModelSpec;

class ExplanationTest : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ModelSpec spec;
        spec.decisions = {"Flu", "Fever"};
        spec.questions = {{"Temperature above 38?", {"Yes", "No"}, "Fever is the first sign."}};
        for (int r = 1; r <= 5; ++r)
            spec.rules.push_back({"IF q1a1 THEN D1", "why of rule " + std::to_string(r)});
        installTestModel(spec);
        // The array counts from 0 and the texts from 1: rules[2] is Rule 3, rules[4] is Rule 5.
        rules[2].thenDecision = 1;
        rules[4].thenDecision = 2;
    }
    void TearDown() override {
        // The globals may still point into this fixture's array, which dies with the test; a top
        // of -1 is an empty chain.
        ruleStack = nullptr;
        ruleStackTop = -1;
        ModelTest::TearDown();
    }
    int16_t stack[10] = {};
};

TEST_F(ExplanationTest, QuestionWhyThenEveryRuleFromInnermostOut) {
    // Rule 5 (for D2) is being evaluated inside Rule 3 (for D1).
    stack[0] = 2;
    stack[1] = 4;
    ruleStack = stack;
    ruleStackTop = 1;
    EXPECT_EQ(questionExplanation(0),
              "Fever is the first sign.\r\n\r\n"
              "Trying to validate Decision 2 using Rule 5:\r\n\r\nwhy of rule 5\r\n\r\n"
              "Trying to validate Decision 1 using Rule 3:\r\n\r\nwhy of rule 3\r\n\r\n");
}

TEST_F(ExplanationTest, MissingWhyTextsCountAsEmpty) {
    freeBlock(questions[0].why);
    questions[0].why = nullptr;
    freeBlock(rules[2].why);
    rules[2].why = nullptr;
    stack[0] = 2;
    ruleStack = stack;
    ruleStackTop = 0;
    // Empty texts keep their separators, so line ends are all that remains of them.
    EXPECT_EQ(questionExplanation(0), "\r\n\r\nTrying to validate Decision 1 using Rule 3:\r\n\r\n\r\n\r\n");
    EXPECT_EQ(decisionExplanation(2), "");
    EXPECT_EQ(decisionExplanation(4), "why of rule 5");
}

TEST_F(ExplanationTest, NoChainOutsideAConsultation) {
    EXPECT_EQ(questionExplanation(0), "Fever is the first sign.\r\n\r\n");
}

}  // namespace
}  // namespace infero

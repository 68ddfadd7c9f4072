// Models deep enough to exhaust a thread's stack end with a clear message,
// and run to their report on a stack of their own.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

#include "engine/consultation.h"
#include "engine/largestack.h"
#include "engine/stackguard.h"
#include "kb/model.h"
#include "scripted_exchanges.h"
#include "support/address_space.h"
#include "support/sanitizer.h"

namespace infero::testing {
namespace {

constexpr int kLongestChain = 32767;
constexpr size_t kLargeStack = size_t{1} << 30;

// Rule n concludes Dn from D(n+1); the last decision comes from Q1.
ModelSpec decisionChain(int length) {
    ModelSpec spec{std::nullopt, plainDecisions(length), yesNoQuestions(1), {}};
    for (int n = 1; n < length; ++n)
        spec.rules.push_back({"if d" + std::to_string(n + 1) + " then d" + std::to_string(n), ""});
    spec.rules.push_back({"if q1a1 then d" + std::to_string(length), ""});
    return spec;
}

class DeepModelTest : public ConsultationTest {
protected:
    void expectEveryDecisionReached() {
        for (int d = 0; d < decisionCount; ++d) ASSERT_EQ(decisions[d].value, 1) << "D" << d + 1;
    }
};

TEST_F(DeepModelTest, LongestChainOnTheMainThreadEndsWithAMessage) {
    install(decisionChain(kLongestChain));
    script.answers = {{1, 1}};
    const int16_t result = consult();
    if (result == RESULT_STACK_FULL) {
        EXPECT_STREQ(errorText, "Max number of rules in check exceeded");
        EXPECT_TRUE(script.asked.empty());
    } else {
        EXPECT_EQ(result, RESULT_OK);
        expectEveryDecisionReached();
    }
    EXPECT_TRUE(trail().ends_with(std::string("\r\n***Finished!***\r\n") + errorText));
}

TEST_F(DeepModelTest, LongestChainOnALargeStackRunsToItsReport) {
    install(decisionChain(kLongestChain));
    script.answers = {{1, 1}};
    int16_t result = -1;
    EXPECT_TRUE(runOnLargeStack([&] { result = consult(); }, kLargeStack));
    EXPECT_EQ(result, RESULT_OK);
    EXPECT_STREQ(errorText, "All the rules have been evaluated");
    expectEveryDecisionReached();
    EXPECT_EQ(script.asked, (std::vector<int16_t>{1}));
    EXPECT_EQ(script.whyChains.at(0).size(), static_cast<size_t>(kLongestChain));
}

// The guard measures the stack really used, so a small budget stops a chain
// that any thread's stack would hold.
TEST_F(DeepModelTest, ChainPastTheBudgetEndsWithTheMessage) {
    install(decisionChain(3000));
    script.answers = {{1, 1}};
    setEngineStackBudget(64 * 1024);
    const int16_t result = consult();
    setEngineStackBudget(0);
    EXPECT_EQ(result, RESULT_STACK_FULL);
    EXPECT_STREQ(errorText, "Max number of rules in check exceeded");
    EXPECT_EQ(failedRule, 0);
    EXPECT_TRUE(script.asked.empty());
    EXPECT_EQ(trail(),
              "***Starting model***\r\n\r\n\r\n***Finished!***\r\nMax number of rules in check exceeded");
    EXPECT_EQ(ruleStack, nullptr);
}

TEST(StackBudgetTest, DefaultLeavesRoomOnTheMainThread) {
    setEngineStackBudget(0);
    const size_t budget = engineStackBudget();
    EXPECT_LE(budget, size_t{6} << 20);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY) {
        EXPECT_LT(budget, limit.rlim_cur);
    }
}

TEST(StackBudgetTest, LargeStackBudgetHoldsForItsRunOnly) {
    setEngineStackBudget(0);
    const size_t before = engineStackBudget();
    size_t during = 0;
    EXPECT_TRUE(runOnLargeStack([&] { during = engineStackBudget(); }, size_t{64} << 20));
    EXPECT_GT(during, before);
    EXPECT_LT(during, size_t{64} << 20);
    EXPECT_EQ(engineStackBudget(), before);
}

constexpr size_t kMiB = size_t{1} << 20;

// The main thread's stack grows into the address space that is left, which
// the rest of the consultation needs too.
TEST(StackBudgetTest, AddressSpaceLimitBoundsTheDefault) {
    if (kAddressSanitized) GTEST_SKIP() << "no address-space limit under the sanitizer";
    setEngineStackBudget(0);
    EXPECT_EXIT(
        {
            limitAddressSpaceAbove(8 * kMiB);
            std::_Exit(engineStackBudget() <= 4 * kMiB ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StackBudgetTest, SmallerStackIsTakenWhereTheLargeOneCannotBeHad) {
    if (kAddressSanitized) GTEST_SKIP() << "no address-space limit under the sanitizer";
    EXPECT_EXIT(
        {
            limitAddressSpaceAbove(256 * kMiB);
            size_t during = 0;
            const bool onThread = runOnLargeStack([&] { during = engineStackBudget(); }, kLargeStack);
            std::_Exit(onThread && during > 6 * kMiB && during < 256 * kMiB ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct NestingCase {
    const char* name;
    std::string condition;
    std::map<int16_t, int16_t> answers;
    int16_t depthOptimization;
    int16_t reached;
};

void PrintTo(const NestingCase& c, std::ostream* out) {
    *out << c.name;
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class DeepConditionTest : public ConsultationTest, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(DeepConditionTest, RunsToItsReport) {
    const NestingCase& c = GetParam();
    install(
        {std::nullopt, plainDecisions(1), yesNoQuestions(2), ruleTexts({"if " + c.condition + " then d1"})});
    ASSERT_GE(rules[0].codeLength, 999);
    depthOptimization = c.depthOptimization;
    script.answers = c.answers;
    EXPECT_EQ(consult(), RESULT_OK) << errorText;
    EXPECT_EQ(decisions[0].value, c.reached);
}

// The right-nested chains are q<a> or (q<a> or (... or q<b>)). A chain whose
// early operands are false is walked to its end by the evaluation; with
// Decision Depth on, re-estimating such a chain once every operand is
// answered takes time exponential in its length, so that setting gets a
// chain that its first operand decides, whose estimates still recurse to the end.
INSTANTIATE_TEST_SUITE_P(
    Nesting, DeepConditionTest,
    ::testing::Values(
        NestingCase{"NotsAnsweredNo", repeated("not ", 999) + "q1a1", {{1, 2}}, 0, 1},
        NestingCase{"NotsAnsweredNoWithDepth", repeated("not ", 999) + "q1a1", {{1, 2}}, 1, 1},
        NestingCase{"OrsWalkedToTheLast", repeated("q2a1 or ", 499) + "q1a1", {{1, 1}, {2, 2}}, 0, 1},
        NestingCase{"OrsDecidedFirstWithDepth", repeated("q1a1 or ", 499) + "q2a1", {{1, 1}}, 1, 1}),
    [](const ::testing::TestParamInfo<NestingCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace infero::testing

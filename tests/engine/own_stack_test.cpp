// A consultation on a stack of its own on the calling thread: deep models run
// to their report there, the stack budget holds for that run only, and a
// memory limit gives a smaller stack rather than none.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/consultation.h"
#include "engine/ownstack.h"
#include "engine/stackguard.h"
#include "kb/model.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kConsultationStack = size_t{1} << 30;

class OwnStackTest : public ConsultationTest {};

TEST_F(OwnStackTest, LongestChainRunsToItsReportOnTheCallingThread) {
    constexpr int kLongestChain = 32767;
    ModelSpec chain{std::nullopt, plainDecisions(kLongestChain), yesNoQuestions(1), {}};
    for (int n = 1; n < kLongestChain; ++n)
        chain.rules.push_back({"if d" + std::to_string(n + 1) + " then d" + std::to_string(n), ""});
    chain.rules.push_back({"if q1a1 then d" + std::to_string(kLongestChain), ""});
    install(chain);
    script.answers = {{1, 1}};

    setEngineStackBudget(0);
    const size_t budgetBefore = engineStackBudget();
    int16_t result = -1;
    std::thread::id consultedOn;
    EXPECT_TRUE(runOnOwnStack(
        [&] {
            consultedOn = std::this_thread::get_id();
            result = consult();
        },
        kConsultationStack));
    EXPECT_EQ(consultedOn, std::this_thread::get_id());
    EXPECT_EQ(result, RESULT_OK);
    EXPECT_STREQ(errorText, "All the rules have been evaluated");
    EXPECT_EQ(decisions[0].value, 1);
    EXPECT_EQ(decisions[kLongestChain - 1].value, 1);
    EXPECT_EQ(script.whyChains.at(0).size(), static_cast<size_t>(kLongestChain));
    EXPECT_EQ(engineStackBudget(), budgetBefore);
}

TEST(OwnStackRunTest, TheBudgetFollowsTheStackAndAnExceptionComesBack) {
    setEngineStackBudget(0);
    const size_t before = engineStackBudget();
    size_t during = 0;
    EXPECT_TRUE(runOnOwnStack([&] { during = engineStackBudget(); }, 64 * kMiB));
    EXPECT_GT(during, before);
    EXPECT_LT(during, 64 * kMiB);
    EXPECT_EQ(engineStackBudget(), before);

    EXPECT_THROW(runOnOwnStack([] { throw std::runtime_error("from the own stack"); }, 64 * kMiB),
                 std::runtime_error);
    EXPECT_EQ(engineStackBudget(), before);
    // No budget was chosen before the runs, so none is chosen after them: the
    // default is still worked out afresh from the limits of the moment.
    EXPECT_EQ(setEngineStackBudget(0), 0u);
}

#if !defined(__SANITIZE_ADDRESS__)
// An address-space limit below the asked size gives the largest stack that fits.
TEST(OwnStackRunTest, AMemoryLimitGivesASmallerStack) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // Room for what the process holds now and a few hundred MiB more.
        limit.rlim_cur = 2048 * kMiB;
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        size_t during = 0;
        const bool switched = runOnOwnStack([&] { during = engineStackBudget(); }, size_t{8} << 30);
        _exit(switched && during >= 16 * kMiB && during < 2048 * kMiB ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace infero::testing

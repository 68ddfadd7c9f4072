// infero-cli under an address-space limit (ulimit -v) on the longest chain of
// decisions: it runs to its report, or ends with a message, never by a signal.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"
#include "support/sanitizer.h"

namespace infero::testing {
namespace {

constexpr int kLongestChain = 32767;
constexpr rlim_t kMiB = 1024 * 1024;

// D1 comes from D2, D2 from D3, ..., the last decision from Q1 answered Yes.
ModelSpec chainModel() {
    ModelSpec model;
    model.questions.push_back({"Start?", {"Yes", "No"}, ""});
    for (int d = 1; d <= kLongestChain; ++d) {
        model.decisions.push_back("D" + std::to_string(d));
        const std::string condition = d < kLongestChain ? "d" + std::to_string(d + 1) : "q1a1";
        model.rules.push_back({"IF " + condition + " THEN D" + std::to_string(d), ""});
    }
    return model;
}

class MemoryLimitTest : public CliTest {
protected:
    void SetUp() override {
        if (kAddressSanitized)
            GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
        CliTest::SetUp();
        chain = modelFile(chainModel());
    }

    static void expectOutOfMemoryExit(const CliRun& run) {
        EXPECT_TRUE(run.err.starts_with("Out of memory!\nAllocCount=") ||
                    run.err.starts_with("Attempted to allocate a block of size "))
            << run.err;
    }

    // The ways a run may end under a limit: its report, the message for a
    // chain too long for the stack there is, a model refused as too large to
    // hold, or the out-of-memory exit.
    static void expectAnEndInWords(const CliRun& run, const std::string& report) {
        switch (run.status) {
            case 0:
                EXPECT_EQ(run.err, report);
                break;
            case 17:
                EXPECT_EQ(run.err, "Report: Max number of rules in check exceeded\n");
                break;
            case 65:
                EXPECT_EQ(run.err, "infero-cli: There is not enough memory to hold this model!\n");
                break;
            case 3:
                expectOutOfMemoryExit(run);
                break;
            default:
                ADD_FAILURE() << "ended with status " << run.status << ": " << run.err;
        }
    }

    std::string chain;
};

TEST_F(MemoryLimitTest, ConsultationEndsInWordsUnderEveryLimit) {
    for (rlim_t limit = 20 * kMiB; limit <= 60 * kMiB; limit += 2 * kMiB) {
        SCOPED_TRACE(std::to_string(limit / kMiB) + " MiB");
        expectAnEndInWords(runCli({"consult", chain, "--answers", "1:1"}, "", nullptr, limit),
                           "Report: All the rules have been evaluated\n");
    }
}

TEST_F(MemoryLimitTest, CompileEndsInWordsUnderEveryLimit) {
    for (rlim_t limit = 16 * kMiB; limit <= 40 * kMiB; limit += 2 * kMiB) {
        SCOPED_TRACE(std::to_string(limit / kMiB) + " MiB");
        expectAnEndInWords(runCli({"compile", chain}, "", nullptr, limit), "");
    }
}

// Where the 1 GiB stack cannot be had, a smaller one still holds the chain.
TEST_F(MemoryLimitTest, LongestChainRunsToItsReportWithoutItsLargeStack) {
    const CliRun run = runCli({"consult", chain, "--answers", "1:1"}, "", nullptr, 200 * kMiB);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Report: All the rules have been evaluated\n");
}

}  // namespace
}  // namespace infero::testing

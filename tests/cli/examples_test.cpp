// The example models shipped in examples/: each is clean to the lint, builds
// an .rkb file that gives the same text back, and passes its suite.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

class ExamplesCliTest : public CliTest {};

TEST_F(ExamplesCliTest, EachExampleIsCleanBuildsAndPassesItsSuite) {
    for (const char* name : {"car", "birds", "wine"}) {
        SCOPED_TRACE(name);
        const std::string text = std::string(INFERO_EXAMPLES) + "/" + name + ".txt";
        const CliRun lint = runCli({"lint", text});
        EXPECT_EQ(lint.status, 0);
        EXPECT_EQ(lint.out, "");

        const std::string rkb = (folder / (std::string(name) + ".rkb")).string();
        ASSERT_EQ(runCli({"from-text", text, rkb}).status, 0);
        const CliRun back = runCli({"to-text", rkb});
        writeFileBytes(folder / "back.txt", back.out);
        const std::string again = (folder / "again.rkb").string();
        ASSERT_EQ(runCli({"from-text", (folder / "back.txt").string(), again}).status, 0);
        EXPECT_EQ(readFileBytes(again), readFileBytes(rkb));

        const CliRun suite = runCli({"test", std::string(INFERO_EXAMPLES) + "/" + name + ".suite"});
        EXPECT_EQ(suite.status, 0) << suite.out << suite.err;
        EXPECT_NE(suite.out.find("all pass"), std::string::npos);
    }
}

}  // namespace
}  // namespace infero::testing

/*
 * Runs the command line program through runCli and checks exit status, standard output and
 * standard error for calls that end before a model is read. Status 0 stands for success, 2 for a
 * wrong call, 65 for a file that could not be opened and 74 for output that could not be written.
 * Complaints are expected on standard error, and help and version on standard output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_run.h"

namespace infero::testing {
namespace {

TEST(UsageTest, HelpGoesToStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        const CliRun run = runCli({help});
        EXPECT_EQ(run.status, 0);
        // rfind from position 0 can match only at the very start, so the text has to begin with
        // the usage line; find would accept it anywhere.
        EXPECT_EQ(run.out.rfind("Usage: infero-cli", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("consult FILE [OPTIONS]"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

TEST(UsageTest, VersionNamesTheProgramAndItsVersion) {
    const CliRun run = runCli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "infero-cli " INFERO_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// problem is just the middle of the expected message; the loop adds the program's name before it
// and the hint after it.
struct WrongCall {
    std::vector<std::string> arguments;
    const char* problem;
};

TEST(UsageTest, WrongCallsSayWhatIsWrongAndExitWithTwo) {
    // Options appear both as two words and joined by "=". In "1:1,0:1" the first pair is well
    // formed, so the message has to quote the second alone, '0:1'.
    const std::vector<WrongCall> calls = {
        {{}, "no command given"},
        {{"frobnicate", "m.rkb"}, "unknown command 'frobnicate'"},
        {{"list"}, "list takes one model file"},
        {{"compile", "a.rkb", "b.rkb"}, "compile takes one model file"},
        {{"export", "m.rkb"}, "export takes a model file and an output file"},
        {{"list", "--verbose", "m.rkb"}, "unknown option --verbose"},
        {{"list", "m.rkb", "--trail", "-"}, "the consult options are for consult only"},
        {{"consult", "m.rkb", "--answers"}, "option --answers needs a value"},
        {{"consult", "m.rkb", "--answers", "1-2"},
         "--answers takes Q:A[,Q:A...] with question numbers from 1, not '1-2'"},
        {{"consult", "m.rkb", "--answers=1:1,0:1"},
         "--answers takes Q:A[,Q:A...] with question numbers from 1, not '0:1'"},
        {{"consult", "m.rkb", "--answers", "1:x"},
         "--answers takes Q:A[,Q:A...] with question numbers from 1, not '1:x'"},
        {{"consult", "m.rkb", "--stop-at", "0"}, "--stop-at takes a decision count from 1, not '0'"},
        {{"consult", "m.rkb", "--depth", "yes"}, "option --depth takes on or off, not 'yes'"},
        {{"consult", "m.rkb", "--short-circuit=maybe"},
         "option --short-circuit takes on or off, not 'maybe'"},
        {{"consult", "m.rkb", "--trail="}, "--trail needs a file name or -"},
        {{"--raw=yes", "list", "m.rkb"}, "option --raw takes no value"},
    };
    for (const WrongCall& call : calls) {
        const CliRun run = runCli(call.arguments);
        EXPECT_EQ(run.status, 2) << call.problem;
        // The whole text is compared, so a second complaint or a missing hint fails the row.
        EXPECT_EQ(run.err, std::string("infero-cli: ") + call.problem +
                               "\nTry 'infero-cli --help' for more information.\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(UsageTest, AfterTwoDashesAWordIsAFileName) {
    // Status 65 instead of 2 shows that --raw passed the argument check as a file name and failed
    // only on opening. No file of that name may exist in the working directory.
    const CliRun run = runCli({"list", "--", "--raw"});
    EXPECT_EQ(run.status, 65);
    EXPECT_EQ(run.err, "infero-cli: Could not open file!\n");
}

TEST(UsageTest, OutputThatDoesNotArriveIsAFailure) {
    // On Linux, writing to this device fails as if the disk were full.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const CliRun run = runCli({"--help"}, "", "/dev/full");
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.err, "infero-cli: Couldn't write to standard output\n");
}

}  // namespace
}  // namespace infero::testing

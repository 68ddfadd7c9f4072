/*
 * Covers the text form of a model: converting to it and back, using it in place of an .rkb file,
 * and reporting mistakes in it by file and line.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

class TextCliTest : public CliTest {};

TEST_F(TextCliTest, FromTextOfToTextGivesTheSameFileBytes) {
    ModelSpec model = umbrellaModel();
    // These texts hold what a form made of lines could lose: stored CR LF pairs, a lone CR, blank
    // lines, a trailing tab, an at sign that begins no name, an empty reason and bytes outside
    // ASCII, 0x81 among them.
    model.context = "Weather\r\nfor caf\xE9s \x81\t";
    model.questions[0].why = "";
    model.rules.push_back({"IF d1 @ home\rTHEN d2", "two\r\n\r\nlines\r\n"});
    const std::string rkb = modelFile(model);
    const CliRun text = runCli({"to-text", rkb});
    ASSERT_EQ(text.status, 0) << text.err;
    writeFileBytes(folder / "model.txt", text.out);
    const CliRun built =
        runCli({"from-text", (folder / "model.txt").string(), (folder / "again.rkb").string()});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(readFileBytes(folder / "again.rkb"), readFileBytes(rkb));
}

TEST_F(TextCliTest, TextModelsWorkWhereverAModelFileDoes) {
    writeFileBytes(folder / "umbrella.txt",
                   "context: Weather\n"
                   "decision @umbrella: Take an umbrella\n"
                   "decision @rain: Rain is likely\n"
                   "question @overcast: Is the sky overcast?\n  answer @yes: Yes\n  answer @no: No\n"
                   "rule: if @rain and @overcast=yes then @umbrella\n"
                   "rule: if @overcast=yes then @rain\n");
    const std::string text = (folder / "umbrella.txt").string();
    // Names turn into numbers by order of appearance: @rain is the second decision, hence (0,0,2),
    // and @overcast=yes is the first answer of question 1, hence (1,1,0).
    EXPECT_EQ(runCli({"compile", text}).out,
              "Rule 1: code 10 11 0; literals (0,0,2) (1,1,0); then 1\nRule 2: code 10; literals (1,1,0); "
              "then 2\n");
    EXPECT_EQ(runCli({"consult", text, "--answers", "1:1", "--trail", "-"}).status, 0);
}

TEST_F(TextCliTest, MistakesInTheTextAreReportedAsFileAndLine) {
    writeFileBytes(folder / "bad.txt", "decision 1: a\n\nrule 1: IF @nothing THEN d1\n");
    const std::string bad = (folder / "bad.txt").string();
    const std::string out = (folder / "out.rkb").string();
    CliRun run = runCli({"from-text", bad, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, bad + ":3: no decision or question is named @nothing\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // For from-text the mistake is a failed conversion, status 1; for list it is an unreadable
    // model, status 65 with the program's name in front.
    run = runCli({"list", bad});
    EXPECT_EQ(run.status, 65);
    EXPECT_EQ(run.err, "infero-cli: " + bad + ":3: no decision or question is named @nothing\n");
}

}  // namespace
}  // namespace infero::testing

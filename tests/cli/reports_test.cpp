/*
 * Checks the commands that report on a model without consulting it: list, export, compile and
 * check. Each test writes a model file, runs the command and compares output, error text and exit
 * status. Two rules run through the tests: text for the screen is converted from Windows-1252 to
 * UTF-8 unless --raw is given, while export writes the stored bytes either way. A model that
 * cannot be read exits with 65, a command that fails later with 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

// Bytes 0x80 to 0x9F as Windows-1252 has them, the five it leaves undefined
// included, and as UTF-8.
const std::string kHighBytes = [] {
    std::string bytes;
    for (int b = 0x80; b <= 0x9F; ++b) bytes += static_cast<char>(b);
    return bytes + "\xA0\xE9\xFF";
}();
// Byte 0x80 becomes the three bytes of the euro sign. An undefined byte keeps its number as a code
// point: 0x81 becomes U+0081, written C2 81.
const std::string kHighBytesInUtf8 =
    "\xe2\x82\xac\xc2\x81\xe2\x80\x9a\xc6\x92\xe2\x80\x9e\xe2\x80\xa6\xe2\x80\xa0\xe2\x80\xa1\xcb\x86\xe2\x80"
    "\xb0\xc5\xa0\xe2\x80\xb9\xc5\x92\xc2\x8d\xc5\xbd\xc2\x8f\xc2\x90\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c\xe2"
    "\x80\x9d\xe2\x80\xa2\xe2\x80\x93\xe2\x80\x94\xcb\x9c\xe2\x84\xa2\xc5\xa1\xe2\x80\xba\xc5\x93\xc2\x9d\xc5"
    "\xbe\xc5\xb8"
    "\xc2\xa0\xc3\xa9\xc3\xbf";

class ReportsCliTest : public CliTest {};

TEST_F(ReportsCliTest, ListWritesTheListingWithItsStoredLineEnds) {
    const CliRun run = runCli({"list", modelFile(umbrellaModel())});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(
        run.out,
        "Context 'Weather'\r\n\r\n"
        "D1: 'Take an umbrella'\r\nD2: 'Rain is likely'\r\n\r\n\r\n"
        "Q1: 'Is the sky overcast?'\r\n    Why 'Clouds bring rain'\r\n\r\nA 1 'Yes'\r\n  2 'No'\r\n\r\n"
        "Q2: 'Does the forecast say rain?'\r\n    Why 'Forecasts know'\r\n\r\nA 1 'Yes'\r\n  2 'No'\r\n\r\n"
        "Q3: 'Will you be outdoors?'\r\n    Why 'Indoors stays dry'\r\n\r\nA 1 'Yes'\r\n  2 'No'\r\n\r\n"
        "Rule1\r\nWhy 'Rain outdoors wets you'\r\n      if d2 and q3a1 then d1\r\n\r\n"
        "Rule2\r\nWhy 'Clouds and a forecast agree'\r\n      if q1a1 and q2a1 then d2\r\n\r\n");
}

// A model file has no missing texts: its context reads back as an empty one.
TEST_F(ReportsCliTest, ListConvertsToUtf8UnlessRaw) {
    // The braces hold context, decisions, questions and rules, in that order, so the high bytes
    // are the text of decision 1.
    const std::string model = modelFile({{}, {kHighBytes}, {}, {}});
    EXPECT_EQ(runCli({"list", model}).out, "Context ''\r\n\r\nD1: '" + kHighBytesInUtf8 + "'\r\n\r\n\r\n");
    EXPECT_EQ(runCli({"--raw", "list", model}).out, "Context ''\r\n\r\nD1: '" + kHighBytes + "'\r\n\r\n\r\n");
    // The flag works on either side of the command.
    EXPECT_EQ(runCli({"list", model, "--raw"}).out, "Context ''\r\n\r\nD1: '" + kHighBytes + "'\r\n\r\n\r\n");
}

TEST_F(ReportsCliTest, ListTooBigFailsWithTheListingsMessage) {
    // Each text still fits its 16-bit length, so the file itself can be read and it is the listing
    // that fails. Nothing of it is printed, not even the part that would have fitted.
    const CliRun run =
        runCli({"list", modelFile({{}, {std::string(30000, 'x'), std::string(30000, 'y'), "next"}, {}, {}})});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "infero-cli: Buffer too small\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(ReportsCliTest, UnreadableModelFilesExitWith65AndTheReadersMessage) {
    // The first four bytes match the real signature, so a reader that compared no more than those
    // would take this file for a model.
    writeFileBytes(folder / "not-a-model.rkb", "DXAQSOMETHINGELSE");
    for (const char* command : {"compile", "check", "list", "consult"}) {
        EXPECT_EQ(runCli({command, (folder / "missing.rkb").string()}).err,
                  "infero-cli: Could not open file!\n");
        const CliRun run = runCli({command, (folder / "not-a-model.rkb").string()});
        EXPECT_EQ(run.status, 65);
        EXPECT_EQ(run.err, "infero-cli: This is not a infero file!\n");
    }
    EXPECT_EQ(runCli({"export", (folder / "missing.rkb").string(), (folder / "out.txt").string()}).status,
              65);
    // The failed read must not leave an empty output file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
}

TEST_F(ReportsCliTest, ExportKeepsTheStoredBytes) {
    const std::filesystem::path out = folder / "out.txt";
    for (const char* raw : {"", "--raw"}) {
        std::vector<std::string> arguments = {"export", modelFile({{}, {kHighBytes + "\r\nline"}, {}, {}}),
                                              out.string()};
        // The empty string stands for a run without the flag and is not passed on as an argument.
        if (*raw != '\0') arguments.push_back(raw);
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out + run.err, "");
        // A line feed is written as CR LF whatever stands before it, so the stored \r\n comes out
        // as \r\r\n.
        EXPECT_EQ(readFileBytes(out), "<!CONTEXT>\r\n\r\n<!/CONTEXT>\r\n<!DECISIONS1>\r\n<!DEC>\r\n" +
                                          kHighBytes + "\r\r\nline\r\n<!/DEC>\r\n<!/DECISIONS>\r\n\r\n");
    }
}

TEST_F(ReportsCliTest, ExportThatCannotWriteFailsWithTheExportsMessage) {
    // The test makes no directory called no, so the output file cannot be opened.
    const CliRun run = runCli({"export", modelFile(umbrellaModel()), (folder / "no" / "out.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "infero-cli: Couldn't write to file!\n");
}

// The code is in postfix order. Numbers from 10 up pick a literal, 10 being the first; 0, 1 and 2
// stand where the rules have and, or and not. A literal is (question, answer, decision) with zeros
// for the unused part: q2a1 is (2,1,0) and d3 is (0,0,3). Rules 3 and 4 compile although the model
// has no questions and just two decisions, so numbers are not checked against the model here. A
// bad rule does not stop the listing; its error goes to standard output and makes the exit status
// 1.
TEST_F(ReportsCliTest, CompileShowsEveryRulesCodeOrError) {
    const std::string model = modelFile({{},
                                         {"a", "b"},
                                         {},
                                         {{"IF D1 THEN D2", ""},
                                          {"if d1 or then d2", ""},
                                          {"if q1a1 and q2a1 or q3a1 then d2", ""},
                                          {"if not (d1 and d2) or d3 then d4", ""},
                                          {"d1 gives d2", ""}}});
    const CliRun run = runCli({"compile", model});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Rule 1: code 10; literals (0,0,1); then 2\n"
              "Rule 2: error: Or operator not given two operands.\n"
              "Rule 3: code 10 11 0 12 1; literals (1,1,0) (2,1,0) (3,1,0); then 2\n"
              "Rule 4: code 10 11 0 2 12 1; literals (0,0,1) (0,0,2) (0,0,3); then 4\n"
              "Rule 5: error: IF missing\n");
}

TEST_F(ReportsCliTest, CompileOfGoodRulesExitsWithZero) {
    const CliRun run = runCli({"compile", modelFile(umbrellaModel())});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "Rule 1: code 10 11 0; literals (0,0,2) (3,1,0); then 1\n"
              "Rule 2: code 10 11 0; literals (1,1,0) (2,1,0); then 2\n");
}

TEST_F(ReportsCliTest, CheckNamesOnlyTheRulesThatFail) {
    // Rule 1 compiles, so it shows up in the total of 3 but has no line of its own.
    const std::string model = modelFile(
        {{}, {"a", "b"}, {}, {{"IF D1 THEN D2", ""}, {"if d1 or then d2", ""}, {"d1 gives d2", ""}}});
    const CliRun failing = runCli({"check", model});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.out,
              "Rule 2: error: Or operator not given two operands.\n"
              "Rule 3: error: IF missing\n"
              "3 rules, 2 do not compile\n");
    const CliRun good = runCli({"check", modelFile(umbrellaModel())});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "2 rules, all compile\n");
}

TEST_F(ReportsCliTest, CompilersMessageIsConvertedUnlessRaw) {
    // The message quotes the rule's own text, so its byte E9 needs the same conversion as a
    // listing: C3 A9 in UTF-8, or E9 unchanged with --raw.
    const std::string model = modelFile({{}, {}, {}, {{"if q1\xE9 then d1", ""}}});
    EXPECT_EQ(runCli({"compile", model}).out, "Rule 1: error: q1\xC3\xA9 is not a valid variable\n");
    EXPECT_EQ(runCli({"compile", "--raw", model}).out, "Rule 1: error: q1\xE9 is not a valid variable\n");
}

}  // namespace
}  // namespace infero::testing

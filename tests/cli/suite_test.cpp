/*
 * Runs the test command on suites written for the umbrella model, both generated and typed by
 * hand. The fixture puts the model and the suite in one folder, under the name the suites give in
 * their model line. The exit status tells the outcomes apart: 0 when the cases pass, 1 when a case
 * fails, 2 when the suite itself is malformed. Failed cases are described on standard output,
 * malformed suites on the error stream.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

class SuiteCliTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        modelFile(umbrellaModel(), "umbrella.rkb");
    }
    // Each call overwrites the same file, so a test has one suite at a time. The returned path is
    // also what the messages begin with.
    std::string suite(const std::string& text) {
        writeFileBytes(folder / "umbrella.suite", text);
        return (folder / "umbrella.suite").string();
    }
};

// Two cases are enough for two rules. Rule 1 needs decision 2, so the answers that make it true
// make rule 2 true as well; answering No to question 1 makes both false. The output is then run as
// a suite, which shows that the generated text can be read back.
TEST_F(SuiteCliTest, GeneratedSuiteTriesEveryRuleBothWaysAndPasses) {
    const CliRun generated = runCli({"test", "--generate", (folder / "umbrella.rkb").string()});
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(generated.out,
              "# Cases that make every rule true and false at least once where that can be,\n"
              "# expecting what the model reached when the suite was written.\n"
              "model: umbrella.rkb\n\n"
              "case: rule 1 holds\n  answers: 1:1 2:1 3:1\n  expect: D1 D2\n\n"
              "case: rule 1 fails\n  answers: 1:2\n  expect:\n");
    const CliRun run = runCli({"test", suite(generated.out)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2 cases, all pass\n");
}

TEST_F(SuiteCliTest, EachDifferenceIsNamedWithItsCase) {
    writeFileBytes(folder / "expected.trail",
                   "***Starting model***\r\n\r\nQ1: Is the sky overcast?\r\nA1: No\r\n");
    const std::string file = suite(
        "model: umbrella.rkb\n"
        "case: rain\n  answers: 1:1, 2:1, 3:2\n  expect: D1 D2\n"
        "case: stopped\n  answers: 1:1 2:1 3:1\n  stop-at: 1\n  expect: D2\n  result: 15\n"
        "case: abort\n  answers: 1:1\n  expect:\n"
        "case: depth\n  answers: 1:1 2:1 3:1\n  options: depth on, short-circuit off\n  expect: D1 D2\n"
        "case: trail\n  answers: 1:1 2:2\n  trail: expected.trail\n");
    const CliRun run = runCli({"test", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              file + ":2: case 'rain': expected D1, D2; reached D2\n" + file +
                  ":10: case 'abort': result 16 (Ugh. You aborted instead of answering the question.), "
                  "expected 0\n" +
                  file + ":17: case 'trail': the trail differs from expected.trail from line 4\n" +
                  "5 cases, 3 failed\n");
}

TEST_F(SuiteCliTest, MistakesInTheSuiteAreAWrongCall) {
    struct Case {
        std::string text;
        std::string problem;
    };
    // A missing model line belongs to no line of the suite, so the first message has no line
    // number.
    for (const Case& c :
         {Case{"case: a\n", ": the suite names no model (a line 'model: FILE')"},
          Case{"model: umbrella.rkb\nanswers: 1:1\n",
               ":2: 'answers' belongs to a case: begin it with 'case:'"},
          Case{"model: umbrella.rkb\ncase: a\n  answer: 1:1\n",
               ":3: unknown key 'answer' (a case has answers, options, stop-at, expect, result and "
               "trail)"},
          Case{"model: umbrella.rkb\ncase: a\n  answers: 1\n",
               ":3: an answer is Q:A or @question=answer, not '1'"}}) {
        const std::string file = suite(c.text);
        const CliRun run = runCli({"test", file});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, file + c.problem + "\n");
    }
    // An answer outside the model's range is well formed, so it fails its case with 1 instead of
    // refusing the suite with 2.
    const CliRun run = runCli({"test", suite("model: umbrella.rkb\ncase: a\n  answers: 7:1\n")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("case 'a': answer 7:1: question 7: the model has 3 questions"), std::string::npos);
}

// The umbrella model names nothing: a bare at sign must not take its last question or decision.
TEST_F(SuiteCliTest, AnAtSignWithoutANameNamesNothing) {
    const CliRun run = runCli({"test", suite("model: umbrella.rkb\ncase: a\n  answers: @=1\n"
                                             "case: b\n  answers: 1:1\n  expect: @\n")});
    // Both messages are expected from one run: the failure of case a does not keep case b from
    // being tried.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("case 'a': answer @:1: no question is named @\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("case 'b': expect @: no decision is named @\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace infero::testing

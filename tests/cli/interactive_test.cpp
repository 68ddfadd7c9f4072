/*
 * Feeds typed replies to a consultation of the umbrella model and compares the output, the final
 * report on the error stream and the exit status with expected text. Expected transcripts are
 * joined from shared prompt constants in the order the questions and decisions come up. Replies
 * passed as a string are not echoed, so they are missing from those transcripts. The last test
 * drives a terminal session, where a single key is sent without a line end.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

class InteractiveCliTest : public CliTest {
protected:
    CliRun consult(const std::string& typed) {
        return runCli({"consult", modelFile(umbrellaModel())}, typed);
    }
};

// The range 1-2 fits questions of two answers, the kind question() writes.
const std::string kAsk = "Answer 1-2, ? why, a abort: ";
const std::string kGoOn = "Look for more decisions? g go on, s stop, ? why: ";

std::string question(int q, const std::string& text) {
    return "\nQuestion " + std::to_string(q) + ":\n" + text + "\n  1. Yes\n  2. No\n" + kAsk;
}

// These strings copy kAsk and kGoOn during static initialization, which follows the order of
// definition within a file, so the two prompts must stay above them.
const std::string kQ1 = question(1, "Is the sky overcast?");
const std::string kQ2 = question(2, "Does the forecast say rain?");
const std::string kQ3 = question(3, "Will you be outdoors?");
const std::string kD2 = "\nDecision 2 reached:\nRain is likely\n" + kGoOn;
const std::string kD1 = "\nDecision 1 reached:\nTake an umbrella\n" + kGoOn;

// At question 1 the chain is rule 2 inside rule 1. By question 3 decision 2 is settled, so ? names
// rule 1 alone. At the go-on prompt ? gives the reason of the rule that has just concluded.
TEST_F(InteractiveCliTest, WhyShowsTheChainOfRulesInnermostFirst) {
    const CliRun run = consult("?\n1\n1\n?\ng\n?\n1\ng\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              kQ1 +
                  "Clouds bring rain\r\n\r\n"
                  "Trying to validate Decision 2 using Rule 2:\r\n\r\nClouds and a forecast agree\r\n\r\n"
                  "Trying to validate Decision 1 using Rule 1:\r\n\r\nRain outdoors wets you\r\n\r\n" +
                  kAsk + kQ2 + kD2 + "Clouds and a forecast agree\n" + kGoOn + kQ3 +
                  "Indoors stays dry\r\n\r\n"
                  "Trying to validate Decision 1 using Rule 1:\r\n\r\nRain outdoors wets you\r\n\r\n" +
                  kAsk + kD1);
    EXPECT_EQ(run.err, "Report: All the rules have been evaluated\n");
}

TEST_F(InteractiveCliTest, RepliesThatAreNoChoiceAskAgain) {
    // 7, x and the empty line are refused; 2 is taken despite the spaces around it. Answering No
    // fails rule 2 and with it rule 1, so no further question follows.
    const CliRun run = consult("7\nx\n\n 2 \n");
    EXPECT_EQ(run.status, 0);
    const std::string again = "Please type an answer number, ? or a.\n" + kAsk;
    EXPECT_EQ(run.out, kQ1 + again + again + again);

    EXPECT_EQ(consult("1\n1\nq\ng\n1\nG\n").out,
              kQ1 + kQ2 + kD2 + "Please type g, s or ?.\n" + kGoOn + kQ3 + kD1);
}

TEST_F(InteractiveCliTest, AbortStopAndEndOfInput) {
    struct Case {
        const char* typed;
        int status;
        const char* report;
    };
    const char* const aborted = "Ugh. You aborted instead of answering the question.";
    const char* const stopped = "You didn't look for any more decisions";
    // End of input counts as an abort at a question but as a stop at the go-on prompt: nothing
    // typed gives 16, while two answers that reach decision 2 give 15.
    for (const Case& c : {Case{"a\n", 16, aborted}, Case{"1\nA\n", 16, aborted}, Case{"", 16, aborted},
                          Case{"1\n1\ns\n", 15, stopped}, Case{"1\n1\n", 15, stopped}}) {
        const CliRun run = consult(c.typed);
        EXPECT_EQ(run.status, c.status) << c.typed;
        EXPECT_EQ(run.err, std::string("Report: ") + c.report + "\n") << c.typed;
    }
}

TEST_F(InteractiveCliTest, OnATerminal) {
    TerminalSession session({"consult", modelFile(umbrellaModel())});
    ASSERT_TRUE(session.waitFor("Is the sky overcast?")) << session.transcript();
    ASSERT_TRUE(session.waitFor(kAsk)) << session.transcript();
    session.type("?");
    ASSERT_TRUE(session.waitFor("Rain outdoors wets you")) << session.transcript();
    session.type("a");
    EXPECT_EQ(session.finish(), 16);
    EXPECT_NE(session.transcript().find("Trying to validate Decision 2 using Rule 2:"), std::string::npos);
    EXPECT_NE(session.transcript().find("Report: Ugh. You aborted instead of answering the question."),
              std::string::npos)
        << session.transcript();
}

}  // namespace
}  // namespace infero::testing

/*
 * Runs the why-not command on the umbrella model written to a file and compares its whole report.
 * The report says whether a decision is reached under the given answers, then lists the fewest
 * answer changes that would turn that round. Status 0 goes with a found set of changes and 1 with
 * a decision that no answers can reach.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

class WhyNotCliTest : public CliTest {};

TEST_F(WhyNotCliTest, FewestChangesThatReachOrBlockADecision) {
    const std::string umbrella = modelFile(umbrellaModel());
    // arguments holds what follows the command and the model file; the decision comes last, which
    // lets back() label a failure.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    // In the first case Q1 and Q3 are already Yes and Q2 is No, so D2 fails and with it rule 1:
    // changing Q2 alone is enough. The second has Q1 wrong and two questions unanswered, hence
    // three changes. In the third, either Q1 or Q2 would block D2, and the report is expected to
    // name Q1. The decision may be written D1, 1 or d2.
    const Case cases[] = {
        {{"--answers", "1:1,2:2,3:1", "D1"},
         0,
         "D1 (Take an umbrella) is not reached.\nThe fewest changes that reach it: 1 answer\n"
         "  2:1  Q2: Does the forecast say rain? -> A1 Yes (now A2 No)\n"
         "Then rule 1: if d2 and q3a1 then d1 reaches it.\n"},
        {{"--answers", "1:2", "1"},
         0,
         "D1 (Take an umbrella) is not reached.\nThe fewest changes that reach it: 3 answers\n"
         "  1:1  Q1: Is the sky overcast? -> A1 Yes (now A2 No)\n"
         "  2:1  Q2: Does the forecast say rain? -> A1 Yes (now no answer)\n"
         "  3:1  Q3: Will you be outdoors? -> A1 Yes (now no answer)\n"
         "Then rule 1: if d2 and q3a1 then d1 reaches it.\n"},
        {{"--answers", "1:1,2:1,3:1", "d2"},
         0,
         "D2 (Rain is likely) is reached in rule 2: if q1a1 and q2a1 then d2.\n"
         "The fewest changes that block it: 1 answer\n"
         "  1:2  Q1: Is the sky overcast? -> A2 No (now A1 Yes)\nThen no rule of D2 holds.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"why-not", umbrella};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back();
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(WhyNotCliTest, ADecisionNoAnswersReachIsSaidSo) {
    ModelSpec model = umbrellaModel();
    // A question holds one answer at a time, so Q3 can't be both A1 and A2. The rule is changed
    // before modelFile writes the model.
    model.rules[0].text = "if q3a1 and q3a2 then d1";
    const CliRun run = runCli({"why-not", modelFile(model), "--answers", "1:1,2:1,3:1", "D1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "D1 (Take an umbrella) is not reached.\nNo answers to the questions it reads reach it.\n");
}

TEST_F(WhyNotCliTest, WrongCalls) {
    const std::string umbrella = modelFile(umbrellaModel());
    EXPECT_EQ(runCli({"why-not", umbrella, "--answers", "1:1", "D9"}).err,
              "infero-cli: no decision 9: the model has 2 decisions\n");
    EXPECT_EQ(runCli({"why-not", umbrella, "--answers", "4:1", "D1"}).err,
              "infero-cli: --answers 4:1: question 4: the model has 3 questions\n");
    // The option is known, but belongs to consult. This is an error in the call itself, so the
    // usage hint follows, unlike the two above, which depend on the model's size.
    EXPECT_EQ(runCli({"why-not", umbrella, "--stop-at", "1", "D1"}).err,
              "infero-cli: why-not takes --answers, --short-circuit and --depth\n"
              "Try 'infero-cli --help' for more information.\n");
}

}  // namespace
}  // namespace infero::testing

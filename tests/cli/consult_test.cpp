/*
 * Checks the consult command from outside, by exit status, standard output, standard error and
 * trail file. The tests write a model file, run the program on it with scripted answers, and
 * compare whole outputs, so the order of questions and conclusions counts as much as their
 * wording. Expected trails are joined from the constants below in the order in which things
 * happen. The report goes to standard error, which leaves standard output to the decisions, the
 * JSON or a trail sent to "-".
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

class ConsultCliTest : public CliTest {
protected:
    std::string umbrella() { return modelFile(umbrellaModel()); }
};

// Trail lines end in \r\n, and each entry closes with an empty line, so the pieces can be joined
// in any order without separators.
const std::string kStart = "***Starting model***\r\n\r\n";
const std::string kQ1Yes = "Q1: Is the sky overcast?\r\nA1: Yes\r\n\r\n";
const std::string kQ2Yes = "Q2: Does the forecast say rain?\r\nA1: Yes\r\n\r\n";
const std::string kQ3Yes = "Q3: Will you be outdoors?\r\nA1: Yes\r\n\r\n";
const std::string kD2Reached =
    "Decision 2 reached in rule 2:\r\nif q1a1 and q2a1 then d2\r\nD2: Rain is likely\r\n\r\n";
const std::string kD1Reached =
    "Decision 1 reached in rule 1:\r\nif d2 and q3a1 then d1\r\nD1: Take an umbrella\r\n\r\n";
const std::string kAllEvaluated = "All the rules have been evaluated";
const std::string kAborted = "Ugh. You aborted instead of answering the question.";
const std::string kStopped = "You didn't look for any more decisions";

// The report closes the trail without a line end of its own, unlike on standard error, where \n
// follows it.
std::string finish(const std::string& report) {
    return "\r\n***Finished!***\r\n" + report;
}

TEST_F(ConsultCliTest, AllYesReachesBothDecisions) {
    const CliRun run = runCli({"consult", umbrella(), "--answers", "1:1,2:1,3:1", "--trail", "-"});
    EXPECT_EQ(run.status, 0);
    // Rule 1 needs d2 first, so rule 2 is worked through before Q3: Q1 and Q2 yes give D2, then Q3
    // yes gives D1.
    EXPECT_EQ(run.out, kStart + kQ1Yes + kQ2Yes + kD2Reached + kQ3Yes + kD1Reached + finish(kAllEvaluated));
    EXPECT_EQ(run.err, "Report: " + kAllEvaluated + "\n");
}

TEST_F(ConsultCliTest, NoToTheFirstQuestionReachesNothing) {
    const CliRun run = runCli({"consult", umbrella(), "--answers=1:2", "--trail=-"});
    EXPECT_EQ(run.status, 0);
    // One No settles everything. q1a1 fails, so "q1a1 and q2a1" fails without Q2; with D2 not
    // reached, "d2 and q3a1" fails without Q3. This run also covers the "--answers=" spelling.
    EXPECT_EQ(run.out, kStart + "Q1: Is the sky overcast?\r\nA2: No\r\n\r\n" +
                           "Decision 2 NOT reached:\r\nNOT(Rain is likely)\r\n\r\n" +
                           "Decision 1 NOT reached:\r\nNOT(Take an umbrella)\r\n\r\n" +
                           finish(kAllEvaluated));
}

TEST_F(ConsultCliTest, ScriptEndsTheRunWhereItHasNoAnswerAndNamesTheQuestion) {
    struct Case {
        const char* answers;
        std::string trail;
        std::string question;
    };
    for (const Case& c :
         {Case{"1:1", kStart + kQ1Yes, "2: Does the forecast say rain? (give it with --answers 2:A)"},
          Case{"", kStart, "1: Is the sky overcast? (give it with --answers 1:A)"}}) {
        const CliRun run = runCli({"consult", umbrella(), "--answers", c.answers, "--trail", "-"});
        // Running out of answers ends the run with 16, but the trail up to that point is still
        // written.
        EXPECT_EQ(run.status, 16) << c.answers;
        EXPECT_EQ(run.out, c.trail + finish(kAborted)) << c.answers;
        EXPECT_EQ(run.err, "Report: " + kAborted + "\nNo answer for question " + c.question + "\n");
    }
}

// Before anything is asked: nothing on standard output, no trail written.
TEST_F(ConsultCliTest, AnswersTheModelDoesNotHaveAreAWrongCall) {
    struct Case {
        const char* answers;
        std::string problem;
    };
    // The whole list is checked against the model before the run. In "1:1,99:1" the good first
    // answer is not used, and the message names just the faulty item. Questions and answers both
    // count from 1, so 2:0 is refused like 2:3.
    for (const Case& c : {Case{"1:1,99:1", "--answers 99:1: question 99: the model has 3 questions"},
                          Case{"1:1,2:3", "--answers 2:3: question 2 has 2 answers, not 3"},
                          Case{"2:0", "--answers 2:0: question 2 has 2 answers, not 0"},
                          Case{"@sky=yes", "--answers @sky=yes: no question is named @sky"}}) {
        const CliRun run = runCli({"consult", umbrella(), "--answers", c.answers, "--trail", "-"});
        EXPECT_EQ(run.status, 2) << c.answers;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "infero-cli: " + c.problem + "\n");
    }
}

TEST_F(ConsultCliTest, DecisionsReachedGoToStandardOutputAlsoAsJson) {
    ModelSpec model = umbrellaModel();
    // Covers what the two output forms treat differently: quotes, a line break and the byte 80,
    // which is the euro sign in Windows-1252.
    model.decisions[0] = "Take an \"umbrella\"\r\nor a hat \x80";
    const std::string file = modelFile(model);
    CliRun run = runCli({"consult", file, "--answers", "1:1,2:1,3:1"});
    EXPECT_EQ(run.status, 0);
    // \r and \n each become a space, so a decision stays on one line, and the euro sign comes out
    // as the three bytes of UTF-8. The JSON below keeps the line break, escaped.
    EXPECT_EQ(run.out, "D2: Rain is likely\nD1: Take an \"umbrella\"  or a hat \xE2\x82\xAC\n");
    // Without an answer for Q3 the run ends with 16, yet D2, reached before that, is still listed.
    // "result" repeats the exit status.
    run = runCli({"consult", file, "--answers", "1:1,2:1", "--json"});
    EXPECT_EQ(run.status, 16);
    EXPECT_EQ(
        run.out,
        "{\"result\": 16, \"report\": \"Ugh. You aborted instead of answering the question.\", \"reached\": "
        "[{\"decision\": 2, \"text\": \"Rain is likely\"}], \"unanswered\": {\"question\": 3, \"text\": "
        "\"Will you be outdoors?\"}}\n");
    run = runCli({"consult", file, "--answers", "1:1,2:1,3:1", "--json"});
    EXPECT_EQ(
        run.out,
        "{\"result\": 0, \"report\": \"All the rules have been evaluated\", \"reached\": [{\"decision\": 2, "
        "\"text\": \"Rain is likely\"}, {\"decision\": 1, \"text\": \"Take an "
        "\\\"umbrella\\\"\\u000D\\u000Aor a "
        "hat \xE2\x82\xAC\"}], \"unanswered\": null}\n");
}

TEST_F(ConsultCliTest, AnswersByNameInATextModel) {
    writeFileBytes(folder / "m.txt",
                   "decision @go: Go out\nquestion @sky: Sky?\n answer @clear: Clear\n answer @grey: Grey\n"
                   "rule: IF @sky=clear THEN @go\n");
    const std::string text = (folder / "m.txt").string();
    // A question's name can go with an answer's name after "=" or with its number after ":".
    // Answer 2 is grey, which does not meet the rule, so the next run prints no decision.
    EXPECT_EQ(runCli({"consult", text, "--answers", "@sky=clear"}).out, "D1: Go out\n");
    EXPECT_EQ(runCli({"consult", text, "--answers", "@sky:2"}).out, "");
    EXPECT_EQ(runCli({"consult", text, "--answers", "@sky=blue"}).err,
              "infero-cli: --answers @sky=blue: question 1 has no answer named blue\n");
}

TEST_F(ConsultCliTest, StopAtTheNthAnnouncement) {
    const std::string answers = "1:1,2:1,3:1";
    // Stops after the given number of reached decisions has been announced. The first is D2, so
    // neither Q3 nor D1 appears in the trail.
    CliRun run = runCli({"consult", umbrella(), "--answers", answers, "--stop-at", "1", "--trail", "-"});
    EXPECT_EQ(run.status, 15);
    EXPECT_EQ(run.out, kStart + kQ1Yes + kQ2Yes + kD2Reached + finish(kStopped));
    EXPECT_EQ(run.err, "Report: " + kStopped + "\n");

    // D1 is the second and last announcement. The run still counts as stopped, with 15, although
    // nothing was left to reach.
    run = runCli({"consult", umbrella(), "--answers", answers, "--stop-at", "2", "--trail", "-"});
    EXPECT_EQ(run.status, 15);
    EXPECT_EQ(run.out, kStart + kQ1Yes + kQ2Yes + kD2Reached + kQ3Yes + kD1Reached + finish(kStopped));

    // Only two decisions are announced, so a stop at the third never comes and the run ends
    // normally.
    EXPECT_EQ(runCli({"consult", umbrella(), "--answers", answers, "--stop-at", "3"}).status, 0);
}

TEST_F(ConsultCliTest, WithoutTrailOptionNothingReachedWritesOnlyTheReport) {
    const CliRun run = runCli({"consult", umbrella(), "--answers", "1:2"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Report: " + kAllEvaluated + "\n");
}

TEST_F(ConsultCliTest, TrailFileIsConvertedUnlessRaw) {
    ModelSpec model = umbrellaModel();
    // F6 is ö in Windows-1252. Converted to UTF-8 it is the two bytes C3 B6; with --raw the byte
    // stays as it is.
    model.questions[0].answers[1] = "N\xF6";
    const std::string file = modelFile(model);
    const std::filesystem::path trail = folder / "trail.txt";
    const std::string head = kStart + "Q1: Is the sky overcast?\r\nA2: N";
    // One operand has to be a std::string, as two literals cannot be joined with +.
    const std::string tail = "\r\n\r\nDecision 2 NOT reached:\r\nNOT(Rain is likely)\r\n\r\n" +
                             std::string("Decision 1 NOT reached:\r\nNOT(Take an umbrella)\r\n\r\n") +
                             finish(kAllEvaluated);

    EXPECT_EQ(runCli({"consult", file, "--answers", "1:2", "--trail", trail.string()}).status, 0);
    EXPECT_EQ(readFileBytes(trail), head + "\xC3\xB6" + tail);
    // Writes to the same path again. The comparison is with the whole file, so a trail added to
    // the old one would fail.
    EXPECT_EQ(runCli({"consult", file, "--answers", "1:2", "--trail", trail.string(), "--raw"}).status, 0);
    EXPECT_EQ(readFileBytes(trail), head + "\xF6" + tail);
}

TEST_F(ConsultCliTest, TrailThatCannotBeWrittenIsAFailure) {
    // The folder "no" does not exist, so the file cannot be created. The consultation itself runs
    // to its end and its report comes first; the failed write then turns the status from 0 into
    // 74.
    const CliRun run = runCli(
        {"consult", umbrella(), "--answers", "1:2", "--trail", (folder / "no" / "trail.txt").string()});
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.err, "Report: " + kAllEvaluated + "\ninfero-cli: Couldn't write the trail to " +
                           (folder / "no" / "trail.txt").string() + "\n");
}

TEST_F(ConsultCliTest, RuleThatDoesNotCompileStopsBeforeTheConsultation) {
    ModelSpec model = umbrellaModel();
    // Rules 3 and 4 are both wrong, but only the first is reported. Nothing reaches standard
    // output, not even the start of the trail.
    model.rules.push_back({"if q1a1 or then d2", ""});
    model.rules.push_back({"no rule at all", ""});
    const CliRun run = runCli({"consult", modelFile(model), "--answers", "1:1", "--trail", "-"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Rule 3: Or operator not given two operands.\n");
}

TEST_F(ConsultCliTest, RuleAtFaultIsNamed) {
    // "if d2 then d9" is well formed, so unlike the rules in the test above it compiles. That
    // decision 9 is missing from a model of three comes out in the report of the run, with status
    // 1.
    const CliRun run =
        runCli({"consult", modelFile({{}, {"a", "b", "c"}, {}, {{"if d2 then d9", ""}}}), "--answers", ""});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Report: 'Then' part of Rule 1: decision 9 does not exist!\nRule at fault: 1\n");
}

TEST_F(ConsultCliTest, DecisionDepthOnAsksTheCheaperOperandFirst) {
    const CliRun run =
        runCli({"consult", umbrella(), "--answers", "1:1,2:1,3:1", "--depth", "on", "--trail", "-"});
    EXPECT_EQ(run.status, 0);
    // In "d2 and q3a1", d2 costs two questions through rule 2 and q3a1 just one, so Q3 is put
    // first. Once Q2 is answered, D2 is reached and D1 follows with nothing more to ask.
    EXPECT_EQ(run.out, kStart + kQ3Yes + kQ1Yes + kQ2Yes + kD2Reached + kD1Reached + finish(kAllEvaluated));
}

// After D1's rule asked Q1, Rule 2's right operand is settled by its estimate
// while Short Circuit is on, so Q3 is never asked; with it off, Q3 comes first.
TEST_F(ConsultCliTest, ShortCircuitOffAsksTheQuestionTheEstimateWouldSkip) {
    // The answers used below are Q1 yes and Q3 no. Q2 has none, so a run that asked it would abort
    // instead of reaching D2.
    const std::string file =
        modelFile({{},
                   {"one", "two"},
                   {{"q1", {"Yes", "No"}, ""}, {"q2", {"Yes", "No"}, ""}, {"q3", {"Yes", "No"}, ""}},
                   {{"if q1a1 then d1", ""}, {"if q3a1 or (q1a1 or q2a1) then d2", ""}}});
    const std::string head = kStart +
                             "Q1: q1\r\nA1: Yes\r\n\r\nDecision 1 reached in rule 1:\r\nif q1a1 then d1\r\n" +
                             "D1: one\r\n\r\n";
    const std::string d2 =
        "Decision 2 reached in rule 2:\r\nif q3a1 or (q1a1 or q2a1) then d2\r\nD2: two\r\n\r\n";
    const CliRun on =
        runCli({"consult", file, "--answers", "1:1,3:2", "--trail", "-", "--short-circuit", "on"});
    // Q1 is already known to be yes, so "(q1a1 or q2a1)" holds and D2 follows without Q3.
    EXPECT_EQ(on.out, head + d2 + finish(kAllEvaluated));
    const CliRun off =
        runCli({"consult", file, "--answers", "1:1,3:2", "--trail", "-", "--short-circuit", "off"});
    // Q3 is asked and its No leaves the left side false. The right side then decides, with q1a1
    // enough to make it true.
    EXPECT_EQ(off.out, head + "Q3: q3\r\nA2: No\r\n\r\n" + d2 + finish(kAllEvaluated));
}

// A chain of 32767 decisions, each concluded from the next, the last from
// the one question: the whole chain is on the stack when the question is put.
TEST_F(ConsultCliTest, DeepestChainRunsToItsReport) {
    ModelSpec model;
    for (int d = 1; d <= 32767; ++d) {
        model.decisions.push_back("d");
        // Rule 1 is "if d2 then d1", rule 2 "if d3 then d2", and so on to rule 32767, which asks
        // Q1. Nothing can be concluded before that answer.
        model.rules.push_back({d < 32767 ? "if d" + std::to_string(d + 1) + " then d" + std::to_string(d)
                                         : "if q1a1 then d32767",
                               ""});
    }
    model.questions.push_back({"q", {"Yes"}, ""});
    const CliRun run = runCli({"consult", modelFile(model), "--answers", "", "--trail", "-"});
    // No answer is given, so the run must find its way back out of the whole chain and report. A
    // stack overflow would end the program by a signal, with a status above 128.
    EXPECT_EQ(run.status, 16);
    EXPECT_EQ(run.out, kStart + finish(kAborted));
    EXPECT_EQ(run.err,
              "Report: " + kAborted + "\nNo answer for question 1: q (give it with --answers 1:A)\n");
}

}  // namespace
}  // namespace infero::testing

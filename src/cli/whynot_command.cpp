// infero-cli why-not: what the answers would have to be for a decision to
// be reached, or to be blocked.
#include <string>

#include "cli/commands.h"
#include "cli/scripted_report.h"
#include "kb/model.h"
#include "suite/answers.h"
#include "suite/scripted_run.h"
#include "suite/suite.h"
#include "suite/whynot.h"

namespace infero {

namespace {

// Makes a text fit on one output line. A CR LF pair becomes two spaces, and a null text an empty
// string.
std::string textOf(const char* text) {
    std::string line = text == nullptr ? "" : text;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

// q and a count from 1. An answer of 0 stands for a question left unanswered and is handled first,
// since it would read answers[-1].
std::string answerText(int q, int a) {
    if (a == 0) return "no answer";
    return "A" + std::to_string(a) + " " + textOf(questions[q - 1].answers[a - 1]);
}

// The line opens with the question:answer pair in the form --answers takes. Changing question 3
// from answer 1 to 2 gives "3:2  Q3: ", the text, "-> A2" and "(now A1".
std::string changeLine(const AnswerChange& change) {
    const int q = change.question;
    return "  " + std::to_string(q) + ":" + std::to_string(change.to) + "  Q" + std::to_string(q) + ": " +
           textOf(questions[q - 1].text) + " -> " + answerText(q, change.to) + " (now " +
           answerText(q, change.from) + ")\n";
}

// r counts from 0 but is shown from 1, so r = 4 prints "rule 5".
std::string ruleLine(int r) {
    return "rule " + std::to_string(r + 1) + ": " + textOf(rules[r].text);
}

}  // namespace

// Exit status 0 when changes were found, 1 when none can do it or the search
// stopped at its bound.
int runWhyNotCommand(const Arguments& given, const TextOutput& output) {
    ModelTextInfo names;
    if (!loadModel(given, output, &names)) return kExitUnreadableModel;
    // prepareScriptAnswers writes the resolved numbers into its argument, so it works on a copy.
    // It has to follow loadModel, which supplies the names to resolve against.
    Arguments arguments = given;
    if (!prepareScriptAnswers(arguments, names, output)) return kExitWrongCall;
    int d = 0;
    std::string problem;
    if (!resolveDecision(arguments.decision, names, d, problem)) {
        reportProblem(output, problem);
        return kExitWrongCall;
    }
    if (!compileEveryRule(problem)) {
        output.err(problem + "\n");
        return kExitCompileFailed;
    }
    const RunOptions options{arguments.shortCircuit, arguments.depthOptimization, 0};
    const WhyNot found = findWhyNot(arguments.answers, d, options, whyNotRuns());
    const std::string decision = "D" + std::to_string(d) + " (" + textOf(decisions[d - 1].text) + ")";
    std::string lines =
        decision +
        (found.reachedNow ? " is reached in " + ruleLine(found.reachedInRule) : " is not reached") + ".\n";
    // 0 means that no question stopped the consultation, as question numbers start at 1.
    if (found.unansweredNow != 0)
        lines += "The consultation stops at question " + std::to_string(found.unansweredNow) +
                 ", which has no answer.\n";
    // The goal is the opposite of the present state: a decision reached now is to be blocked, and
    // one not reached is to be reached.
    const char* goal = found.reachedNow ? "block it" : "reach it";
    switch (found.found) {
        case WhyNot::Found::Changes: {
            const size_t n = found.changes.size();
            lines += std::string("The fewest changes that ") + goal + ": " + std::to_string(n) +
                     (n == 1 ? " answer\n" : " answers\n");
            for (const AnswerChange& change : found.changes) lines += changeLine(change);
            // Rules count from 0 here, so 0 is a real rule and only a negative value means that
            // none reaches the decision.
            lines += found.decidingRule >= 0 ? "Then " + ruleLine(found.decidingRule) + " reaches it.\n"
                                             : "Then no rule of D" + std::to_string(d) + " holds.\n";
            output.out(lines);
            return 0;
        }
        case WhyNot::Found::Impossible:
            lines += std::string("No answers to the questions it reads ") + goal + ".\n";
            break;
        case WhyNot::Found::Undecided:
            lines += "Undecided: no change found within " + std::to_string(found.runs) + " consultations.\n";
            break;
    }
    // Impossible and Undecided share this output and status 1; Changes has already returned.
    output.out(lines);
    return 1;
}

}  // namespace infero

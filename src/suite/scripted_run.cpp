/*
 * Runs a consultation with a script in place of the dialogs. runScripted sets the global options,
 * installs an AnswerScript as the exchanges and runs the engine on a large stack; the script
 * answers from the map and notes decisions and the unanswered question in the outcome. The rules
 * must have been compiled before.
 */
#include "suite/scripted_run.h"

#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/largestack.h"
#include "engine/trail.h"
#include "kb/model.h"
#include "rules/compile_all.h"

namespace infero {

namespace {

// Room for the deepest models, as the terminal's consultation has it.
constexpr size_t kRunStack = size_t{1} << 30;

class AnswerScript : public ConsultationExchanges {
public:
    AnswerScript(const std::map<int, int>& answers, long stopAt, RunOutcome& outcome)
        : answers_(answers), stopAt_(stopAt), outcome_(outcome) {}

    int16_t runQuestionDialog(int16_t q) override {
        const auto found = answers_.find(q);
        // An answer outside the question's range counts as none: the question is noted and -1
        // aborts it.
        if (found == answers_.end() || found->second < 1 || found->second > questions[q - 1].answerCount) {
            outcome_.unanswered = q;
            return -1;
        }
        return static_cast<int16_t>(found->second);
    }

    int16_t runDecisionDialog(int16_t n) override {
        outcome_.reached.push_back(n);
        // The size is at least 1 here, so a stopAt of 0 never matches; with 2, the second decision
        // stops the run.
        return static_cast<long>(outcome_.reached.size()) == stopAt_ ? RESULT_STOPPED : RESULT_OK;
    }

private:
    const std::map<int, int>& answers_;
    long stopAt_;
    RunOutcome& outcome_;
};

}  // namespace

bool compileEveryRule(std::string& problem) {
    const int16_t failed = compileAllRules();
    if (failed < 0) return true;
    // compileAllRules gives an index from 0, or a negative number when every rule compiled;
    // messages count from 1.
    problem = "Rule " + std::to_string(failed + 1) + ": " + errorText;
    return false;
}

RunOutcome runScripted(const std::map<int, int>& answers, const RunOptions& options) {
    RunOutcome outcome;
    AnswerScript script(answers, options.stopAt, outcome);
    // The options are globals, so their values are kept to be put back after the run.
    const int16_t savedShortCircuit = shortCircuit;
    const int16_t savedDepth = depthOptimization;
    shortCircuit = options.shortCircuit ? 1 : 0;
    depthOptimization = options.depthOptimization ? 1 : 0;
    {
        ScopedExchanges serving(&script);
        failedRule = 0;
        consulting = 1;
        runOnLargeStack([&outcome] { outcome.result = runConsultation(); }, kRunStack);
        consulting = 0;
    }
    shortCircuit = savedShortCircuit;
    depthOptimization = savedDepth;
    outcome.report = errorText;
    outcome.trail = trailText;
    return outcome;
}

}  // namespace infero

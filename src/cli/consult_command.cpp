/*
 * Runs one consultation from loading the model to the exit status. Script answers are prepared,
 * the rules compiled and the two optimization settings copied into globals before runConsultation
 * starts, since it takes no parameters. The exchanges object that serves the run is chosen by
 * arguments.scripted. The outcome comes back in the result code and in the globals errorText,
 * failedRule and trailText, which are written out afterwards.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/scripted_exchanges.h"
#include "cli/scripted_report.h"
#include "cli/terminal_exchanges.h"
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/largestack.h"
#include "engine/trail.h"
#include "kb/model.h"
#include "rules/compile_all.h"

namespace infero {

namespace {

// Room for the deepest models: a chain of 32767 decisions, each concluded
// from the next, recurses through the prover once per link.
constexpr size_t kConsultationStack = size_t{1} << 30;

// As Query: the first rule that does not compile stops the consultation.
bool compileRules(const TextOutput& output) {
    // A negative value means that all rules compiled; otherwise it is an index from 0, while
    // messages number the rules from 1.
    const int16_t failed = compileAllRules();
    if (failed < 0) return true;
    output.err("Rule " + std::to_string(failed + 1) + ": " + errorText + "\n");
    return false;
}

std::unique_ptr<ConsultationExchanges> exchangesFor(const Arguments& arguments, const TextOutput& output) {
    // runConsultCommand casts the object back to ScriptedExchanges when scripted is set, so this
    // choice must stay tied to the same flag.
    if (arguments.scripted) return std::make_unique<ScriptedExchanges>(arguments.answers, arguments.stopAt);
    return std::make_unique<TerminalExchanges>(output);
}

int16_t consult(ConsultationExchanges& exchanges) {
    ScopedExchanges serving(&exchanges);
    // Cleared because runConsultCommand afterwards takes a value other than 0 as the number of a
    // rule at fault.
    failedRule = 0;
    consulting = 1;
    int16_t result = RESULT_OK;
    runOnLargeStack([&result] { result = runConsultation(); }, kConsultationStack);
    consulting = 0;
    return result;
}

bool writeTrail(const std::string& path, const TextOutput& output) {
    if (path == "-") {
        output.out(trailText);  // standard output is checked once at the end
        return true;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    output.write(file, trailText);
    // ferror shows a write that has failed so far; fclose writes what is still buffered and can
    // fail too, so both results count.
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int runConsultCommand(const Arguments& given, const TextOutput& output) {
    ModelTextInfo names;
    if (!loadModel(given, output, &names)) return kExitUnreadableModel;
    Arguments arguments = given;
    if (arguments.scripted && !prepareScriptAnswers(arguments, names, output)) return kExitWrongCall;
    if (!compileRules(output)) return kExitCompileFailed;
    shortCircuit = arguments.shortCircuit ? 1 : 0;
    depthOptimization = arguments.depthOptimization ? 1 : 0;
    const std::unique_ptr<ConsultationExchanges> exchanges = exchangesFor(arguments, output);
    const int16_t result = consult(*exchanges);
    const bool trailWritten = !arguments.trailPath || writeTrail(*arguments.trailPath, output);
    output.err(std::string("Report: ") + errorText + "\n");
    if (failedRule != 0) output.err("Rule at fault: " + std::to_string(failedRule) + "\n");
    if (arguments.scripted)
        reportScriptedRun(arguments, static_cast<const ScriptedExchanges&>(*exchanges), result, output);
    // A trail that failed replaces the result code, but only after the reports are out.
    if (!trailWritten) {
        reportProblem(output, "Couldn't write the trail to " + *arguments.trailPath);
        return kExitOutputFailed;
    }
    return result;
}

}  // namespace infero

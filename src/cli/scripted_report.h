// What a scripted consultation tells a script: the answers checked before
// anything is asked, and the decisions reached at the end.
#pragma once

#include <cstdint>

#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/scripted_exchanges.h"
#include "text/modeltext.h"

namespace infero {

// Turns --answers given by name into numbers and checks every answer against
// the model in memory; false, with the problem on standard error, when one
// names no question or none of its answers.
bool prepareScriptAnswers(Arguments& arguments, const ModelTextInfo& names, const TextOutput& output);

// The decisions reached, on standard output (as JSON with --json, unless the
// trail went there), and on standard error the question left unanswered.
void reportScriptedRun(const Arguments& arguments, const ScriptedExchanges& script, int16_t result,
                       const TextOutput& output);

}  // namespace infero

/*
 * Runs a consultation from its first trail entry to its last: validate the model, set up the cache
 * and circles, prove the decisions in number order, tear down, then report. The code of the first
 * step that fails goes unchanged to the report text and the caller.
 */
#include "engine/circles.h"
#include "engine/consultation.h"
#include "engine/estimatecache.h"
#include "engine/prover.h"
#include "engine/settle.h"
#include "engine/stackguard.h"
#include "engine/trail.h"
#include "engine/trailentries.h"
#include "engine/validate.h"
#include "kb/blocks.h"
#include "kb/model.h"

namespace infero {

int16_t* ruleStack = nullptr;
int16_t ruleStackTop = -1;

namespace {

int16_t proveEveryDecision() {
    for (int d = 1; d <= decisionCount; ++d) {
        int16_t value = -1;
        // The value is not used here; the first nonzero code ends the loop before the later
        // decisions get their turn.
        if (int16_t result = proveDecision(static_cast<int16_t>(d), value)) return result;
    }
    return RESULT_OK;
}

void releaseRuleStack() {
    freeBlock(ruleStack);
    ruleStack = nullptr;
    // Pointer and top are reset together, so neither still refers to the freed block.
    ruleStackTop = -1;
}

// The codes whose producers left a message of their own keep it.
void setReportText(int16_t result) {
    switch (result) {
        case RESULT_OK:
            setErrorText("All the rules have been evaluated");
            return;
        case RESULT_BAD_DECISION:
        case RESULT_ORPHAN_DECISION:
        case RESULT_CIRCULAR:
        case RESULT_BAD_QUESTION:
            return;
        case RESULT_UNDECIDED:
            setErrorText("Aack! Decision neither proved nor disproved");
            return;
        case RESULT_STOPPED:
            setErrorText("You didn't look for any more decisions");
            return;
        case RESULT_ABORTED:
            setErrorText("Ugh. You aborted instead of answering the question.");
            return;
        case RESULT_STACK_FULL:
            setErrorText("Max number of rules in check exceeded");
            return;
        // Codes without wording of their own show their number: 7 gives "Strange error 7".
        default:
            setErrorText("Uh oh! Strange error %d! HELP!!!", result);
            return;
    }
}

}  // namespace

int16_t runConsultation() {
    markEngineStackBase();
    replaceTrail("***Starting model***\r\n\r\n", 30);
    refreshTrail();
    int16_t result = validateModel();
    if (result == RESULT_OK) {
        startEstimateCache();
        startCircles();
        forgetLeftOpen();
        result = proveEveryDecision();
        // The teardown runs whatever the proofs returned, since result is not looked at in
        // between. After a failed validation nothing was started, so it is skipped.
        stopCircles();
        stopEstimateCache();
        releaseRuleStack();
    }
    setReportText(result);
    appendFinishEntry();
    return result;
}

}  // namespace infero

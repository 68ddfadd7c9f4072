/*
 * Finds out whether a decision can be closed with the answers already given. settleDecision tries
 * canProveNow, then cannotProveNow, and yields 1, 0 or -1 for still open. Both go by the estimated
 * cost of a rule's condition, where 0 means that no question is needed. The value is handed back
 * rather than stored in the decision, so the caller has to record it. forgetLeftOpen must have
 * sized the marks before the first settling.
 */
#include <cstddef>
#include <vector>

#include "engine/consultation.h"
#include "engine/reference/reference_engine.h"
#include "kb/model.h"

namespace infero::reference {

namespace {

int16_t estimateWholeRule(int r, int16_t& cost) {
    return estimateCost(0, static_cast<int16_t>(rules[r].codeLength - 1), static_cast<int16_t>(r), cost);
}

// A count, not a flag, because evaluating a rule inside one settling can prove a decision and so
// start another.
int settlingsRunning = 0;
std::vector<bool> leftOpen;

int16_t settleOpenDecision(int16_t n, int16_t& value) {
    int16_t provable = 0;
    if (int16_t result = canProveNow(n, provable)) return result;
    if (provable == 1) {
        value = 1;
        return RESULT_OK;
    }
    int16_t unreachable = 0;
    if (int16_t result = cannotProveNow(n, unreachable)) return result;
    value = unreachable == 1 ? int16_t{0} : int16_t{-1};
    return RESULT_OK;
}

}  // namespace

bool settlingRuns() {
    return settlingsRunning > 0;
}

void forgetLeftOpen() {
    // Decisions are numbered from 1, so three decisions take four slots and slot 0 stays unused.
    leftOpen.assign(static_cast<size_t>(decisionCount) + 1, false);
}

void reopenLeftOpen() {
    forgetLeftOpen();
}

int16_t settleDecision(int16_t n, int16_t& value) {
    const Decision& decision = decisions[n - 1];
    if (depthOptimization != 1 || decision.value != -1) {
        value = decision.value;
        return RESULT_OK;
    }
    if (leftOpen[n]) {
        value = -1;
        return RESULT_OK;
    }
    ++settlingsRunning;
    int16_t result = settleOpenDecision(n, value);
    --settlingsRunning;
    // For the caller this is no failure but an open value, and the mark spares further attempts
    // until it is cleared.
    if (result == RESULT_LEFT_OPEN) {
        leftOpen[n] = true;
        value = -1;
        result = RESULT_OK;
    }
    return result;
}

// Every rule that needs no question is evaluated in rule order, past the
// false ones, so that a later rule that holds still reaches the decision.
int16_t canProveNow(int16_t n, int16_t& value) {
    Decision& decision = decisions[n - 1];
    if (decision.value != -1) {
        value = decision.value;
        return RESULT_OK;
    }
    for (int r = 0; r < ruleCount; ++r) {
        if (rules[r].thenDecision != n) continue;
        int16_t cost = 0;
        if (int16_t result = estimateWholeRule(r, cost)) return result;
        if (cost != 0) continue;
        int16_t holds = 0;
        if (int16_t result = evaluateRule(static_cast<int16_t>(r), holds)) return result;
        if (holds != 1) continue;
        decision.provedBy = static_cast<int16_t>(r);
        value = 1;
        return RESULT_OK;
    }
    value = 0;
    return RESULT_OK;
}

// Gives 1 when no rule of n can hold any more. With one failed rule at cost 0 and another at cost
// 2 it gives 0, as the second may still hold. A decision that no rule concludes passes both loops
// and gives 1.
int16_t cannotProveNow(int16_t n, int16_t& value) {
    const Decision& decision = decisions[n - 1];
    if (decision.value != -1) {
        value = decision.value == 0 ? 1 : 0;
        return RESULT_OK;
    }
    int16_t provable = 0;
    if (int16_t result = canProveNow(n, provable)) return result;
    if (provable == 1) {
        value = 0;
        return RESULT_OK;
    }
    for (int r = 0; r < ruleCount; ++r) {
        if (rules[r].thenDecision != n) continue;
        int16_t cost = 0;
        if (int16_t result = estimateWholeRule(r, cost)) return result;
        if (cost > 0) {
            value = 0;
            return RESULT_OK;
        }
    }
    value = 1;
    return RESULT_OK;
}

}  // namespace infero::reference

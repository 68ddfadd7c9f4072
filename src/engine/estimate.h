// Evaluation order: how many questions an operand still needs, and the
// settling of decisions without asking that Decision Depth switches on.
#pragma once

#include <cstdint>

namespace infero {

// Estimates add up along chains of decisions; they stay a count that is 0 or more.
inline int16_t addCosts(int16_t a, int16_t b) {
    const int sum = a + b;
    return sum > INT16_MAX ? int16_t{INT16_MAX} : static_cast<int16_t>(sum);
}

// Estimate of the operand at positions first to last of the rule's code.
int16_t estimateCost(int16_t first, int16_t last, int16_t rule, int16_t& cost);
// Estimate of the undetermined decision n from its first rule that needs a question.
int16_t estimateDecisionCost(int16_t n, int16_t& cost);
// 1 or 0 when decision n is settled now, -1 when it needs questions.
int16_t settleDecision(int16_t n, int16_t& value);
// Whether a settling runs, so that a proof nested in it can leave it open.
bool settlingRuns();
// 1 when a rule of decision n can be decided now and holds.
int16_t canProveNow(int16_t n, int16_t& value);
// 1 when decision n can be decided now and is not reached.
int16_t cannotProveNow(int16_t n, int16_t& value);

}  // namespace infero

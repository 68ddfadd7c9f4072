// Evaluation order: how many questions an operand still needs.
#pragma once

#include <cstdint>

namespace infero {

// Estimates add up along chains of decisions; they stay a count that is 0 or more.
inline int16_t addCosts(int16_t a, int16_t b) {
    const int sum = a + b;
    return sum > INT16_MAX ? int16_t{INT16_MAX} : static_cast<int16_t>(sum);
}

// The tokens first..last of code form one complete postfix expression.
bool isCompleteExpression(const int16_t* code, int16_t first, int16_t last);

// Estimate of the operand at positions first to last of rule r's code.
int16_t estimateCost(int16_t first, int16_t last, int16_t r, int16_t& cost);
// Estimate of the undetermined decision n from its first rule that needs a question.
int16_t estimateDecisionCost(int16_t n, int16_t& cost);

}  // namespace infero

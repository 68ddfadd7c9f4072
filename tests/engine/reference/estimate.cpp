#include "engine/reference/reference_engine.h"

#include <cstdint>

#include "engine/consultation.h"
#include "engine/stackguard.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero::reference {

namespace {

// Estimates add up along chains of decisions; they stay a count that is 0 or more.
int16_t addCosts(int16_t a, int16_t b) {
    const int sum = a + b;
    return sum > INT16_MAX ? int16_t{INT16_MAX} : static_cast<int16_t>(sum);
}

int16_t checkQuestionLiteral(const Rule& r, int16_t q) {
    if (q > questionCount) {
        setErrorText("Rule %d: Q%d does not exist!", r.number, q);
        failedRule = r.number;
        return RESULT_BAD_QUESTION;
    }
    if (q < 1) {
        setErrorText("Rule %d: Non-existent Question! You probably deleted the question.", r.number);
        failedRule = r.number;
        return RESULT_BAD_QUESTION;
    }
    return RESULT_OK;
}

// A decision met again while its own estimate runs lies on a circle of
// decisions; counting it as one question, like a decision being proved,
// ends the estimate and leaves the circle for the prover to report.
//
// A decision on a circle of the rules counts one question until it has a
// value: its estimate through the circle would depend on where the estimate
// entered it, and working that out for every way in takes time exponential
// in the circle.
int16_t estimateDecisionLiteral(int16_t n, int16_t& cost) {
    Decision& decision = decisions[n - 1];
    if (decision.proving == 1 || decision.costing == 1) {
        cost = 1;
        return RESULT_OK;
    }
    if (decision.value == -1 && liesOnCircle(n)) {
        cost = 1;
        return RESULT_OK;
    }
    decision.costing = 1;
    int16_t v = -1;
    if (int16_t result = settleDecision(n, v)) return result;
    if (v != -1) {
        cost = 0;
    } else if (int16_t result = estimateDecisionCost(n, cost)) {
        if (result == RESULT_LEFT_OPEN) decision.costing = 0;
        return result;
    }
    decision.costing = 0;
    return RESULT_OK;
}

int16_t estimateLiteral(int16_t position, int16_t rule, int16_t& cost) {
    const Rule& r = rules[rule];
    const int k = r.code[position] - TOKEN_LITERAL;
    if (k >= r.literalCount || k < 0) return RESULT_BAD_LITERAL;
    const int16_t n = r.litDecision[k];
    if (n != 0) {
        if (int16_t result = checkDecisionLiteral(r, n)) return result;
        return estimateDecisionLiteral(n, cost);
    }
    const int16_t q = r.litQuestion[k];
    if (int16_t result = checkQuestionLiteral(r, q)) return result;
    cost = questions[q - 1].answer == -1 ? 1 : 0;
    return RESULT_OK;
}

bool decides(int16_t op, int16_t x) {
    return (op == TOKEN_OR && x == 1) || (op == TOKEN_AND && x == 0);
}

// With Short Circuit on, an operand that needs no question is evaluated now:
// when it decides its node, the node needs nothing either.
int16_t decidedWithoutAsking(int16_t first, int16_t last, int16_t rule, int16_t op, int16_t cost,
                             bool& decided) {
    decided = false;
    if (cost != 0 || shortCircuit != 1) return RESULT_OK;
    int16_t x = 0;
    if (int16_t result = evaluateRange(first, last, rule, x)) return result;
    decided = decides(op, x);
    return RESULT_OK;
}

int16_t estimateBinary(int16_t first, int16_t last, int16_t rule, int16_t& cost) {
    const Rule& r = rules[rule];
    const int16_t op = r.code[last];
    if (op != TOKEN_AND && op != TOKEN_OR) return RESULT_BAD_COST_RANGE;
    int16_t start = 0;
    if (int16_t result = findRightOperand(r.code, last, start)) return result;
    if (start <= first || start >= last) return RESULT_BAD_COST_RANGE;
    const int16_t leftLast = static_cast<int16_t>(start - 1);
    const int16_t rightLast = static_cast<int16_t>(last - 1);
    bool decided = false;
    int16_t leftCost = 0;
    if (int16_t result = estimateCost(first, leftLast, rule, leftCost)) return result;
    if (int16_t result = decidedWithoutAsking(first, leftLast, rule, op, leftCost, decided)) return result;
    if (decided) {
        cost = 0;
        return RESULT_OK;
    }
    int16_t rightCost = 0;
    if (int16_t result = estimateCost(start, rightLast, rule, rightCost)) return result;
    if (int16_t result = decidedWithoutAsking(start, rightLast, rule, op, rightCost, decided)) return result;
    cost = decided ? int16_t{0} : addCosts(leftCost, rightCost);
    return RESULT_OK;
}

uint64_t stepLimit = 0;
uint64_t stepsTaken = 0;
bool limitReached = false;

}  // namespace

void limitEstimateSteps(uint64_t steps) {
    stepLimit = steps;
    stepsTaken = 0;
    limitReached = false;
}

bool gaveUp() {
    return limitReached;
}

int16_t estimateCost(int16_t first, int16_t last, int16_t rule, int16_t& cost) {
    if (stepLimit != 0 && ++stepsTaken > stepLimit) {
        limitReached = true;
        return RESULT_STACK_FULL;
    }
    if (engineStackExhausted()) return RESULT_STACK_FULL;
    const Rule& r = rules[rule];
    if (last < first || last >= r.codeLength || first < 0) return RESULT_BAD_COST_RANGE;
    if (first == last) return estimateLiteral(first, rule, cost);
    if (r.code[last] != TOKEN_NOT) return estimateBinary(first, last, rule, cost);
    return estimateCost(first, static_cast<int16_t>(last - 1), rule, cost);
}

int16_t estimateDecisionCost(int16_t n, int16_t& cost) {
    for (int r = 0; r < ruleCount; ++r) {
        const Rule& rule = rules[r];
        if (rule.thenDecision != n) continue;
        int16_t c = 0;
        if (int16_t result =
                estimateCost(0, static_cast<int16_t>(rule.codeLength - 1), static_cast<int16_t>(r), c))
            return result;
        if (c == 0) continue;
        cost = depthOptimization == 1 ? c : int16_t{1};
        return RESULT_OK;
    }
    cost = 0;
    return RESULT_OK;
}

}  // namespace infero::reference

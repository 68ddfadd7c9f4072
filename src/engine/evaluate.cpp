/*
 * Evaluates a rule's postfix condition recursively and stops as soon as the value is settled.
 * evaluateRange looks at the last token of a range: it handles a NOT itself and hands an AND or OR
 * to evaluateBinary, whose operands come back through evaluateOperand. At the leaves
 * evaluateLiteral reads a known decision value, asks a question or has a decision proved. A
 * nonzero result passes straight up, and value counts only with RESULT_OK.
 */
#include "engine/evaluate.h"

#include "engine/circles.h"
#include "engine/consultation.h"
#include "engine/estimate.h"
#include "engine/estimatecache.h"
#include "engine/literal.h"
#include "engine/prover.h"
#include "engine/settle.h"
#include "engine/stackguard.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

int16_t evaluateBinary(int16_t first, int16_t last, int16_t r, int16_t& value) {
    const Rule& rule = rules[r];
    const int16_t op = rule.code[last];
    // A range longer than one token must end in an operator.
    if (op != TOKEN_AND && op != TOKEN_OR) return RESULT_BAD_RANGE;
    int16_t start = 0;
    if (int16_t result = findRightOperandOf(r, last, start)) return result;
    // Both operands must hold at least one token; this also catches the -1 of an incomplete
    // expression.
    if (start <= first || start >= last) return RESULT_BAD_RANGE;
    const int16_t leftLast = static_cast<int16_t>(start - 1);
    const int16_t rightLast = static_cast<int16_t>(last - 1);
    int16_t leftCost = 0;
    int16_t rightCost = 0;
    if (int16_t result = estimateCost(first, leftLast, r, leftCost)) return result;
    if (int16_t result = estimateCost(start, rightLast, r, rightCost)) return result;
    // Equal costs keep the left operand first; costs 2 and 1 put the right one first.
    const bool rightFirst = leftCost > rightCost;
    const int16_t firstFrom = rightFirst ? start : first;
    const int16_t firstTo = rightFirst ? rightLast : leftLast;
    const int16_t otherFrom = rightFirst ? first : start;
    const int16_t otherTo = rightFirst ? leftLast : rightLast;
    int16_t x = 0;
    if (int16_t result = evaluateOperand(firstFrom, firstTo, r, x)) return result;
    // After a 1 under OR or a 0 under AND the other operand is not evaluated, so it puts no
    // question to the user.
    if (decides(op, x)) {
        value = x;
        return RESULT_OK;
    }
    int16_t y = 0;
    if (int16_t result = evaluateOperand(otherFrom, otherTo, r, y)) return result;
    value = op == TOKEN_OR ? (x == 1 || y == 1) : (x == 1 && y == 1);
    return RESULT_OK;
}

}  // namespace

int16_t evaluateRange(int16_t first, int16_t last, int16_t r, int16_t& value) {
    // Nested conditions recurse through here, so the stack is checked before going deeper.
    if (engineStackExhausted()) return RESULT_STACK_FULL;
    const Rule& rule = rules[r];
    if (last < first || first < 0 || last >= rule.codeLength) return RESULT_BAD_RANGE;
    if (first == last) return evaluateLiteral(last, r, value);
    if (rule.code[last] != TOKEN_NOT) return evaluateBinary(first, last, r, value);
    int16_t x = 0;
    if (int16_t result = evaluateRange(first, static_cast<int16_t>(last - 1), r, x)) return result;
    value = x == 0 ? 1 : 0;
    return RESULT_OK;
}

int16_t evaluateOperand(int16_t first, int16_t last, int16_t r, int16_t& value) {
    if (last < first) return RESULT_EMPTY_OPERAND;
    if (first == last) return evaluateLiteral(first, r, value);
    return evaluateRange(first, last, r, value);
}

int16_t evaluateLiteral(int16_t position, int16_t r, int16_t& value) {
    const Rule& rule = rules[r];
    if (position < 0 || position >= rule.codeLength) return RESULT_BAD_POSITION;
    const int k = rule.code[position] - TOKEN_LITERAL;
    if (k < 0 || k >= rule.literalCount) return RESULT_BAD_LITERAL;
    // 0 marks a question literal, since decisions count from 1.
    const int16_t n = rule.litDecision[k];
    if (n == 0) return askQuestion(rule.litQuestion[k], rule.litAnswer[k], rule.thenDecision, value);
    // Must come before the indexing below: n may be negative or above decisionCount.
    if (int16_t result = checkDecisionLiteral(rule, n)) return result;
    const Decision& decision = decisions[n - 1];
    if (decision.value == -1) {
        // Met while being proved by a decision it does not need: no circle of
        // the rules, only a proof that settling nested.
        if (decision.proving == 1 && settlingRuns() && !needEachOther(n, rule.thenDecision))
            return RESULT_LEFT_OPEN;
        return proveDecision(n, value);
    }
    value = decision.value;
    return RESULT_OK;
}

// Counts operands from the operator down: each literal closes one, each
// binary operator opens one more. A code that is no complete expression
// runs out before the count closes; the start then lies before the range,
// which the callers report.
int16_t findRightOperand(const int16_t* code, int16_t position, int16_t& start) {
    // Two operands take at least two tokens, so a binary operator stands at position 2 or later.
    if (position <= 1) return RESULT_BAD_OPERATOR;
    int open = 0;
    // With three literals, an AND and an OR at positions 0 to 4, the count from the OR runs 1, 2,
    // 1, 0 and stops at position 1: the right operand is 1 to 3, the left one 0.
    for (int i = position; i >= 0; --i) {
        if (code[i] >= TOKEN_LITERAL) {
            --open;
        } else if (code[i] != TOKEN_NOT) {
            ++open;
        }
        if (open == 0) {
            start = static_cast<int16_t>(i);
            return RESULT_OK;
        }
    }
    start = -1;
    return RESULT_OK;
}

}  // namespace infero

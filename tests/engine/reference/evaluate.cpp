/*
 * Evaluates a rule's compiled postfix condition from its last token back, asking questions and
 * proving decisions as its literals need them. A range is split at its final operator and its
 * parts are evaluated in turn; a decision without a value leads to proveDecision, so the recursion
 * crosses from rule to rule. Cost estimates choose which operand goes first. Failures travel up as
 * nonzero result codes, while truth values come back through a reference parameter.
 */
#include <vector>

#include "engine/consultation.h"
#include "engine/reference/reference_engine.h"
#include "engine/stackguard.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero::reference {

namespace {

// A true operand settles an OR and a false one an AND; the other operand is then skipped and its
// questions are not asked.
bool decides(int16_t op, int16_t x) {
    return (op == TOKEN_OR && x == 1) || (op == TOKEN_AND && x == 0);
}

int16_t evaluateBinary(int16_t first, int16_t last, int16_t rule, int16_t& value) {
    const Rule& r = rules[rule];
    const int16_t op = r.code[last];
    // A range longer than one token must end in an operator.
    if (op != TOKEN_AND && op != TOKEN_OR) return RESULT_BAD_RANGE;
    int16_t start = 0;
    if (int16_t result = findRightOperand(r.code, last, start)) return result;
    // Both operands must hold at least one token. For "a b AND" at 0 to 2 the start is 1, giving 0
    // to 0 and 1 to 1; a start of -1 fails here.
    if (start <= first || start >= last) return RESULT_BAD_RANGE;
    const int16_t leftLast = static_cast<int16_t>(start - 1);
    const int16_t rightLast = static_cast<int16_t>(last - 1);
    int16_t leftCost = 0;
    int16_t rightCost = 0;
    // Both estimates come before any evaluation, so a bad number in either operand can end the run
    // before a question is asked.
    if (int16_t result = estimateCost(first, leftLast, rule, leftCost)) return result;
    if (int16_t result = estimateCost(start, rightLast, rule, rightCost)) return result;
    // The cheaper operand goes first, and a tie keeps the written order: costs 3 and 1 start on
    // the right, 1 and 1 on the left.
    const bool rightFirst = leftCost > rightCost;
    const int16_t firstFrom = rightFirst ? start : first;
    const int16_t firstTo = rightFirst ? rightLast : leftLast;
    const int16_t otherFrom = rightFirst ? first : start;
    const int16_t otherTo = rightFirst ? leftLast : rightLast;
    int16_t x = 0;
    if (int16_t result = evaluateOperand(firstFrom, firstTo, rule, x)) return result;
    if (decides(op, x)) {
        value = x;
        return RESULT_OK;
    }
    int16_t y = 0;
    if (int16_t result = evaluateOperand(otherFrom, otherTo, rule, y)) return result;
    value = op == TOKEN_OR ? (x == 1 || y == 1) : (x == 1 && y == 1);
    return RESULT_OK;
}

}  // namespace

int16_t evaluateRange(int16_t first, int16_t last, int16_t rule, int16_t& value) {
    // Checked at each level, since nested conditions and chains of decisions both deepen the
    // recursion.
    if (engineStackExhausted()) return RESULT_STACK_FULL;
    const Rule& r = rules[rule];
    if (last < first || first < 0 || last >= r.codeLength) return RESULT_BAD_RANGE;
    if (first == last) return evaluateLiteral(last, rule, value);
    if (r.code[last] != TOKEN_NOT) return evaluateBinary(first, last, rule, value);
    int16_t x = 0;
    if (int16_t result = evaluateRange(first, static_cast<int16_t>(last - 1), rule, x)) return result;
    value = x == 0 ? 1 : 0;
    return RESULT_OK;
}

int16_t evaluateOperand(int16_t first, int16_t last, int16_t rule, int16_t& value) {
    if (last < first) return RESULT_EMPTY_OPERAND;
    if (first == last) return evaluateLiteral(first, rule, value);
    return evaluateRange(first, last, rule, value);
}

int16_t evaluateLiteral(int16_t position, int16_t rule, int16_t& value) {
    const Rule& r = rules[rule];
    if (position < 0 || position >= r.codeLength) return RESULT_BAD_POSITION;
    // A literal token is TOKEN_LITERAL plus its index in the rule's literal arrays; an operator
    // gives a negative k.
    const int k = r.code[position] - TOKEN_LITERAL;
    if (k < 0 || k >= r.literalCount) return RESULT_BAD_LITERAL;
    const int16_t n = r.litDecision[k];
    if (n == 0) return askQuestion(r.litQuestion[k], r.litAnswer[k], r.thenDecision, value);
    if (int16_t result = checkDecisionLiteral(r, n)) return result;
    const Decision& decision = decisions[n - 1];
    if (decision.value == -1) {
        // Met while being proved by a decision it does not need: no circle of
        // the rules, only a proof that settling nested.
        if (decision.proving == 1 && settlingRuns() && !needsThrough(n, r.thenDecision))
            return RESULT_LEFT_OPEN;
        // A decision already being proved also goes this way when the rules do form a circle.
        return proveDecision(n, value);
    }
    value = decision.value;
    return RESULT_OK;
}

// A walk through the rules from decision from. The estimates ask this at
// every decision literal: the walk reuses its lists.
bool needsThrough(int16_t from, int16_t to) {
    // Every call shares these lists, so two threads must not run this at once.
    static std::vector<bool> seen;
    static std::vector<int16_t> pending;
    seen.assign(static_cast<size_t>(decisionCount) + 1, false);
    pending.assign(1, from);
    seen[from] = true;
    while (!pending.empty()) {
        const int16_t d = pending.back();
        pending.pop_back();
        for (int i = 0; i < ruleCount; ++i) {
            const Rule& rule = rules[i];
            if (rule.thenDecision != d) continue;
            for (int k = 0; k < rule.literalCount; ++k) {
                const int16_t n = rule.litDecision[k];
                // The target is tested before the seen mark, so with from equal to to the answer
                // is true only if a path leads back.
                if (n == to) return true;
                if (n < 1 || n > decisionCount || seen[n]) continue;
                seen[n] = true;
                pending.push_back(n);
            }
        }
    }
    return false;
}

int16_t checkDecisionLiteral(const Rule& r, int16_t n) {
    if (n > decisionCount) {
        setErrorText("'if' part of Rule %d: decision %d does not exist!", r.number, n);
        failedRule = r.number;
        return RESULT_BAD_DECISION;
    }
    if (n < 1) {
        setErrorText("'if' part of Rule %d: Non-existent decision! You probably deleted the decision.",
                     r.number);
        failedRule = r.number;
        return RESULT_BAD_DECISION;
    }
    return RESULT_OK;
}

// Counts operands from the operator down: each literal closes one, each
// binary operator opens one more. A code that is no complete expression
// runs out before the count closes; the start then lies before the range,
// which the callers report.
int16_t findRightOperand(const int16_t* code, int16_t position, int16_t& start) {
    // A binary operator needs two tokens before it, so index 2 is the lowest it can have.
    if (position <= 1) return RESULT_BAD_OPERATOR;
    int open = 0;
    // For "a b NOT AND" the AND opens one, NOT changes nothing and b closes it, so the start is 1
    // and the NOT stays with the right operand.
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

}  // namespace infero::reference

#include "engine/estimate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/consultation.h"
#include "engine/estimatecache.h"
#include "engine/evaluate.h"
#include "engine/literal.h"
#include "engine/settle.h"
#include "engine/stackguard.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

// Decision n's literal estimate worked out: apart from the checks before it,
// so that the many estimates that find their result kept stay small calls.
__attribute__((noinline)) int16_t estimateDecisionLiteralAfresh(int16_t n, int16_t& cost) {
    const CacheWork work = beginDecisionCost(n);
    const uint64_t mark = stateMark();
    int16_t v = -1;
    if (int16_t result = settleDecision(n, v)) return result;
    if (v != -1) {
        cost = 0;
    } else if (firstNeedKnown(n, mark, cost)) {
        // The settling estimated every rule in this same state.
    } else if (int16_t result = estimateDecisionCost(n, cost)) {
        if (result == RESULT_LEFT_OPEN) abandonDecisionCost(work, n);
        return result;
    }
    endDecisionCost(work, n, cost);
    return RESULT_OK;
}

// A decision met again while its own estimate runs lies on a circle of
// decisions; counting it as one question, like a decision being proved,
// ends the estimate and leaves the circle for the prover to report. An
// estimate never goes round a circle of the rules.
int16_t estimateDecisionLiteral(int16_t n, int16_t& cost) {
    switch (circleOf(decisions[n - 1])) {
        case OnCircle::BeingEstimated:
            noteCostingRead(n);
            [[fallthrough]];
        case OnCircle::BeingProved:
            cost = 1;
            return RESULT_OK;
        case OnCircle::No:
            break;
    }
    // Neither its settling nor its rules can change what a decided literal costs.
    if (const int16_t known = decisionLiteralCostWithoutRules(n); known >= 0) {
        cost = known;
        return RESULT_OK;
    }
    if (findDecisionCost(n, cost)) return RESULT_OK;
    return estimateDecisionLiteralAfresh(n, cost);
}

int16_t estimateLiteral(int16_t position, int16_t r, int16_t& cost) {
    const Rule& rule = rules[r];
    const int k = rule.code[position] - TOKEN_LITERAL;
    if (k >= rule.literalCount || k < 0) return RESULT_BAD_LITERAL;
    const int16_t n = rule.litDecision[k];
    if (n != 0) {
        if (int16_t result = checkDecisionLiteral(rule, n)) return result;
        return estimateDecisionLiteral(n, cost);
    }
    const int16_t q = rule.litQuestion[k];
    if (int16_t result = checkQuestionLiteral(rule, q)) return result;
    cost = questionLiteralCost(q);
    return RESULT_OK;
}

// With Short Circuit on, an operand that needs no question is evaluated now:
// when it decides its node, the node needs nothing either.
int16_t decidedWithoutAsking(int16_t first, int16_t last, int16_t r, int16_t op, int16_t cost,
                             bool& decided) {
    decided = false;
    if (cost != 0 || shortCircuit != 1) return RESULT_OK;
    // A literal of an answered question or a decided decision evaluates to
    // what is known without changing anything.
    if (first == last) {
        const int8_t known = literalValueNow(rules[r], rules[r].code[first] - TOKEN_LITERAL);
        if (known >= 0) {
            decided = decides(op, known);
            return RESULT_OK;
        }
    }
    int16_t x = 0;
    const FreeEvaluation mark = beginFreeEvaluation();
    if (int16_t result = evaluateRange(first, last, r, x)) {
        abandonFreeEvaluation(mark);
        return result;
    }
    endFreeEvaluation(mark);
    decided = decides(op, x);
    return RESULT_OK;
}

int16_t estimateBinary(int16_t first, int16_t last, int16_t r, int16_t& cost) {
    const Rule& rule = rules[r];
    const int16_t op = rule.code[last];
    if (op != TOKEN_AND && op != TOKEN_OR) return RESULT_BAD_COST_RANGE;
    int16_t start = 0;
    if (int16_t result = findRightOperandOf(r, last, start)) return result;
    if (start <= first || start >= last) return RESULT_BAD_COST_RANGE;
    const int16_t leftLast = static_cast<int16_t>(start - 1);
    const int16_t rightLast = static_cast<int16_t>(last - 1);
    bool decided = false;
    int16_t leftCost = 0;
    if (int16_t result = estimateCost(first, leftLast, r, leftCost)) return result;
    if (int16_t result = decidedWithoutAsking(first, leftLast, r, op, leftCost, decided)) return result;
    if (decided) {
        cost = 0;
        return RESULT_OK;
    }
    int16_t rightCost = 0;
    if (int16_t result = estimateCost(start, rightLast, r, rightCost)) return result;
    if (int16_t result = decidedWithoutAsking(start, rightLast, r, op, rightCost, decided)) return result;
    cost = decided ? int16_t{0} : addCosts(leftCost, rightCost);
    return RESULT_OK;
}

// A stack shared by the passes that nest through decision literals: each
// pass works above the height it found and gives it back. Items are named by
// index, as a nested pass may move them.
template <typename Item>
class SharedStack {
public:
    size_t height() const { return height_; }
    void push(const Item& item) {
        if (height_ == items_.size()) items_.resize(2 * items_.size() + 64);
        items_[height_++] = item;
    }
    void pop() { --height_; }
    void cutTo(size_t height) { height_ = height; }
    Item& operator[](size_t index) { return items_[index]; }
    Item& top() { return items_[height_ - 1]; }
    const Item* from(size_t index) const { return items_.data() + index; }

private:
    std::vector<Item> items_;
    size_t height_ = 0;
};

// An operand being summed: its tokens first..last and its estimate.
struct Operand {
    int16_t first;
    int16_t last;
    int16_t cost;
};

SharedStack<Operand> operands;
SharedStack<RangeCost> workedRanges;
SharedStack<int16_t> closers;

// One pass over the complete expression first..last of rule r.
struct SumPass {
    int16_t first;
    int16_t last;
    int16_t r;
    size_t operandBase;
    size_t closerBase;
    bool closersKnown;
};

int16_t& closerOf(const SumPass& pass, int16_t position) {
    return closers[pass.closerBase + static_cast<size_t>(position - pass.first)];
}

// For every operand of the pass, the operator that takes it (-1 for the whole).
void markClosers(SumPass& pass) {
    for (int16_t i = pass.first; i <= pass.last; ++i) closers.push(-1);
    const int16_t* code = rules[pass.r].code;
    const size_t height = operands.height();
    for (int16_t i = pass.first; i <= pass.last; ++i) {
        const int16_t token = code[i];
        if (token >= TOKEN_LITERAL) {
            operands.push({i, i, 0});
            continue;
        }
        const size_t taken = operands.height() - (token == TOKEN_NOT ? 1 : 2);
        const int16_t start = operands[taken].first;
        for (size_t k = taken; k < operands.height(); ++k) closerOf(pass, operands[k].last) = i;
        operands.cutTo(taken);
        operands.push({start, i, 0});
    }
    operands.cutTo(height);
    pass.closersKnown = true;
}

// Short Circuit on (the desktop program can switch it while a question
// waits): an operand that needs no question and decides its AND or OR gives
// that node 0 at once, and the node is complete in turn. position moves to
// the last token worked out.
int16_t foldDecidedOperands(SumPass& pass, int16_t& position) {
    if (!pass.closersKnown) markClosers(pass);
    const int16_t* code = rules[pass.r].code;
    for (;;) {
        const Operand top = operands.top();
        const int16_t closer = closerOf(pass, top.last);
        if (closer < 0 || code[closer] == TOKEN_NOT || shortCircuit != 1 || top.cost != 0) return RESULT_OK;
        int16_t x = 0;
        if (int16_t result = evaluateRange(top.first, top.last, pass.r, x)) return result;
        if (!decides(code[closer], x)) return RESULT_OK;
        const size_t count = operands.height() - pass.operandBase;
        if (count >= 2 && closerOf(pass, operands[operands.height() - 2].last) == closer) operands.pop();
        Operand& whole = operands.top();
        whole.cost = 0;
        whole.last = closer;
        workedRanges.push({whole.first, closer, 0});
        position = closer;
    }
}

// The literals are estimated from left to right, as the walk through the
// operands takes them; each operand's estimate is the sum of its literals'.
int16_t sumOperands(SumPass& pass, int16_t& cost) {
    const int16_t* code = rules[pass.r].code;
    for (int16_t i = pass.first; i <= pass.last; ++i) {
        const int16_t token = code[i];
        if (token >= TOKEN_LITERAL) {
            int16_t c = 0;
            if (int16_t result = estimateCost(i, i, pass.r, c)) return result;
            operands.push({i, i, c});
        } else {
            if (token != TOKEN_NOT) {
                const int16_t right = operands.top().cost;
                operands.pop();
                operands.top().cost = addCosts(operands.top().cost, right);
            }
            operands.top().last = i;
            workedRanges.push({operands.top().first, i, operands.top().cost});
        }
        if (shortCircuit != 1) continue;
        if (int16_t result = foldDecidedOperands(pass, i)) return result;
    }
    cost = operands.top().cost;
    return RESULT_OK;
}

// With Short Circuit off an estimate only adds up its literals', so one pass
// over the code gives every operand of the range, without a walk through them.
int16_t sumRange(const CacheWork& work, int16_t first, int16_t last, int16_t r, int16_t& cost) {
    SumPass pass{first, last, r, operands.height(), closers.height(), false};
    const size_t rangeBase = workedRanges.height();
    const int16_t result = sumOperands(pass, cost);
    if (result != RESULT_OK) {
        abandonWork(work);
    } else {
        endRangeCosts(work, r, workedRanges.from(rangeBase), workedRanges.height() - rangeBase);
    }
    operands.cutTo(pass.operandBase);
    closers.cutTo(pass.closerBase);
    workedRanges.cutTo(rangeBase);
    return result;
}

// In a rule whose code is one complete expression, the tokens first..last
// are one exactly when they are the operand that ends at last.
bool isCompleteRange(int16_t first, int16_t last, int16_t r) {
    if (const int16_t* starts = operandStartsOf(r)) return starts[last] == first;
    return isCompleteExpression(rules[r].code, first, last);
}

// The estimate of a range of more than one token worked out: apart from the
// checks before it, so that the many estimates that find their result kept,
// and those of single literals, stay small calls.
__attribute__((noinline)) int16_t estimateRangeAfresh(int16_t first, int16_t last, int16_t r, int16_t& cost) {
    const CacheWork work = beginRangeCost();
    if (shortCircuit != 1 && isCompleteRange(first, last, r)) return sumRange(work, first, last, r, cost);
    const int16_t result = rules[r].code[last] != TOKEN_NOT
                               ? estimateBinary(first, last, r, cost)
                               : estimateCost(first, static_cast<int16_t>(last - 1), r, cost);
    if (result != RESULT_OK) {
        abandonWork(work);
        return result;
    }
    endRangeCost(work, r, first, last, cost);
    return RESULT_OK;
}

}  // namespace

bool isCompleteExpression(const int16_t* code, int16_t first, int16_t last) {
    int open = 0;
    for (int16_t i = first; i <= last; ++i) {
        const int16_t token = code[i];
        if (token >= TOKEN_LITERAL) {
            ++open;
        } else if (token == TOKEN_AND || token == TOKEN_OR) {
            if (open < 2) return false;
            --open;
        } else if (token != TOKEN_NOT || open < 1) {
            return false;
        }
    }
    return open == 1;
}

int16_t estimateCost(int16_t first, int16_t last, int16_t r, int16_t& cost) {
    if (engineStackExhausted()) return RESULT_STACK_FULL;
    const Rule& rule = rules[r];
    if (last < first || last >= rule.codeLength || first < 0) return RESULT_BAD_COST_RANGE;
    if (first == last) {
        noteLiteralCost(r);
        return estimateLiteral(first, r, cost);
    }
    if (findRangeCost(r, first, last, cost)) return RESULT_OK;
    return estimateRangeAfresh(first, last, r, cost);
}

int16_t estimateDecisionCost(int16_t n, int16_t& cost) {
    for (const int16_t r : RulesOf(n)) {
        int16_t c = 0;
        if (int16_t result = estimateCost(0, static_cast<int16_t>(rules[r].codeLength - 1), r, c))
            return result;
        if (c == 0) continue;
        cost = depthOptimization == 1 ? c : int16_t{1};
        return RESULT_OK;
    }
    cost = 0;
    return RESULT_OK;
}

}  // namespace infero

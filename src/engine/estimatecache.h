// Remembered estimates for one consultation.
//
// An estimate, the settling of a decision and the estimate of a decision
// literal are pure functions of the consultation's state (answers, values,
// proving flags, the options) as long as nothing changes that state while
// they run, so their results are kept. What each result may depend on is
// known from the rules: a rule's estimates read its own literals, a
// decision's read its rules. A change of a question or a decision marks the
// results that can read it, and those that read them, as stale, except where
// it only makes literals cost less (an answer, a decision being proved or
// reaching its value): the results that read them are then worked out again
// at once, where that gives what working them out afresh would.
//
// A result worked out while the state changed is not kept. Two things depend
// on the path rather than on the state, and a kept result carries them: a
// decision whose own estimate is running counts 1 for the circle it closes
// (the costing flag), so a result that met such a flag holds only while that
// estimate still runs; and the rules it pushed on ruleStack must still fit
// where it is used again. A decision's estimate that starts makes stale what
// was kept from reading it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/operandstarts.h"

namespace infero {

// Builds the tables for the validated model in the globals, and drops them.
// Outside a consultation every estimate is worked out afresh.
void startEstimateCache();
void stopEstimateCache();

// The consultation's state changed: a question's answer, or a decision's
// value, reported or proving flag (given as they were before).
void noteQuestionChanged(int16_t q);
// Question q, unanswered until now, has its answer.
void noteQuestionAnswered(int16_t q);
// costBefore is what its literal cost before, when the caller knows it, else -1.
void noteDecisionChanged(int16_t n, int16_t oldValue, int16_t oldProving, int16_t costBefore = -1);

// A mark of the consultation's state: the same mark later means nothing
// changed in between. Outside a consultation nothing is known to stay.
uint64_t stateMark();
bool stateUnchangedSince(uint64_t mark);

// The highest ruleStack entry in use, as evaluateRule pushes.
void noteRuleStackTop(int16_t top);

// The rules (indexes from 0) whose THEN part is decision n, in rule order.
class RulesOf {
public:
    explicit RulesOf(int16_t n);
    const int16_t* begin() const { return first_; }
    const int16_t* end() const { return last_; }

private:
    std::vector<int16_t> scanned_;
    const int16_t* first_;
    const int16_t* last_;
};

// The operand starts of the consultation running now; null outside one.
extern const OperandStarts* consultedOperandStarts;
// During a consultation, by token of rule r: where the operand that ends
// there starts; null outside one or where the code is no complete expression.
inline const int16_t* operandStartsOf(int16_t r) {
    return consultedOperandStarts != nullptr ? consultedOperandStarts->of(r) : nullptr;
}

// The first decision from n on (n itself included) whose value is -1, that
// is not being proved and whose settling is not known to give -1 whatever
// the path or to give -1 and change nothing; 0 when there is none. Only these can be settled by a pass.
int16_t nextDecisionToSettle(int32_t n);

// With Decision Depth on: decision n's settling would give -1 and change
// nothing, known from the answers and values alone.
bool settlesToNothing(int16_t n);

// One piece of work whose result may be kept: begun before it runs, ended
// with whether the result can be kept (the epoch is not advanced, no outer
// costing flag was read, no failure).
struct CacheWork {
    uint64_t epoch;
    int32_t frameDepth;
    uint64_t readStamp;
    int32_t outerPeak;
    int16_t stackTop;
};

// Kept estimate of the operand first..last (more than one token) of rule.
bool findRangeCost(int16_t rule, int16_t first, int16_t last, int16_t& cost);
CacheWork beginRangeCost();
void endRangeCost(const CacheWork& work, int16_t rule, int16_t first, int16_t last, int16_t cost);

// Several ranges of rule worked out in one piece of work: kept together or not at all.
struct RangeCost {
    int16_t first;
    int16_t last;
    int16_t cost;
};
void endRangeCosts(const CacheWork& work, int16_t rule, const RangeCost* costs, size_t count);

// A single literal of rule is estimated: nothing is kept for it, but what
// reads it must go stale with it.
void noteLiteralCost(int16_t rule);

// Kept estimate of the literal of decision n (not being proved or estimated).
bool findDecisionCost(int16_t n, int16_t& cost);
// Sets n's costing flag for its estimate; the end clears it.
CacheWork beginDecisionCost(int16_t n);
void endDecisionCost(const CacheWork& work, int16_t n, int16_t cost);
// Ends n's estimate without a result, when the settling around it gives up.
void abandonDecisionCost(const CacheWork& work, int16_t n);
// A decision literal met while that decision's own estimate runs.
void noteCostingRead(int16_t n);

// Kept settling of decision n with Decision Depth on; a kept 1 also puts
// back the rule that proved it.
bool findSettled(int16_t n, int16_t& value);
CacheWork beginSettled();
void endSettled(const CacheWork& work, int16_t n, int16_t value);

// With Short Circuit on and Decision Depth off, an estimate evaluates an
// operand that needs no question: that asks nothing, and the decisions it
// proves had literals that cost 0 before and cost 0 after, so the work around
// it is still what working it out afresh would give and may be kept. The
// mark is taken before the evaluation and handed back after it succeeded.
// What the evaluation made stale stays a way through to its readers, as the
// work around it may have read it.
struct FreeEvaluation {
    uint64_t epoch;
    int16_t shortCircuit;
    int16_t depthOptimization;
    size_t clearedHeight;
};
FreeEvaluation beginFreeEvaluation();
void endFreeEvaluation(const FreeEvaluation& mark);
// The evaluation failed: nothing around it is kept.
void abandonFreeEvaluation(const FreeEvaluation& mark);

// Ends a piece of work that failed: nothing is kept.
void abandonWork(const CacheWork& work);

}  // namespace infero

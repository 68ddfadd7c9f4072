// What the engine knows about one literal of a rule's condition: whether it
// names something that exists, what it costs and what it is worth, without
// asking or proving. Every part of the engine that needs one of these facts
// asks here, so each fact is written once.
#pragma once

#include <cstdint>

#include "engine/consultation.h"
#include "kb/model.h"

namespace infero {

// Reports a decision literal n of rule that names no decision, or a question
// literal q that names no question: the message, failedRule and the result.
int16_t badDecisionLiteral(const Rule& rule, int16_t n);
int16_t badQuestionLiteral(const Rule& rule, int16_t q);

// RESULT_BAD_DECISION, with its message and failedRule, when decision literal
// n of rule names no decision; RESULT_OK otherwise. Asked for every literal
// met, so the check is inline and only the report is not.
inline int16_t checkDecisionLiteral(const Rule& rule, int16_t n) {
    return n >= 1 && n <= decisionCount ? int16_t{RESULT_OK} : badDecisionLiteral(rule, n);
}
// RESULT_BAD_QUESTION, with the estimate's message and failedRule, when
// question literal q of rule names no question; RESULT_OK otherwise.
inline int16_t checkQuestionLiteral(const Rule& rule, int16_t q) {
    return q >= 1 && q <= questionCount ? int16_t{RESULT_OK} : badQuestionLiteral(rule, q);
}
// Question q exists and has an answer a.
inline bool answerExists(int16_t q, int16_t a) {
    return q >= 1 && q <= questionCount && a >= 1 && a <= questions[q - 1].answerCount;
}

// A question literal needs one question until its question is answered,
// whichever answer the literal asks for.
inline int16_t questionLiteralCost(int16_t q) {
    return questions[q - 1].answer == -1 ? 1 : 0;
}

// Why a decision literal counts as one question whatever its rules hold: the
// decision is being proved, or its own estimate runs around this one, so the
// literal closes a circle.
enum class OnCircle { No, BeingProved, BeingEstimated };
inline OnCircle circleOf(const Decision& decision) {
    if (decision.proving == 1) return OnCircle::BeingProved;
    if (decision.costing == 1) return OnCircle::BeingEstimated;
    return OnCircle::No;
}

// A decision on a circle of the rules counts one question until it has a
// value: its estimate through the circle would depend on where the estimate
// entered it, and working that out for every way in takes time exponential
// in the circle.
bool countsOneOnCircleOfRules(int16_t n);

// What decision literal n costs when its rules need not be looked at: 1 on a
// circle, 0 once the decision has its value; -1 when only its rules can tell.
int16_t decisionLiteralCostWithoutRules(int16_t n);

// What literal k of rule evaluates to from the answers and values known now:
// 1 or 0, or -1 when evaluating it would ask, prove or fail.
int8_t literalValueNow(const Rule& rule, int k);

}  // namespace infero

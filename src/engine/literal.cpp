/*
 * Answers what the present state tells about a literal. The two report functions are the slow path
 * behind the inline checks in the header and leave a message and failedRule behind. The cost
 * functions index the decision directly, so n must have been checked before, while literalValueNow
 * checks its literal itself and reports nothing.
 */
#include "engine/literal.h"

#include "engine/circles.h"
#include "engine/consultation.h"
#include "kb/model.h"

namespace infero {

int16_t badDecisionLiteral(const Rule& rule, int16_t n) {
    if (n > decisionCount) {
        setErrorText("'if' part of Rule %d: decision %d does not exist!", rule.number, n);
        failedRule = rule.number;
        return RESULT_BAD_DECISION;
    }
    if (n < 1) {
        setErrorText("'if' part of Rule %d: Non-existent decision! You probably deleted the decision.",
                     rule.number);
        failedRule = rule.number;
        return RESULT_BAD_DECISION;
    }
    return RESULT_OK;
}

int16_t badQuestionLiteral(const Rule& rule, int16_t q) {
    if (q > questionCount) {
        setErrorText("Rule %d: Q%d does not exist!", rule.number, q);
        failedRule = rule.number;
        return RESULT_BAD_QUESTION;
    }
    if (q < 1) {
        setErrorText("Rule %d: Non-existent Question! You probably deleted the question.", rule.number);
        failedRule = rule.number;
        return RESULT_BAD_QUESTION;
    }
    return RESULT_OK;
}

bool countsOneOnCircleOfRules(int16_t n) {
    return decisions[n - 1].value == -1 && onCircle(n);
}

int16_t decisionLiteralCostWithoutRules(int16_t n) {
    const Decision& decision = decisions[n - 1];
    // Comes before the value test: a decision being proved or estimated costs 1 even if it has a
    // value.
    if (circleOf(decision) != OnCircle::No || countsOneOnCircleOfRules(n)) return 1;
    // Here -1 is no cost but tells the caller to look at the rules.
    return decision.value != -1 ? int16_t{0} : int16_t{-1};
}

int8_t literalValueNow(const Rule& rule, int k) {
    if (k < 0 || k >= rule.literalCount) return -1;
    const int16_t n = rule.litDecision[k];
    if (n != 0) {
        if (n < 1 || n > decisionCount) return -1;
        const int16_t value = decisions[n - 1].value;
        return value == 0 || value == 1 ? static_cast<int8_t>(value) : int8_t{-1};
    }
    const int16_t q = rule.litQuestion[k];
    const int16_t a = rule.litAnswer[k];
    if (!answerExists(q, a)) return -1;
    const int16_t answer = questions[q - 1].answer;
    // Without this test an unanswered question would differ from a and pass as a known 0.
    if (answer == -1) return -1;
    // With answer 2 recorded, a literal asking for 2 gives 1 and one asking for 3 gives 0.
    return answer == a ? 1 : 0;
}

}  // namespace infero

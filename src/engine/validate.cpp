/*
 * Checks the rules against the decisions and, once they pass, prepares the state a consultation
 * starts from. validateModel stops at the first failure and returns its code. The two passes share
 * a scratch array: checkRules marks the decisions that rules conclude, and
 * checkEveryDecisionConcluded then looks for one left unmarked.
 */
#include "engine/validate.h"

#include "engine/consultation.h"
#include "kb/blocks.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

int16_t checkThenDecision(const Rule& rule) {
    const int16_t then = rule.thenDecision;
    if (then > decisionCount) {
        setErrorText("'Then' part of Rule %d: decision %d does not exist!", rule.number, then);
        failedRule = rule.number;
        return RESULT_BAD_DECISION;
    }
    if (then < 1) {
        setErrorText("'Then' part of Rule %d: Non-existent decision! You probably deleted the decision.",
                     rule.number);
        failedRule = rule.number;
        return RESULT_BAD_DECISION;
    }
    return RESULT_OK;
}

// Only a direct mention of the THEN decision is caught here; longer circles
// are met by the prover.
int16_t checkDirectCircle(const Rule& rule) {
    for (int i = 0; i < rule.codeLength; ++i) {
        // Codes from TOKEN_LITERAL upward index the rule's literals: TOKEN_LITERAL + 2 gives row
        // 2, while a smaller code gives a negative k.
        const int k = rule.code[i] - TOKEN_LITERAL;
        // A token that names no row is the prover's to report.
        if (k < 0 || k >= rule.literalCount) continue;
        if (rule.litDecision[k] != rule.thenDecision) continue;
        setErrorText("Circular argument for decision %d in rule %d!", rule.thenDecision, rule.number);
        failedRule = rule.number;
        return RESULT_CIRCULAR;
    }
    return RESULT_OK;
}

int16_t checkRules(int16_t* seen) {
    for (int r = 0; r < ruleCount; ++r) {
        Rule& rule = rules[r];
        // Numbered before the checks, since their messages and failedRule use the number.
        rule.number = static_cast<int16_t>(r + 1);
        if (int16_t result = checkThenDecision(rule)) return result;
        if (int16_t result = checkDirectCircle(rule)) return result;
        // checkThenDecision has already confined thenDecision to 1..decisionCount, so this index
        // stays inside seen. Several rules may conclude one decision.
        seen[rule.thenDecision - 1] = 1;
    }
    return RESULT_OK;
}

int16_t checkEveryDecisionConcluded(const int16_t* seen) {
    for (int d = 1; d <= decisionCount; ++d) {
        if (seen[d - 1] != 0) continue;
        setErrorText("Decision %d does not appear in the rules", d);
        return RESULT_ORPHAN_DECISION;
    }
    return RESULT_OK;
}

// Clears what an earlier consultation left in the questions and decisions, so validation must come
// before answers are recorded.
void resetWorkingFields() {
    for (int q = 0; q < questionCount; ++q) questions[q].answer = -1;
    for (int d = 0; d < decisionCount; ++d) {
        Decision& decision = decisions[d];
        decision.value = -1;
        decision.reported = decision.proving = decision.costing = 0;
    }
}

}  // namespace

int16_t validateModel() {
    // The marks rely on allocBlock returning zeroed memory.
    auto* seen = static_cast<int16_t*>(allocBlock(decisionCount, sizeof(int16_t)));
    int16_t result = checkRules(seen);
    if (result == RESULT_OK) result = checkEveryDecisionConcluded(seen);
    freeBlock(seen);
    if (result != RESULT_OK) return result;
    resetWorkingFields();
    // Two entries per rule, so 10 rules give room for 20; the top starts just below the first
    // entry.
    ruleStack = static_cast<int16_t*>(allocBlock(2 * ruleCount, sizeof(int16_t)));
    ruleStackTop = -1;
    return RESULT_OK;
}

}  // namespace infero

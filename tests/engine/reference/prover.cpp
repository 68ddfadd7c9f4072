/*
 * Proves decisions by working backwards: proveDecision evaluates the rules that conclude a
 * decision, a rule can need further decisions proved first, and askQuestion fetches answers from
 * the user. The functions share the global decisions, questions and rule stack, and a nonzero
 * result code ends the work at hand. Truth travels separately through value: 1 holds, 0 fails, -1
 * is still open. After a new answer or a finished proof, settleOpenDecisions looks for other
 * decisions that can now be closed.
 */
#include "engine/reference/reference_engine.h"

#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/stackguard.h"
#include "engine/trailentries.h"
#include "kb/model.h"

namespace infero::reference {

namespace {

// Tries the rules of d in rule order until one holds; ruleIndex names it.
int16_t evaluateRulesOf(int16_t d, int16_t& value, int16_t& ruleIndex) {
    value = -1;
    for (int r = 0; r < ruleCount && value != 1; ++r) {
        if (rules[r].thenDecision != d) continue;
        ruleIndex = static_cast<int16_t>(r);
        if (int16_t result = evaluateRule(ruleIndex, value)) return result;
    }
    return RESULT_OK;
}

}  // namespace

int16_t proveDecision(int16_t d, int16_t& value) {
    if (engineStackExhausted()) return RESULT_STACK_FULL;
    Decision& decision = decisions[d - 1];
    if (decision.reported == 1) {
        value = decision.value;
        return RESULT_OK;
    }
    // If d1 needs d2 and d2 needs d1, the second call for d1 finds the mark set, which ends the
    // recursion.
    if (decision.proving == 1) {
        setErrorText("Circular error found while trying to prove decision %d!", d);
        return RESULT_CIRCULAR;
    }
    decision.proving = 1;
    int16_t v = -1;
    int16_t deciding = 0;
    if (int16_t result = evaluateRulesOf(d, v, deciding)) {
        // A left-open result is not final, so the mark is cleared to let a later proof of d start
        // afresh. Other failures pass up with it still set.
        if (result == RESULT_LEFT_OPEN) decision.proving = 0;
        return result;
    }
    decision.proving = 0;
    // This is also the outcome when no rule concludes d, since nothing is then evaluated.
    if (v == -1) return RESULT_UNDECIDED;
    value = v;
    decision.value = v;
    if (v == 1) {
        decision.provedBy = deciding;
        // An answer given during the proof can already have reported d through askQuestion; the
        // call then does nothing.
        if (int16_t result = reportDecision(d)) return result;
    }
    if (v == 0 && decision.reported == 0) {
        appendNotReachedEntry(d, true);
        decision.reported = 1;
    }
    return settleOpenDecisions();
}

// Rule r stays on the rule stack while its condition is evaluated, so nested rules pile up above
// it. With two rules, indexes 0 to 3 are allowed and 4 gives RESULT_STACK_FULL. The push is undone
// on success and on RESULT_LEFT_OPEN, not on other failures.
int16_t evaluateRule(int16_t r, int16_t& value) {
    ++ruleStackTop;
    if (ruleStackTop < 0 || ruleStackTop >= 2 * ruleCount) return RESULT_STACK_FULL;
    ruleStack[ruleStackTop] = r;
    if (int16_t result = evaluateRange(0, static_cast<int16_t>(rules[r].codeLength - 1), r, value)) {
        if (result == RESULT_LEFT_OPEN) --ruleStackTop;
        return result;
    }
    --ruleStackTop;
    return RESULT_OK;
}

// Repeats the pass while a decision was newly reached, since that can settle one with a lower
// number already passed over. Storing the value takes a decision out of later passes, so the loop
// ends.
int16_t settleOpenDecisions() {
    bool reachedNew = true;
    while (reachedNew) {
        reachedNew = false;
        for (int n = 1; n <= decisionCount; ++n) {
            Decision& decision = decisions[n - 1];
            if (decision.proving == 1 || decision.value != -1) continue;
            int16_t v = -1;
            if (int16_t result = settleDecision(static_cast<int16_t>(n), v)) return result;
            if (v == -1) continue;
            decision.value = v;
            if (decision.reported == 1) continue;
            if (v == 1) {
                if (int16_t result = reportDecision(static_cast<int16_t>(n))) return result;
                reachedNew = true;
                continue;
            }
            appendNotReachedEntry(static_cast<int16_t>(n), false);
            decision.reported = 1;
        }
    }
    return RESULT_OK;
}

int16_t askQuestion(int16_t q, int16_t a, int16_t thenDecision, int16_t& value) {
    if (q > questionCount) {
        setErrorText("Question %d does not exist!", q);
        return RESULT_BAD_QUESTION;
    }
    if (q < 1) {
        setErrorText("Non existent question! You probably deleted the question.");
        return RESULT_BAD_QUESTION;
    }
    Question& question = questions[q - 1];
    if (a > question.answerCount || a < 1) {
        setErrorText("Question %d: A%d does not exist!", q, a);
        return RESULT_BAD_QUESTION;
    }
    if (question.answer != -1) {
        value = question.answer == a ? 1 : 0;
        return RESULT_OK;
    }
    ConsultationExchanges* exchanges = installedExchanges();
    const int16_t given = exchanges != nullptr ? exchanges->runQuestionDialog(q) : int16_t{-1};
    // An answer the question does not have would name no text: taken as an abort.
    if (given < 1 || given > question.answerCount) {
        question.answer = -1;
        return RESULT_ABORTED;
    }
    question.answer = given;
    // Has to precede the settling below: decisions marked as left open would otherwise give -1
    // without regard to the new answer.
    reopenLeftOpen();
    appendQuestionEntry(q, given);
    int16_t settled = -1;
    // settleOpenDecisions skips decisions under proof, so the one this question was asked for is
    // settled separately. Only a 1 is recorded here; a 0 is left for its proof to establish.
    if (int16_t result = settleDecision(thenDecision, settled)) return result;
    if (settled == 1) {
        decisions[thenDecision - 1].value = 1;
        if (int16_t result = reportDecision(thenDecision)) return result;
    }
    if (int16_t result = settleOpenDecisions()) return result;
    value = given == a ? 1 : 0;
    return RESULT_OK;
}

int16_t reportDecision(int16_t n) {
    Decision& decision = decisions[n - 1];
    if (decision.reported == 1) return RESULT_OK;
    appendReachedEntry(n);
    ConsultationExchanges* exchanges = installedExchanges();
    const int16_t answer = exchanges != nullptr ? exchanges->runDecisionDialog(n) : int16_t{RESULT_OK};
    // Set even when the dialog returns a stop code, which goes back to the caller.
    decision.reported = 1;
    return answer;
}

}  // namespace infero::reference

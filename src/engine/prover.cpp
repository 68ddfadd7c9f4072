/*
 * Drives a proof from a decision down to its rules and their questions, then forward again to
 * whatever an answer settles. proveDecision works through evaluateRule; askQuestion stores an
 * answer and has settleOpenDecisions sweep the decisions; reached decisions are announced by
 * reportDecision. They share the global decisions, questions and ruleStack, and the small setters
 * pair each change of value, proving, reported or answer with a note to the estimates. A nonzero
 * result code is passed straight up, so the steps after it do not run.
 */
#include "engine/prover.h"

#include "engine/circles.h"
#include "engine/consultation.h"
#include "engine/estimatecache.h"
#include "engine/evaluate.h"
#include "engine/exchanges.h"
#include "engine/settle.h"
#include "engine/stackguard.h"
#include "engine/trailentries.h"
#include "kb/model.h"

namespace infero {

namespace {

// Tries the rules of d in rule order until one holds; ruleIndex names it.
int16_t evaluateRulesOf(int16_t d, int16_t& value, int16_t& ruleIndex) {
    value = -1;
    for (const int16_t r : RulesOf(d)) {
        // Tested before ruleIndex moves on, so it still names the rule that held. Without rules
        // the value stays -1.
        if (value == 1) break;
        ruleIndex = r;
        if (int16_t result = evaluateRule(ruleIndex, value)) return result;
    }
    return RESULT_OK;
}

// Sets what decision n is known to be, and tells the estimates what it was.
void setDecisionState(int16_t n, int16_t value, int16_t proving) {
    Decision& decision = decisions[n - 1];
    const int16_t oldValue = decision.value;
    const int16_t oldProving = decision.proving;
    decision.value = value;
    decision.proving = proving;
    noteDecisionChanged(n, oldValue, oldProving);
}

void setProving(int16_t d, int16_t proving) {
    setDecisionState(d, decisions[d - 1].value, proving);
}

// A settling that just gave n a value in an unchanged state had its literal
// at 0 already, unless n lies on a circle, where it counted one question.
void setSettledValue(int16_t n, int16_t value, bool stateUnchanged) {
    Decision& decision = decisions[n - 1];
    const int16_t oldValue = decision.value;
    decision.value = value;
    const bool costWasNothing = stateUnchanged && oldValue == -1 && decision.proving == 0 && !onCircle(n);
    noteDecisionChanged(n, oldValue, decision.proving, costWasNothing ? int16_t{0} : int16_t{-1});
}

// Value and proving are passed as the old ones because only the reported flag changes here.
void setReported(int16_t n) {
    Decision& decision = decisions[n - 1];
    decision.reported = 1;
    noteDecisionChanged(n, decision.value, decision.proving);
}

// Only an unanswered question is asked.
void setAnswer(int16_t q, int16_t answer) {
    questions[q - 1].answer = answer;
    if (answer == -1) {
        noteQuestionChanged(q);
    } else {
        noteQuestionAnswered(q);
    }
}

}  // namespace

int16_t proveDecision(int16_t d, int16_t& value) {
    if (engineStackExhausted()) return RESULT_STACK_FULL;
    Decision& decision = decisions[d - 1];
    if (decision.reported == 1) {
        value = decision.value;
        return RESULT_OK;
    }
    // Proofs nest: if decision 1 needs 2 and 2 needs 1, the second call for 1 finds the flag still
    // set and ends here instead of recursing on.
    if (decision.proving == 1) {
        setErrorText("Circular error found while trying to prove decision %d!", d);
        return RESULT_CIRCULAR;
    }
    setProving(d, 1);
    int16_t v = -1;
    int16_t deciding = 0;
    if (int16_t result = evaluateRulesOf(d, v, deciding)) {
        // A decision left open can be tried again, so its flag is cleared; after other errors it
        // stays set.
        if (result == RESULT_LEFT_OPEN) setProving(d, 0);
        return result;
    }
    if (v == -1) {
        setProving(d, 0);
        return RESULT_UNDECIDED;
    }
    // The proof ends and its value is known in one step: nothing reads between the two.
    value = v;
    setDecisionState(d, v, 0);
    if (v == 1) {
        decision.provedBy = deciding;
        if (int16_t result = reportDecision(d)) return result;
    }
    if (v == 0 && decision.reported == 0) {
        appendNotReachedEntry(d, true);
        setReported(d);
    }
    return settleOpenDecisions();
}

int16_t evaluateRule(int16_t r, int16_t& value) {
    ++ruleStackTop;
    // The new top is checked before it is written to: with 3 rules, 0 to 5 are usable and 6 gives
    // RESULT_STACK_FULL.
    if (ruleStackTop < 0 || ruleStackTop >= 2 * ruleCount) return RESULT_STACK_FULL;
    ruleStack[ruleStackTop] = r;
    noteRuleStackTop(ruleStackTop);
    if (int16_t result = evaluateRange(0, static_cast<int16_t>(rules[r].codeLength - 1), r, value)) {
        // Of the failing codes only this one pops the rule; with the others it stays on ruleStack.
        if (result == RESULT_LEFT_OPEN) --ruleStackTop;
        return result;
    }
    --ruleStackTop;
    return RESULT_OK;
}

// With Decision Depth off a decision settles only through its own proof,
// so a pass would find nothing.
int16_t settleOpenDecisions() {
    if (depthOptimization != 1) return RESULT_OK;
    bool reachedNew = true;
    // A reached decision can decide lower-numbered ones the pass has gone by, so it calls for
    // another pass from 1; one not reached does not.
    while (reachedNew) {
        reachedNew = false;
        for (int16_t n = nextDecisionToSettle(1); n != 0; n = nextDecisionToSettle(n + 1)) {
            int16_t v = -1;
            // Taken before settling, so that a change made by the settling itself shows when the
            // mark is compared.
            const uint64_t mark = stateMark();
            if (int16_t result = settleDecision(n, v)) return result;
            if (v == -1) continue;
            setSettledValue(n, v, stateUnchangedSince(mark));
            if (decisions[n - 1].reported == 1) continue;
            if (v == 1) {
                if (int16_t result = reportDecision(n)) return result;
                reachedNew = true;
                continue;
            }
            appendNotReachedEntry(n, false);
            setReported(n);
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
    // With no exchanges installed there is nobody to answer, and -1 takes the abort path below.
    const int16_t given = exchanges != nullptr ? exchanges->runQuestionDialog(q) : int16_t{-1};
    // An answer the question does not have would name no text: taken as an abort.
    if (given < 1 || given > question.answerCount) {
        setAnswer(q, -1);
        return RESULT_ABORTED;
    }
    setAnswer(q, given);
    reopenLeftOpen();
    appendQuestionEntry(q, given);
    // The decision this rule concludes is tried ahead of the sweep, so if it holds it is reported
    // before the sweep starts. A result of 0 or -1 is not acted on here.
    int16_t settled = -1;
    const uint64_t mark = stateMark();
    if (int16_t result = settleDecision(thenDecision, settled)) return result;
    if (settled == 1) {
        setSettledValue(thenDecision, 1, stateUnchangedSince(mark));
        if (int16_t result = reportDecision(thenDecision)) return result;
    }
    if (int16_t result = settleOpenDecisions()) return result;
    // Written last, so an error return leaves the caller's value as it was.
    value = given == a ? 1 : 0;
    return RESULT_OK;
}

int16_t reportDecision(int16_t n) {
    Decision& decision = decisions[n - 1];
    if (decision.reported == 1) return RESULT_OK;
    appendReachedEntry(n);
    ConsultationExchanges* exchanges = installedExchanges();
    const int16_t answer = exchanges != nullptr ? exchanges->runDecisionDialog(n) : int16_t{RESULT_OK};
    // Marked whatever the dialog answered, so a decision that ends in a stop still counts as
    // reported.
    setReported(n);
    return answer;
}

}  // namespace infero

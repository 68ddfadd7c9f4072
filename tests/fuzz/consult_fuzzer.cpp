// A whole consultation of any model (see consultation_input.h). Whatever the model, the run ends
// with a known result code and a finished trail, asks each question and
// announces each decision at most once, and leaves the model's texts alone.
// What it settles must agree with the rules: a reached decision's rule holds
// under the answers given, and every rule of a decision not reached fails.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "consultation_input.h"
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/trail.h"
#include "fuzz_support.h"
#include "kb/blocks.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "rules/compiler.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

constexpr ModelLimits kLimits{16 * 1024, 64, 512, 128, 1000};

// Kleene logic over the answers given: a question not asked is unknown, as
// is a decision the run did not settle.
enum class Truth { False, True, Unknown };

// A row with a nonzero litDecision is judged by that decision, any other by its question. Numbers
// outside the model count as unknown, which also keeps them from indexing the arrays.
Truth literalTruth(const Rule& rule, int k) {
    const int16_t d = rule.litDecision[k];
    if (d != 0) {
        if (d < 1 || d > decisionCount || decisions[d - 1].value == -1) return Truth::Unknown;
        return decisions[d - 1].value == 1 ? Truth::True : Truth::False;
    }
    const int16_t q = rule.litQuestion[k];
    if (q < 1 || q > questionCount || questions[q - 1].answer == -1) return Truth::Unknown;
    return questions[q - 1].answer == rule.litAnswer[k] ? Truth::True : Truth::False;
}

// Evaluates the postfix code on a stack of truths and needs a complete expression, since back() on
// an empty stack is undefined. For q1a1 and q2a1 with question 1 answered 2 and question 2 not
// asked, the stack holds False and Unknown, and AND makes that False.
Truth conditionTruth(const Rule& rule) {
    std::vector<Truth> stack;
    for (int i = 0; i < rule.codeLength; ++i) {
        const int16_t token = rule.code[i];
        if (token >= TOKEN_LITERAL) {
            stack.push_back(literalTruth(rule, token - TOKEN_LITERAL));
            continue;
        }
        const Truth right = stack.back();
        if (token == TOKEN_NOT) {
            // The negation of an unknown is still unknown.
            stack.back() = right == Truth::Unknown ? right
                           : right == Truth::True  ? Truth::False
                                                   : Truth::True;
            continue;
        }
        // The right operand lies on top; once it is popped, the left one is at the back and is
        // overwritten with the result.
        stack.pop_back();
        const Truth left = stack.back();
        // One False decides an AND and one True decides an OR, even when the other side is
        // unknown. If neither side is decisive or unknown, both are equal and left can stand for
        // the result.
        const Truth decisive = token == TOKEN_AND ? Truth::False : Truth::True;
        if (left == decisive || right == decisive)
            stack.back() = decisive;
        else if (left == Truth::Unknown || right == Truth::Unknown)
            stack.back() = Truth::Unknown;
        else
            stack.back() = left;
    }
    return stack.back();
}

// Decisions still holding the mark were not reset, so validation failed.
constexpr int16_t kNotReset = 7;

// Recomputes the truth of the rules from the final answers and decisions. A reached decision needs
// its provedBy rule to be True. A decision not reached needs each of its rules to be False, so an
// Unknown is a failure as well. Decisions at -1 are skipped.
void checkSettledDecisions() {
    for (int16_t d = 1; d <= decisionCount; ++d) {
        const Decision& decision = decisions[d - 1];
        if (decision.value == kNotReset) return;
        if (decision.value == 1) {
            if (decision.provedBy < 0 || decision.provedBy >= ruleCount) failCheck("reached by no rule");
            const Rule& rule = rules[decision.provedBy];
            if (rule.thenDecision != d) failCheck("reached by a rule of another decision");
            if (conditionTruth(rule) != Truth::True) failCheck("reached by a rule that does not hold");
        }
        if (decision.value != 0) continue;
        for (int r = 0; r < ruleCount; ++r)
            if (rules[r].thenDecision == d && conditionTruth(rules[r]) != Truth::False)
                failCheck("not reached although a rule of it may hold");
    }
}

// Holds for successful and failed runs alike. RESULT_LEFT_OPEN is absent from the known codes, so
// it fails the check if it comes out of a consultation.
void checkEnding(int16_t result) {
    static const std::set<int16_t> known = {
        RESULT_OK,          RESULT_BAD_DECISION,   RESULT_ORPHAN_DECISION, RESULT_CIRCULAR,
        RESULT_UNDECIDED,   RESULT_BAD_RANGE,      RESULT_EMPTY_OPERAND,   RESULT_BAD_POSITION,
        RESULT_BAD_LITERAL, RESULT_BAD_COST_RANGE, RESULT_BAD_OPERATOR,    RESULT_BAD_QUESTION,
        RESULT_STOPPED,     RESULT_ABORTED,        RESULT_STACK_FULL};
    if (known.count(result) == 0) failCheck("unknown result code");
    if (errorText[0] == '\0') failCheck("a consultation ended without a report");
    if (failedRule < 0 || failedRule > ruleCount) failCheck("failedRule names no rule");
    const std::string trail = trailText;
    const std::string start = "***Starting model***\r\n\r\n";
    const std::string finish = std::string("\r\n***Finished!***\r\n") + errorText;
    if (trail.compare(0, start.size(), start) != 0) failCheck("the trail lacks its start entry");
    // The length is tested first because the subtraction in the next condition would wrap around
    // on a shorter trail. It also ensures that the start and finish entries do not overlap.
    if (trail.size() < start.size() + finish.size() ||
        trail.compare(trail.size() - finish.size(), finish.size(), finish) != 0)
        failCheck("the trail does not end with the report");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    resetTrail(TrailStart::NoModel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    ConsultationInput consultation;
    if (!loadConsultation(input, kLimits, consultation)) {
        clearModel();
        return 0;
    }
    // Bit 0 switches shortCircuit and bit 1 depthOptimization, so options 2 runs with
    // depthOptimization alone and 3 with both.
    shortCircuit = consultation.options & 1;
    depthOptimization = (consultation.options >> 1) & 1;
    failedRule = 0;
    // Marks the decisions before the run; checkSettledDecisions returns as soon as it meets a mark
    // that is still there.
    for (int d = 0; d < decisionCount; ++d) decisions[d].value = kNotReset;
    const ModelTexts before = currentTexts();
    ScriptedUser user(consultation.script);
    installExchanges(&user);
    consulting = 1;
    const int16_t result = runConsultation();
    consulting = 0;
    // The user is a local object, so it has to be withdrawn before this function returns.
    installExchanges(nullptr);
    // The checks read the trail, decisions, rules and texts the run left behind, so they come
    // before clearModel.
    checkEnding(result);
    checkSettledDecisions();
    if (!(currentTexts() == before)) failCheck("the consultation changed the model's texts");
    clearModel();
    return 0;
}

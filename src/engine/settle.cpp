#include "engine/settle.h"

#include <vector>

#include "engine/consultation.h"
#include "engine/estimate.h"
#include "engine/estimatecache.h"
#include "engine/prover.h"
#include "kb/model.h"

namespace infero {

namespace {

int16_t estimateWholeRule(int16_t r, int16_t& cost) {
    return estimateCost(0, static_cast<int16_t>(rules[r].codeLength - 1), r, cost);
}

// 1 when every rule of n needs no question.
int16_t noRuleNeedsQuestion(int16_t n, int16_t& value) {
    for (const int16_t r : RulesOf(n)) {
        int16_t cost = 0;
        if (int16_t result = estimateWholeRule(r, cost)) return result;
        if (cost > 0) {
            value = 0;
            return RESULT_OK;
        }
    }
    value = 1;
    return RESULT_OK;
}

// What the first rule of a decision that needs a question needs, 0 when
// none does, as the settling that just went through its rules found it.
struct FirstNeed {
    int16_t n = 0;
    uint64_t mark = 0;
    int16_t cost = 0;
};

FirstNeed lastFirstNeed;

// Every rule that needs no question is evaluated in rule order, past the
// false ones, so that a later rule that holds still reaches the decision.
// When none holds, every rule was estimated, and need says what the first
// one that needs a question needs.
int16_t proveByRules(int16_t n, int16_t& value, int16_t& need) {
    Decision& decision = decisions[n - 1];
    need = 0;
    if (decision.value != -1) {
        value = decision.value;
        return RESULT_OK;
    }
    for (const int16_t r : RulesOf(n)) {
        int16_t cost = 0;
        if (int16_t result = estimateWholeRule(r, cost)) return result;
        if (cost != 0) {
            if (need == 0) need = cost;
            continue;
        }
        int16_t holds = 0;
        if (int16_t result = evaluateRule(r, holds)) return result;
        if (holds != 1) continue;
        decision.provedBy = r;
        value = 1;
        return RESULT_OK;
    }
    value = 0;
    return RESULT_OK;
}

// cannotProveNow begins by trying to prove n again; when the first try
// changed nothing, the second would find the same and change nothing
// either, and the estimates of the rules are those the first try made.
int16_t settleOpenDecision(int16_t n, int16_t& value) {
    const uint64_t mark = stateMark();
    int16_t provable = 0;
    int16_t need = 0;
    if (int16_t result = proveByRules(n, provable, need)) return result;
    if (provable == 1) {
        value = 1;
        return RESULT_OK;
    }
    if (stateUnchangedSince(mark)) {
        // Working the rules out again would give the same estimates.
        lastFirstNeed = {n, mark, need};
        value = need == 0 ? int16_t{0} : int16_t{-1};
        return RESULT_OK;
    }
    int16_t unreachable = 0;
    if (int16_t result = cannotProveNow(n, unreachable)) return result;
    value = unreachable == 1 ? int16_t{0} : int16_t{-1};
    return RESULT_OK;
}

int settlingsRunning = 0;

// Decisions whose settling is left open, in the order they were left.
class LeftOpen {
public:
    void clear() {
        marked_.assign(static_cast<size_t>(decisionCount) + 1, false);
        list_.clear();
    }
    bool has(int16_t n) const { return static_cast<size_t>(n) < marked_.size() && marked_[n]; }
    void add(int16_t n) {
        if (static_cast<size_t>(n) >= marked_.size() || marked_[n]) return;
        marked_[n] = true;
        list_.push_back(n);
    }
    // Kept estimates read the -1 given meanwhile: they must be worked out again.
    void reopen() {
        for (const int16_t n : list_) {
            marked_[n] = false;
            noteDecisionChanged(n, decisions[n - 1].value, decisions[n - 1].proving);
        }
        list_.clear();
    }

private:
    std::vector<bool> marked_;
    std::vector<int16_t> list_;
};

LeftOpen leftOpen;

}  // namespace

bool settlingRuns() {
    return settlingsRunning > 0;
}

void forgetLeftOpen() {
    leftOpen.clear();
}

void reopenLeftOpen() {
    leftOpen.reopen();
}

int16_t settleDecision(int16_t n, int16_t& value) {
    // What an earlier settling found is not this one's.
    lastFirstNeed = {};
    const Decision& decision = decisions[n - 1];
    if (depthOptimization != 1 || decision.value != -1) {
        value = decision.value;
        return RESULT_OK;
    }
    if (leftOpen.has(n) || settlesToNothing(n)) {
        value = -1;
        return RESULT_OK;
    }
    if (findSettled(n, value)) return RESULT_OK;
    const CacheWork work = beginSettled();
    ++settlingsRunning;
    const int16_t result = settleOpenDecision(n, value);
    --settlingsRunning;
    if (result == RESULT_LEFT_OPEN) {
        abandonWork(work);
        leftOpen.add(n);
        value = -1;
        return RESULT_OK;
    }
    if (result != RESULT_OK) {
        abandonWork(work);
        return result;
    }
    endSettled(work, n, value);
    return RESULT_OK;
}

int16_t canProveNow(int16_t n, int16_t& value) {
    int16_t need = 0;
    return proveByRules(n, value, need);
}

bool firstNeedKnown(int16_t n, uint64_t mark, int16_t& cost) {
    if (lastFirstNeed.n != n || lastFirstNeed.mark != mark || !stateUnchangedSince(mark)) return false;
    cost = lastFirstNeed.cost;
    return true;
}

int16_t cannotProveNow(int16_t n, int16_t& value) {
    const Decision& decision = decisions[n - 1];
    if (decision.value != -1) {
        value = decision.value == 0 ? 1 : 0;
        return RESULT_OK;
    }
    int16_t provable = 0;
    if (int16_t result = canProveNow(n, provable)) return result;
    if (provable == 1) {
        value = 0;
        return RESULT_OK;
    }
    return noRuleNeedsQuestion(n, value);
}

}  // namespace infero

#include "engine/estimatecache.h"

#include <algorithm>

#include "engine/cachestate.h"
#include "engine/consultation.h"
#include "engine/decidability.h"
#include "engine/repricing.h"
#include "kb/model.h"

namespace infero {

const OperandStarts* consultedOperandStarts = nullptr;

namespace {

CacheState cache;
Repricing repricing;
Decidability decidability;
// The decisions whose settling gave -1 at once since they were last marked.
std::vector<bool> settledAtOnce;

// A decision literal estimated while its settling gave -1 at once read
// none of the rules that can now change that.
void staleNewlyMarked() {
    decidability.takeNewlyMarked([](int16_t n) {
        if (!settledAtOnce[static_cast<size_t>(n)]) return;
        settledAtOnce[static_cast<size_t>(n)] = false;
        cache.markStale(cache.graph.settlingNode(n));
        cache.markStale(cache.graph.decisionCostNode(n));
    });
}

// The options are read by every estimate; the desktop program can change
// them while a question waits.
bool usable() {
    if (!cache.active) return false;
    if (shortCircuit != cache.shortCircuit || depthOptimization != cache.depthOptimization) {
        cache.forgetEverything();
        cache.shortCircuit = shortCircuit;
        cache.depthOptimization = depthOptimization;
    }
    return true;
}

// Whether decision n can be settled by a pass.
void noteOpen(int16_t n) {
    const Decision& decision = decisions[n - 1];
    cache.settling.setOpen(n, decision.value == -1 && decision.proving == 0);
}

// A kept result that pushed rules is only used where the same pushes still
// fit, and one that met an outer costing flag only inside the same estimates.
// Using it passes both on to the work around it, as working it out would.
bool holds(const Conditions& conditions) {
    if (!cache.frames.isOpen(conditions.frame)) return false;
    const int32_t needed = conditions.stackNeeded;
    if (needed != 0 && ruleStackTop + needed >= 2 * ruleCount) return false;
    if (needed != 0) cache.stackPeak = std::max<int32_t>(cache.stackPeak, ruleStackTop + needed);
    if (conditions.frame.index >= 0) cache.frames.noteRead(conditions.frame.index);
    return true;
}

CacheWork beginWork() {
    const CacheWork work{cache.epoch, cache.frames.depth(), cache.frames.readStamp(), cache.stackPeak,
                         ruleStackTop};
    cache.stackPeak = ruleStackTop;
    return work;
}

// Hands the path's tracking back to the enclosing work; true when the result can be kept.
bool endWork(const CacheWork& work, Conditions& conditions) {
    const bool keep = cache.epoch == work.epoch;
    conditions.stackNeeded = cache.stackPeak - work.stackTop;
    conditions.frame = cache.frames.lastMetSince(work.frameDepth, work.readStamp);
    cache.stackPeak = std::max(cache.stackPeak, work.outerPeak);
    return keep;
}

bool findValue(NodeId node, const ValueEntry& entry, int16_t& value) {
    if (!usable() || !cache.entries.isKept(node) || !holds(entry.conditions)) return false;
    value = entry.value;
    return true;
}

void endValue(const CacheWork& work, NodeId node, ValueEntry& entry, int16_t value, int16_t provedBy) {
    if (!cache.active) return;
    Conditions conditions;
    if (!endWork(work, conditions)) {
        // An older result the node may still hold was not usable here, or
        // it would not have been worked out again: it is dropped with it.
        cache.entries.drop(node);
        return;
    }
    entry = {value, provedBy, conditions};
    cache.entries.setKept(node);
}

// What decision literal n cost before it changed, where that is known
// without a kept estimate: 1 while it was proved, 0 once it had its value.
int16_t knownCostBefore(int16_t oldValue, int16_t oldProving) {
    if (oldProving == 1) return 1;
    return oldValue != -1 ? int16_t{0} : int16_t{-1};
}

// What decision literal n cost by its kept estimate, read before the change
// drops it; -1 when none is kept, or the one kept holds only inside an
// estimate that runs.
int16_t keptCostBefore(int16_t n) {
    const NodeId node = cache.graph.decisionCostNode(n);
    if (!cache.entries.isKept(node)) return -1;
    const ValueEntry& entry = cache.entries.decisionCost(n);
    return entry.conditions.frame.index < 0 ? entry.value : int16_t{-1};
}

}  // namespace

void startEstimateCache() {
    cache.active = true;
    cache.shortCircuit = shortCircuit;
    cache.depthOptimization = depthOptimization;
    cache.epoch = 0;
    cache.stackPeak = -1;
    cache.graph.build();
    cache.operands.build();
    consultedOperandStarts = &cache.operands;
    cache.entries.build(cache.graph);
    cache.settling.build(decisionCount);
    cache.frames.build(decisionCount);
    for (int n = 1; n <= decisionCount; ++n) noteOpen(static_cast<int16_t>(n));
    repricing.build(cache);
}

void stopEstimateCache() {
    consultedOperandStarts = nullptr;
    cache = CacheState{};
    repricing = Repricing{};
    decidability.clear();
    settledAtOnce.clear();
}

void noteQuestionChanged(int16_t q) {
    if (!cache.active) return;
    ++cache.epoch;
    decidability.clear();
    for (const NodeId reader : cache.graph.readersOfQuestion(q)) cache.markStale(reader);
}

void noteQuestionAnswered(int16_t q) {
    if (!usable()) return;
    ++cache.epoch;
    decidability.questionAnswered(q);
    staleNewlyMarked();
    FallenLiteral fallen;
    fallen.question = q;
    repricing.repriceReaders(cache.graph.readersOfQuestion(q), fallen);
}

void noteDecisionChanged(int16_t n, int16_t oldValue, int16_t oldProving, int16_t costBefore) {
    if (!usable()) return;
    ++cache.epoch;
    noteOpen(n);
    const Decision& decision = decisions[n - 1];
    if (oldValue == -1 && decision.value != -1) {
        decidability.decisionGotValue(n);
        staleNewlyMarked();
    } else if (oldProving == 1 && decision.proving == 0 && decision.value == -1) {
        decidability.proofLeftOpen();
        staleNewlyMarked();
    }
    const int16_t kept = keptCostBefore(n);
    cache.dropValue(cache.graph.settlingNode(n));
    cache.dropValue(cache.graph.decisionCostNode(n));
    // While n's estimate runs its literal counts 1, whatever n is. The
    // estimate's start made stale what read n before, so a kept reader was
    // worked out inside it and read the 1: it met n's costing flag and holds
    // only inside the estimate, or it met n being proved, which counts 1
    // without the flag. Only the end of that proof lets such a reader live
    // past the estimate, so only then does what reads n go stale.
    if (decision.costing == 1 && oldProving == 0) return;
    // What the literal costs once no estimate of n runs. A literal that costs
    // what it cost (a decision that needed a question starts being proved)
    // changes nothing that reads it.
    const int16_t known = knownCostBefore(oldValue, oldProving);
    const int16_t before = known >= 0 ? known : costBefore >= 0 ? costBefore : kept;
    const std::span<const NodeId> readers = cache.graph.readersOf(cache.graph.decisionCostNode(n));
    const int16_t after = decision.proving == 1  ? int16_t{1}
                          : decision.value != -1 ? int16_t{0}
                                                 : int16_t{-1};
    if (decision.costing != 1 && before >= 0 && after >= 0 && after == before) return;
    if (decision.costing == 1 || before < 0 || after < 0 || after > before) {
        for (const NodeId reader : readers) cache.markStale(reader);
        return;
    }
    FallenLiteral fallen;
    fallen.decision = n;
    repricing.repriceReaders(readers, fallen);
}

uint64_t stateMark() {
    return cache.epoch;
}

bool stateUnchangedSince(uint64_t mark) {
    return cache.active && cache.epoch == mark;
}

void noteRuleStackTop(int16_t top) {
    cache.stackPeak = std::max<int32_t>(cache.stackPeak, top);
}

RulesOf::RulesOf(int16_t n) {
    if (cache.active) {
        const std::span<const int16_t> list = cache.graph.rulesOf(n);
        first_ = list.data();
        last_ = list.data() + list.size();
        return;
    }
    for (int16_t r = 0; r < ruleCount; ++r)
        if (rules[r].thenDecision == n) scanned_.push_back(r);
    first_ = scanned_.data();
    last_ = scanned_.data() + scanned_.size();
}

// Built when first asked, once the circles of the model are known, and again
// when Short Circuit was switched.
bool decidabilityKnown() {
    if (!usable() || depthOptimization != 1) return false;
    if (!decidability.isBuiltFor(shortCircuit)) {
        decidability.build(cache.graph, shortCircuit);
        // What was settled at once before stays to be made stale.
        settledAtOnce.resize(static_cast<size_t>(decisionCount) + 1, false);
        staleNewlyMarked();
    }
    // A settling evaluates the rules it finds deciding: room for one more on ruleStack.
    return decidability.isUsable() && ruleStackTop + 2 < 2 * ruleCount;
}

// Kept as a settling worked out to -1 would be, so that the estimates that
// read it can be worked out again from it after an answer.
bool settlesToNothing(int16_t n) {
    if (!decidabilityKnown() || !decidability.settlesToNothing(n)) return false;
    settledAtOnce[static_cast<size_t>(n)] = true;
    const NodeId node = cache.graph.settlingNode(n);
    if (!cache.entries.isKept(node)) {
        cache.entries.settling(n) = {-1, 0, Conditions{}};
        cache.entries.setKept(node);
        cache.settling.setKnownUnsettled(n, true);
    }
    return true;
}

int16_t nextDecisionToSettle(int32_t n) {
    if (!usable()) {
        for (int32_t d = n; d <= decisionCount; ++d)
            if (decisions[d - 1].value == -1 && decisions[d - 1].proving == 0) return static_cast<int16_t>(d);
        return 0;
    }
    const bool knownCounts = ruleStackTop + cache.settling.stackNeed() < 2 * ruleCount;
    const uint64_t* mayChange = decidabilityKnown() ? decidability.mayChange().data() : nullptr;
    return cache.settling.next(n, knownCounts, mayChange);
}

bool findRangeCost(int16_t r, int16_t first, int16_t last, int16_t& cost) {
    if (!usable()) return false;
    const RangeEntry* entry = cache.entries.range(r, first, last);
    if (entry == nullptr || !holds(entry->conditions)) return false;
    cost = entry->cost;
    return true;
}

CacheWork beginRangeCost() {
    return beginWork();
}

void endRangeCost(const CacheWork& work, int16_t r, int16_t first, int16_t last, int16_t cost) {
    const RangeCost range{first, last, cost};
    endRangeCosts(work, r, &range, 1);
}

void endRangeCosts(const CacheWork& work, int16_t r, const RangeCost* costs, size_t count) {
    if (!cache.active) return;
    Conditions conditions;
    if (!endWork(work, conditions)) {
        cache.entries.setPassThrough(cache.graph.ruleNode(r));
        return;
    }
    for (size_t i = 0; i < count; ++i)
        cache.entries.keepRange(r, costs[i].first, costs[i].last, costs[i].cost, conditions);
}

void noteLiteralCost(int16_t r) {
    if (cache.active) cache.entries.setPassThrough(cache.graph.ruleNode(r));
}

bool findDecisionCost(int16_t n, int16_t& cost) {
    return cache.active && findValue(cache.graph.decisionCostNode(n), cache.entries.decisionCost(n), cost);
}

// While n's estimate runs its literal counts 1, so whatever was kept from
// reading it no longer holds.
CacheWork beginDecisionCost(int16_t n) {
    decisions[n - 1].costing = 1;
    if (!cache.active) return beginWork();
    cache.markStale(cache.graph.decisionCostNode(n));
    const CacheWork work = beginWork();
    cache.frames.open(n);
    return work;
}

void endDecisionCost(const CacheWork& work, int16_t n, int16_t cost) {
    decisions[n - 1].costing = 0;
    if (!cache.active) return;
    cache.frames.close();
    cache.settling.frameClosed(cache.frames.depth());
    endValue(work, cache.graph.decisionCostNode(n), cache.entries.decisionCost(n), cost, 0);
}

void abandonDecisionCost(const CacheWork& work, int16_t n) {
    decisions[n - 1].costing = 0;
    if (!cache.active) return;
    cache.frames.close();
    cache.settling.frameClosed(cache.frames.depth());
    abandonWork(work);
}

void noteCostingRead(int16_t n) {
    if (cache.active) cache.frames.noteReadOf(n);
}

bool findSettled(int16_t n, int16_t& value) {
    if (!cache.active) return false;
    const ValueEntry& entry = cache.entries.settling(n);
    if (!findValue(cache.graph.settlingNode(n), entry, value)) return false;
    if (value == 1) decisions[n - 1].provedBy = entry.provedBy;
    return true;
}

CacheWork beginSettled() {
    return beginWork();
}

void endSettled(const CacheWork& work, int16_t n, int16_t value) {
    if (!cache.active) return;
    const NodeId node = cache.graph.settlingNode(n);
    endValue(work, node, cache.entries.settling(n), value, decisions[n - 1].provedBy);
    const Conditions& kept = cache.entries.settling(n).conditions;
    const bool known = cache.entries.isKept(node) && value == -1;
    cache.settling.setKnownUnsettled(n, known);
    if (!known) return;
    cache.settling.noteStackNeed(kept.stackNeeded);
    if (kept.frame.index >= 0) cache.settling.noteKnownWithinFrame(kept.frame.index, n);
}

FreeEvaluation beginFreeEvaluation() {
    ++cache.freeEvaluations;
    return {cache.epoch, shortCircuit, depthOptimization, cache.clearedInFreeEvaluation.size()};
}

namespace {

// What the evaluation made stale is handed on to an evaluation around it,
// or forgotten with the outermost one.
void closeFreeEvaluation(const FreeEvaluation& mark, bool keptAround) {
    --cache.freeEvaluations;
    std::vector<NodeId>& cleared = cache.clearedInFreeEvaluation;
    if (cache.freeEvaluations == 0) {
        cleared.clear();
    } else if (!keptAround) {
        cleared.resize(mark.clearedHeight);
    }
}

}  // namespace

// The options are compared as well: the user can change them while a
// decision the evaluation proved is announced.
void endFreeEvaluation(const FreeEvaluation& mark) {
    const bool keepsAround =
        cache.active && mark.shortCircuit == 1 && mark.depthOptimization == 0 &&
        shortCircuit == mark.shortCircuit && depthOptimization == mark.depthOptimization &&
        cache.shortCircuit == shortCircuit && cache.depthOptimization == depthOptimization;
    if (keepsAround) {
        // A kept result that read one of them must still go stale with it.
        const std::vector<NodeId>& cleared = cache.clearedInFreeEvaluation;
        for (size_t i = mark.clearedHeight; i < cleared.size(); ++i) cache.entries.setPassThrough(cleared[i]);
        cache.epoch = mark.epoch;
    }
    closeFreeEvaluation(mark, keepsAround);
}

void abandonFreeEvaluation(const FreeEvaluation& mark) {
    closeFreeEvaluation(mark, false);
}

void abandonWork(const CacheWork& work) {
    if (!cache.active) return;
    Conditions conditions;
    endWork(work, conditions);
}

}  // namespace infero

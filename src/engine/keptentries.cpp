/*
 * Keeps results in flat tables sized once by build, which must run before anything else here; the
 * graph is held by pointer and must outlive its use. Results are dropped through flags and
 * generation numbers, so stale entries stay in place but no longer match.
 */
#include "engine/keptentries.h"

#include <algorithm>
#include <cstddef>

#include "kb/model.h"

namespace infero {

void KeptEntries::build(const ReaderGraph& graph) {
    graph_ = &graph;
    holding_.assign(static_cast<size_t>(graph.nodeCount()), Holding{});
    // Starts at 1 because empty entries carry generation 0 and must not match.
    ruleGeneration_.assign(static_cast<size_t>(ruleCount), 1);
    // Code lengths 3 and 5 give starts 0, 3 and 8, so token 2 of rule 1 has slot 5.
    rangeStart_.assign(static_cast<size_t>(ruleCount) + 1, 0);
    for (int16_t r = 0; r < ruleCount; ++r)
        rangeStart_[r + 1] = rangeStart_[r] + std::max<int32_t>(rules[r].codeLength, 0);
    ranges_.assign(static_cast<size_t>(rangeStart_[ruleCount]), RangeEntry{});
    decisionCosts_.assign(static_cast<size_t>(decisionCount), ValueEntry{});
    settlings_.assign(static_cast<size_t>(decisionCount), ValueEntry{});
}

void KeptEntries::clear(NodeId node) {
    holding_[static_cast<size_t>(node)] = Holding{};
    if (graph_->kindOf(node) == NodeKind::Rule) ++ruleGeneration_[static_cast<size_t>(graph_->ruleOf(node))];
}

void KeptEntries::drop(NodeId node) {
    holding_[static_cast<size_t>(node)] = {false, true};
}

void KeptEntries::clearAll() {
    std::fill(holding_.begin(), holding_.end(), Holding{});
    for (uint32_t& generation : ruleGeneration_) ++generation;
}

void KeptEntries::keepWholeOnly(int16_t r, int16_t last, int16_t cost) {
    RangeEntry& whole = rangeSlot(r, last);
    // Raising the generation drops every range of the rule; only the whole one gets the new number
    // and stays valid.
    whole.generation = ++ruleGeneration_[static_cast<size_t>(r)];
    whole.cost = cost;
}

void KeptEntries::keepRange(int16_t r, int16_t first, int16_t last, int16_t cost,
                            const Conditions& conditions) {
    rangeSlot(r, last) = {ruleGeneration_[static_cast<size_t>(r)], first, cost, conditions};
    setKept(graph_->ruleNode(r));
}

}  // namespace infero

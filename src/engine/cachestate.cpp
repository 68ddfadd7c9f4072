/*
 * Invalidates kept results along the reader graph and advances the epoch with each change. Making
 * a node stale spreads to its readers through a work list, whereas dropping a value stays at that
 * node.
 */
#include "engine/cachestate.h"

#include "kb/model.h"

namespace infero {

// A decided decision's literal estimate and settling no longer read its rules.
bool CacheState::isConstant(NodeId node) const {
    return graph.kindOf(node) != NodeKind::Rule && decisions[graph.decisionOf(node) - 1].value != -1;
}

void CacheState::markStale(NodeId node) {
    pending_.assign(1, node);
    while (!pending_.empty()) {
        const NodeId stale = pending_.back();
        pending_.pop_back();
        if (!entries.holdsSomething(stale) || isConstant(stale)) continue;
        // Cleared before its readers are queued, so a node reached again by another path or round
        // a circle holds nothing and is skipped.
        entries.clear(stale);
        if (freeEvaluations > 0) clearedInFreeEvaluation.push_back(stale);
        ++epoch;
        if (graph.kindOf(stale) == NodeKind::Settling)
            settling.setKnownUnsettled(graph.decisionOf(stale), false);
        for (const NodeId reader : graph.readersOf(stale)) pending_.push_back(reader);
    }
}

void CacheState::dropValue(NodeId node) {
    if (!entries.holdsSomething(node)) return;
    entries.drop(node);
    ++epoch;
    if (graph.kindOf(node) == NodeKind::Settling) settling.setKnownUnsettled(graph.decisionOf(node), false);
}

void CacheState::forgetEverything() {
    entries.clearAll();
    settling.forgetKnown();
    ++epoch;
}

}  // namespace infero

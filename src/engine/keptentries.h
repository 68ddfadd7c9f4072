// The kept results themselves: for every rule the estimates of the ranges of
// its code, for every decision its literal estimate and its settling, and for
// every node of the reader graph whether it holds any of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/costingframes.h"
#include "engine/readergraph.h"

namespace infero {

// What a kept result needs besides an unchanged state.
struct Conditions {
    int32_t stackNeeded = 0;  // ruleStack entries above the top it pushed
    FrameMark frame;
};

// The estimate of the range first..last of a rule, kept under the entry of
// its last token.
struct RangeEntry {
    uint32_t generation = 0;
    int16_t first = 0;
    int16_t cost = 0;
    Conditions conditions;
};

// A decision's literal estimate, or its settling (with the rule that proved it).
struct ValueEntry {
    int16_t value = 0;
    int16_t provedBy = 0;
    Conditions conditions;
};

class KeptEntries {
public:
    void build(const ReaderGraph& graph);

    // The node holds results of the present state.
    bool isKept(NodeId node) const { return holding_[static_cast<size_t>(node)].kept; }
    // It holds results, or a result worked out from it was kept while its own was not.
    bool holdsSomething(NodeId node) const {
        const Holding& holding = holding_[static_cast<size_t>(node)];
        return holding.kept || holding.passThrough;
    }
    void setKept(NodeId node) { holding_[static_cast<size_t>(node)].kept = true; }
    void setPassThrough(NodeId node) { holding_[static_cast<size_t>(node)].passThrough = true; }
    // Holds nothing more; a rule's ranges are dropped with it.
    void clear(NodeId node);
    // Drops what node holds but keeps the way through to its readers.
    void drop(NodeId node);
    void clearAll();

    // The kept estimate of first..last of rule r, or null.
    RangeEntry* range(int16_t r, int16_t first, int16_t last) {
        if (!isKept(graph_->ruleNode(r))) return nullptr;
        RangeEntry& entry = rangeSlot(r, last);
        if (entry.generation != ruleGeneration_[static_cast<size_t>(r)] || entry.first != first)
            return nullptr;
        return &entry;
    }
    // Keeps the estimate of first..last of rule r from the present state.
    void keepRange(int16_t r, int16_t first, int16_t last, int16_t cost, const Conditions& conditions);

    // Gives the kept estimate of rule r's whole code, ending at last, a new
    // cost and drops the ranges inside it.
    void keepWholeOnly(int16_t r, int16_t last, int16_t cost);

    ValueEntry& decisionCost(int16_t n) { return decisionCosts_[static_cast<size_t>(n - 1)]; }
    ValueEntry& settling(int16_t n) { return settlings_[static_cast<size_t>(n - 1)]; }

private:
    struct Holding {
        bool kept = false;
        bool passThrough = false;
    };
    RangeEntry& rangeSlot(int16_t r, int16_t last) {
        return ranges_[static_cast<size_t>(rangeStart_[r] + last)];
    }

    const ReaderGraph* graph_ = nullptr;
    std::vector<Holding> holding_;
    // A rule's ranges count only under its present generation.
    std::vector<uint32_t> ruleGeneration_;
    std::vector<int32_t> rangeStart_;
    std::vector<RangeEntry> ranges_;
    std::vector<ValueEntry> decisionCosts_;
    std::vector<ValueEntry> settlings_;
};

}  // namespace infero

// Who reads whom, from the rules: the results that a kept result was worked
// out from. A rule's estimates read the questions and decisions of its
// literals; a decision's literal estimate and its settling read the rules
// that conclude it; its literal estimate also reads its settling.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace infero {

// One kept result's place in the graph.
using NodeId = int32_t;

enum class NodeKind {
    Rule,          // every estimate of a range of one rule's code
    DecisionCost,  // the estimate of a decision's literal
    Settling       // the settling of a decision with Decision Depth on
};

class ReaderGraph {
public:
    // From the validated model in the globals.
    void build();

    int32_t nodeCount() const { return ruleNodes_ + 2 * decisionNodes_; }
    NodeId ruleNode(int16_t r) const { return r; }
    NodeId decisionCostNode(int16_t n) const { return ruleNodes_ + n - 1; }
    NodeId settlingNode(int16_t n) const { return ruleNodes_ + decisionNodes_ + n - 1; }

    NodeKind kindOf(NodeId node) const {
        if (node < ruleNodes_) return NodeKind::Rule;
        return node < ruleNodes_ + decisionNodes_ ? NodeKind::DecisionCost : NodeKind::Settling;
    }
    // The rule of a Rule node; the decision of the other two.
    int16_t ruleOf(NodeId node) const { return static_cast<int16_t>(node); }
    int16_t decisionOf(NodeId node) const;

    // The nodes to mark stale after node.
    std::span<const NodeId> readersOf(NodeId node) const {
        return {readers_.data() + readerStart_[static_cast<size_t>(node)],
                readers_.data() + readerStart_[static_cast<size_t>(node) + 1]};
    }
    // The rule nodes that read question q.
    std::span<const NodeId> readersOfQuestion(int16_t q) const;
    // The rules (indexes from 0) whose THEN part is decision n, in rule order.
    std::span<const int16_t> rulesOf(int16_t n) const;

private:
    int32_t ruleNodes_ = 0;
    int32_t decisionNodes_ = 0;
    // Compressed lists: start[i] .. start[i + 1] in the items.
    std::vector<int32_t> readerStart_;
    std::vector<NodeId> readers_;
    std::vector<int32_t> questionReaderStart_;
    std::vector<NodeId> questionReaders_;
    std::vector<int32_t> rulesOfStart_;
    std::vector<int16_t> rulesOf_;
};

}  // namespace infero

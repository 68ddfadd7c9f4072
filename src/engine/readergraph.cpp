/*
 * Turns the rule tables into reverse lists, so that a change can be followed to the results that
 * depend on it. build gathers one vector per node, question and decision, then flattens them into
 * the members that the lookups return views of. It must run before any lookup, and running it
 * again ends the views handed out earlier.
 */
#include "engine/readergraph.h"

#include <cstddef>

#include "kb/model.h"

namespace infero {

namespace {

// Lists {4, 7}, {} and {9} give start 0, 2, 2, 3 and items 4, 7, 9. The extra last start closes
// the final list, and an empty list has two equal starts.
template <typename Item>
void buildLists(const std::vector<std::vector<Item>>& lists, std::vector<int32_t>& start,
                std::vector<Item>& items) {
    start.assign(lists.size() + 1, 0);
    items.clear();
    for (size_t i = 0; i < lists.size(); ++i) {
        items.insert(items.end(), lists[i].begin(), lists[i].end());
        start[i + 1] = static_cast<int32_t>(items.size());
    }
}

template <typename Item>
std::span<const Item> listAt(const std::vector<int32_t>& start, const std::vector<Item>& items, size_t i) {
    return {items.data() + start[i], items.data() + start[i + 1]};
}

}  // namespace

// Each rule reads the decisions and questions of its literal table once.
void ReaderGraph::build() {
    // Set first, since the node numbers derive from both counts: 3 rules and 2 decisions give
    // rules 0 to 2, literal costs 3 and 4, settlings 5 and 6.
    ruleNodes_ = ruleCount;
    decisionNodes_ = decisionCount;
    std::vector<std::vector<NodeId>> readersOfNode(static_cast<size_t>(nodeCount()));
    std::vector<std::vector<NodeId>> readersOfQuestion(static_cast<size_t>(questionCount));
    std::vector<std::vector<int16_t>> rulesOfDecision(static_cast<size_t>(decisionCount));
    // Rules are visited in rising order, so remembering the last reader is enough to drop repeats;
    // -1 matches no rule.
    std::vector<int32_t> lastDecisionReader(static_cast<size_t>(decisionCount), -1);
    std::vector<int32_t> lastQuestionReader(static_cast<size_t>(questionCount), -1);
    for (int16_t r = 0; r < ruleCount; ++r) {
        const Rule& rule = rules[r];
        for (int k = 0; k < rule.literalCount; ++k) {
            const int16_t n = rule.litDecision[k];
            const int16_t q = rule.litQuestion[k];
            if (n >= 1 && n <= decisionCount && lastDecisionReader[n - 1] != r) {
                lastDecisionReader[n - 1] = r;
                readersOfNode[decisionCostNode(n)].push_back(ruleNode(r));
            }
            if (n == 0 && q >= 1 && q <= questionCount && lastQuestionReader[q - 1] != r) {
                lastQuestionReader[q - 1] = r;
                readersOfQuestion[q - 1].push_back(ruleNode(r));
            }
        }
        const int16_t then = rule.thenDecision;
        // Such a rule still reads its literals but has no readers of its own.
        if (then < 1 || then > decisionCount) continue;
        readersOfNode[ruleNode(r)].push_back(decisionCostNode(then));
        readersOfNode[ruleNode(r)].push_back(settlingNode(then));
        rulesOfDecision[then - 1].push_back(r);
    }
    for (int d = 1; d <= decisionCount; ++d) {
        const auto n = static_cast<int16_t>(d);
        readersOfNode[settlingNode(n)].push_back(decisionCostNode(n));
    }
    buildLists(readersOfNode, readerStart_, readers_);
    buildLists(readersOfQuestion, questionReaderStart_, questionReaders_);
    buildLists(rulesOfDecision, rulesOfStart_, rulesOf_);
}

// Not for Rule nodes. With 3 rules and 2 decisions, node 6 is a settling: 6 - 5 + 1 gives decision
// 2.
int16_t ReaderGraph::decisionOf(NodeId node) const {
    const NodeId first = kindOf(node) == NodeKind::DecisionCost ? decisionCostNode(1) : settlingNode(1);
    return static_cast<int16_t>(node - first + 1);
}

std::span<const NodeId> ReaderGraph::readersOfQuestion(int16_t q) const {
    return listAt(questionReaderStart_, questionReaders_, static_cast<size_t>(q - 1));
}

std::span<const int16_t> ReaderGraph::rulesOf(int16_t n) const {
    return listAt(rulesOfStart_, rulesOf_, static_cast<size_t>(n - 1));
}

}  // namespace infero

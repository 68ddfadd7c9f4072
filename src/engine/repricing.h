// Literals that cost less: estimates that fall.
//
// An answer makes each literal of its question cost 0 instead of 1; a
// decision being proved costs 1, and one with a value 0. A kept estimate that
// counted such a literal would, worked out again, take the same path through
// the same kept results and give a smaller sum, as long as no part of it that
// needed a question now needs none: with Short Circuit on such a part is
// evaluated and may decide its node, and a rule that needs no question is
// evaluated by the settling of its decision. So the kept results that read
// the literal, and those that read them, are worked out again here from the
// literals as they cost now, readers after what they read, and so is the
// settling of a decision whose rule now needs no question, where evaluating
// it reads only answers and values already known. A part that falls to 0 is
// evaluated as its node's estimate would, where that reads only answers and
// values already known, and one that decides its node makes the node 0. A
// decision's estimate that now reaches a rule of which nothing is kept
// estimates that rule here, where it can from what is kept and without
// evaluating anything else. Where a part falls to 0 in a way that can change
// the path, where a result met the costing flag of an estimate still running,
// cannot be worked out from what is kept, or lies on a circle of kept
// results, it is made stale as before.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <utility>
#include <vector>

#include "engine/cachestate.h"
#include "kb/model.h"

namespace infero {

// The literals whose cost fell: those of a question, or of a decision.
struct FallenLiteral {
    int16_t question = 0;
    int16_t decision = 0;

    bool is(const Rule& rule, int k) const {
        if (decision != 0) return rule.litDecision[k] == decision;
        return rule.litDecision[k] == 0 && rule.litQuestion[k] == question;
    }
};

class Repricing {
public:
    void build(CacheState& cache);

    // The rules from roots on read literals that cost less now.
    void repriceReaders(std::span<const NodeId> roots, const FallenLiteral& fallen);

private:
    // How working a result out again went.
    enum class Repriced {
        Failed,          // not without changing the path: nothing was changed
        Unchanged,       // it gives what it gave
        Changed,         // it gives less
        NeedsNoQuestion  // the whole rule fell to 0, so its decision may settle now
    };
    // Where the walk through the readers stands at a node.
    enum class Visit : uint8_t {
        OnPath,         // on the path from a root: meeting it again closes a circle
        Done,           // ordered, its inputs unchanged so far
        InputsChanged,  // a result it reads was worked out to something else
        WorkedOut       // passed by the walk: what it holds now stays
    };
    // An operand of a rule whose estimates an answer lowers.
    struct OperandNow {
        int16_t cost;
        int8_t value;  // what it evaluates to when it fell to 0 and that is known, else -1
        bool worked;   // its estimate is known: a literal, or a kept range
        bool fell;     // it needed a question and needs none now
        bool proves;   // a literal in it fell to 0 whose evaluation would prove a decision
        RangeEntry* entry;
        int32_t frame;  // the innermost costing frame its literals' costs hold in, -1 for none
    };

    void rankNodes();
    bool passesOn(NodeId node) const;
    bool orderReaders(std::span<const NodeId> roots);
    void repriceInRankOrder(std::span<const NodeId> roots, const FallenLiteral& fallen);
    void noteInputsChanged(NodeId node);
    void workOut(NodeId node, const FallenLiteral& fallen);
    bool isVisited(NodeId node) const { return visitMark_[static_cast<size_t>(node)] == visitStamp_; }
    // Not met by this walk, or met and passed.
    bool isWorkedOut(NodeId node) { return !isVisited(node) || stateOf(node) == Visit::WorkedOut; }
    void visit(NodeId node, Visit state);
    Visit& stateOf(NodeId node) { return visitState_[static_cast<size_t>(node)]; }

    Repriced repriceNode(NodeId node, const FallenLiteral& fallen);
    Repriced repriceRule(int16_t r, const FallenLiteral& fallen);
    Repriced repriceWholeRule(int16_t r, const FallenLiteral& fallen);
    Repriced resettle(int16_t n);
    Repriced repriceDecisionCost(int16_t n);

    static int8_t valueOfOperator(int16_t op, const OperandNow& left, const OperandNow& right);
    static bool sumsOperands(int16_t op, const OperandNow& left, const OperandNow& right, bool& decided);
    static bool evaluatesFreely(int16_t op, const OperandNow& operand, bool& decided);
    bool estimateRuleNow(int16_t r, int16_t& cost, int depth);
    bool ruleCostNow(int16_t r, int16_t& cost, int depth, int32_t within = -1);
    bool estimateLiteralNow(const Rule& rule, int k, int16_t& cost, int depth);
    bool literalCostNow(const Rule& rule, int k, int16_t& cost);
    bool literalCostWithin(const Rule& rule, int k, int16_t& cost, int32_t& frame);
    bool wholeRuleCostNow(int16_t r, int16_t& cost, int32_t within = -1);
    int8_t valueOfRuleNow(int16_t r);

    CacheState* cache_ = nullptr;
    std::vector<uint32_t> visitMark_;  // == visitStamp_: met in this walk
    std::vector<Visit> visitState_;
    uint32_t visitStamp_ = 0;
    std::vector<NodeId> order_;
    // Where the rules hold no circle: every node's place after what it reads,
    // and the nodes whose inputs changed, lowest rank first.
    std::vector<int32_t> rank_;
    std::priority_queue<std::pair<int32_t, NodeId>, std::vector<std::pair<int32_t, NodeId>>,
                        std::greater<std::pair<int32_t, NodeId>>>
        queue_;
    std::vector<std::pair<NodeId, size_t>> walk_;  // a node and its next reader
    std::vector<OperandNow> operands_;
    std::vector<int8_t> valueStack_;
    // Where each estimate of a rule nested in another keeps its operands.
    std::vector<std::vector<OperandNow>> scratch_;
    // By decision: the walk that last tried to estimate its literal.
    std::vector<uint32_t> triedInWalk_;
};

}  // namespace infero

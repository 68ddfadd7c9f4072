#include "engine/repricing.h"

#include <algorithm>

#include "engine/estimate.h"
#include "engine/evaluate.h"
#include "engine/literal.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

// A literal of an answer the question does not have is an error once evaluated.
bool answersExist(const Rule& rule, int16_t q) {
    if (q == 0) return true;
    for (int k = 0; k < rule.literalCount; ++k) {
        if (rule.litDecision[k] != 0 || rule.litQuestion[k] != q) continue;
        if (!answerExists(q, rule.litAnswer[k])) return false;
    }
    return true;
}

int8_t notOf(int8_t value) {
    return value < 0 ? value : static_cast<int8_t>(1 - value);
}

}  // namespace

// The estimate of an operator node with Short Circuit on evaluates an operand
// that needs no question, the left one first; one that decides the operator
// makes the node need nothing. An operand that needed none before was
// evaluated then and did not decide; one that fell to 0 must be known now.
bool Repricing::sumsOperands(int16_t op, const OperandNow& left, const OperandNow& right, bool& decided) {
    decided = false;
    if (shortCircuit != 1) return true;
    for (const OperandNow* operand : {&left, &right}) {
        if (operand->cost != 0) continue;
        if (operand->value < 0) {
            if (operand->fell) return false;
            continue;
        }
        if (decides(op, operand->value)) {
            decided = true;
            return true;
        }
    }
    return true;
}

// What operator op over left and right evaluates to, when evaluating it
// reads only answers and values known now, else -1. The cheaper operand is
// evaluated first, the left one of two that cost the same; one that decides
// the operator leaves the other unread.
int8_t Repricing::valueOfOperator(int16_t op, const OperandNow& left, const OperandNow& right) {
    const bool rightFirst = left.cost > right.cost;
    const OperandNow& first = rightFirst ? right : left;
    const OperandNow& other = rightFirst ? left : right;
    if (!left.worked || !right.worked || first.value < 0) return -1;
    if (decides(op, first.value)) return first.value;
    if (other.value < 0) return -1;
    return op == TOKEN_OR ? static_cast<int8_t>(first.value | other.value)
                          : static_cast<int8_t>(first.value & other.value);
}

void Repricing::build(CacheState& cache) {
    cache_ = &cache;
    visitMark_.assign(static_cast<size_t>(cache.graph.nodeCount()), 0);
    visitState_.assign(static_cast<size_t>(cache.graph.nodeCount()), Visit::Done);
    visitStamp_ = 0;
    triedInWalk_.assign(static_cast<size_t>(decisionCount), 0);
    rankNodes();
}

// Ranks every node after the nodes it reads, by Kahn's method; no ranks
// where the rules hold a circle of decisions.
void Repricing::rankNodes() {
    const ReaderGraph& graph = cache_->graph;
    const auto count = static_cast<size_t>(graph.nodeCount());
    std::vector<int32_t> unranked(count, 0);
    for (NodeId node = 0; node < graph.nodeCount(); ++node)
        for (const NodeId reader : graph.readersOf(node)) ++unranked[static_cast<size_t>(reader)];
    std::vector<NodeId> ready;
    for (NodeId node = 0; node < graph.nodeCount(); ++node)
        if (unranked[static_cast<size_t>(node)] == 0) ready.push_back(node);
    rank_.assign(count, 0);
    int32_t next = 0;
    while (!ready.empty()) {
        const NodeId node = ready.back();
        ready.pop_back();
        rank_[static_cast<size_t>(node)] = next++;
        for (const NodeId reader : graph.readersOf(node))
            if (--unranked[static_cast<size_t>(reader)] == 0) ready.push_back(reader);
    }
    if (static_cast<size_t>(next) != count) rank_.clear();
}

void Repricing::visit(NodeId node, Visit state) {
    visitMark_[static_cast<size_t>(node)] = visitStamp_;
    stateOf(node) = state;
}

// A decision's estimate or settling not kept passes nothing on (see
// workOut): what reads it need not be walked through it.
bool Repricing::passesOn(NodeId node) const {
    const KeptEntries& entries = cache_->entries;
    if (!entries.holdsSomething(node)) return false;
    return cache_->graph.kindOf(node) == NodeKind::Rule || entries.isKept(node);
}

// Orders the results that can read the given rules, readers after what they
// read; false when they hold a circle.
bool Repricing::orderReaders(std::span<const NodeId> roots) {
    const KeptEntries& entries = cache_->entries;
    order_.clear();
    ++visitStamp_;
    for (const NodeId root : roots) {
        if (isVisited(root) || !entries.holdsSomething(root)) continue;
        walk_.assign(1, {root, 0});
        visit(root, Visit::OnPath);
        while (!walk_.empty()) {
            auto& [node, next] = walk_.back();
            const std::span<const NodeId> readers = cache_->graph.readersOf(node);
            if (next == readers.size()) {
                stateOf(node) = Visit::Done;
                order_.push_back(node);
                walk_.pop_back();
                continue;
            }
            const NodeId reader = readers[next++];
            if (!passesOn(reader)) continue;
            if (isVisited(reader)) {
                if (stateOf(reader) == Visit::OnPath) return false;
                continue;
            }
            visit(reader, Visit::OnPath);
            walk_.push_back({reader, 0});
        }
    }
    std::reverse(order_.begin(), order_.end());
    return true;
}

void Repricing::repriceReaders(std::span<const NodeId> roots, const FallenLiteral& fallen) {
    if (!rank_.empty()) {
        repriceInRankOrder(roots, fallen);
        return;
    }
    CacheState& cache = *cache_;
    if (!orderReaders(roots)) {
        for (const NodeId root : roots) cache.markStale(root);
        return;
    }
    for (const NodeId root : roots) stateOf(root) = Visit::InputsChanged;
    for (const NodeId node : order_) {
        const Visit state = stateOf(node);
        stateOf(node) = Visit::WorkedOut;
        if (state == Visit::InputsChanged) workOut(node, fallen);
    }
}

// Without a circle only the results whose inputs changed are met, in the
// order of their ranks: what a node reads is worked out before it.
void Repricing::repriceInRankOrder(std::span<const NodeId> roots, const FallenLiteral& fallen) {
    ++visitStamp_;
    for (const NodeId root : roots) noteInputsChanged(root);
    while (!queue_.empty()) {
        const NodeId node = queue_.top().second;
        queue_.pop();
        stateOf(node) = Visit::WorkedOut;
        workOut(node, fallen);
    }
}

void Repricing::noteInputsChanged(NodeId node) {
    if (rank_.empty()) {
        if (isVisited(node)) stateOf(node) = Visit::InputsChanged;
        return;
    }
    if (isVisited(node) || !passesOn(node)) return;
    visit(node, Visit::InputsChanged);
    queue_.push({rank_[static_cast<size_t>(node)], node});
}

// Works node out again, or makes it stale; what reads it learns whether it changed.
void Repricing::workOut(NodeId node, const FallenLiteral& fallen) {
    CacheState& cache = *cache_;
    if (!cache.entries.holdsSomething(node)) return;
    const bool isRule = cache.graph.kindOf(node) == NodeKind::Rule;
    if (!cache.entries.isKept(node)) {
        // A decision's estimate or settling not kept has no reader that
        // holds what it gave (a decision that changes drops them, its
        // readers told apart); a rule's single literal is worked out below.
        if (!isRule) return;
        if (rules[cache.graph.ruleOf(node)].codeLength != 1) {
            cache.markStale(node);
            return;
        }
    }
    const Repriced outcome = repriceNode(node, fallen);
    if (outcome == Repriced::Failed) {
        cache.markStale(node);
        return;
    }
    if (outcome == Repriced::Unchanged) return;
    // A rule's settling reads only whether it needs a question.
    for (const NodeId reader : cache.graph.readersOf(node)) {
        if (cache.graph.kindOf(reader) == NodeKind::Settling && outcome != Repriced::NeedsNoQuestion)
            continue;
        noteInputsChanged(reader);
    }
}

Repricing::Repriced Repricing::repriceNode(NodeId node, const FallenLiteral& fallen) {
    const ReaderGraph& graph = cache_->graph;
    switch (graph.kindOf(node)) {
        case NodeKind::Rule:
            return repriceRule(graph.ruleOf(node), fallen);
        case NodeKind::Settling:
            return resettle(graph.decisionOf(node));
        case NodeKind::DecisionCost:
            return repriceDecisionCost(graph.decisionOf(node));
    }
    return Repriced::Failed;
}

// What literal k of rule costs now; false when that is not known from what is
// kept, or holds only inside an estimate that runs.
bool Repricing::literalCostNow(const Rule& rule, int k, int16_t& cost) {
    int32_t frame = -1;
    return literalCostWithin(rule, k, cost, frame) && frame < 0;
}

// What literal k of rule costs now, and the innermost costing frame in which
// that holds (-1: in every one); false when that is not known from what is
// kept. A decision whose estimate runs counts 1 inside it, and a kept
// estimate that met such a flag holds while that estimate runs.
bool Repricing::literalCostWithin(const Rule& rule, int k, int16_t& cost, int32_t& frame) {
    frame = -1;
    if (k < 0 || k >= rule.literalCount) return false;
    const int16_t n = rule.litDecision[k];
    if (n == 0) {
        const int16_t q = rule.litQuestion[k];
        if (q < 1 || q > questionCount) return false;
        cost = questionLiteralCost(q);
        return true;
    }
    if (n < 1 || n > decisionCount) return false;
    const Decision& decision = decisions[n - 1];
    if (decision.proving == 0 && decision.costing == 1) {
        cost = 1;
        frame = cache_->frames.frameIndexOf(n);
        return true;
    }
    const int16_t known = decisionLiteralCostWithoutRules(n);
    if (known >= 0) {
        cost = known;
        return true;
    }
    // A kept estimate this walk has still to work out again is not known yet.
    const NodeId node = cache_->graph.decisionCostNode(n);
    const ValueEntry& entry = cache_->entries.decisionCost(n);
    if (!cache_->entries.isKept(node) || !isWorkedOut(node) ||
        cache_->frames.hasClosed(entry.conditions.frame))
        return false;
    cost = entry.value;
    frame = entry.conditions.frame.index;
    return true;
}

// Works the kept estimates of rule r out again from its literals as they
// cost now, and keeps them; Failed when that cannot be done without changing
// the path (nothing is then changed).
Repricing::Repriced Repricing::repriceRule(int16_t r, const FallenLiteral& fallen) {
    const Rule& rule = rules[r];
    const int16_t length = rule.codeLength;
    if (length < 1 || !answersExist(rule, fallen.question)) return Repriced::Failed;
    if (length == 1) {
        // One literal, for which nothing is kept: the whole rule.
        int16_t cost = 0;
        if (!literalCostNow(rule, rule.code[0] - TOKEN_LITERAL, cost)) return Repriced::Failed;
        return cost == 0 ? Repriced::NeedsNoQuestion : Repriced::Changed;
    }
    const int16_t* start = cache_->operands.of(r);
    if (!cache_->entries.isKept(cache_->graph.ruleNode(r)) || start == nullptr) return Repriced::Failed;
    if (shortCircuit != 1) {
        const Repriced summed = repriceWholeRule(r, fallen);
        if (summed != Repriced::Failed) return summed;
    }
    operands_.resize(static_cast<size_t>(length));
    OperandNow* operands = operands_.data();
    bool lowered = false;
    for (int16_t i = 0; i < length; ++i) {
        const int16_t token = rule.code[i];
        OperandNow& now = operands[i];
        now = {0, -1, false, false, false, nullptr, -1};
        if (token >= TOKEN_LITERAL) {
            const int k = token - TOKEN_LITERAL;
            // Not known: only a kept range that holds it needs it.
            if (!literalCostWithin(rule, k, now.cost, now.frame)) continue;
            if (now.cost == 0) now.value = literalValueNow(rule, k);
            if (fallen.is(rule, k)) {
                now.fell = now.cost == 0;
                lowered = true;
            } else if (now.cost == 0 && rule.litDecision[k] != 0 &&
                       decisions[rule.litDecision[k] - 1].value == -1) {
                // A decision that settles now: evaluating its literal proves it.
                now.fell = true;
                now.proves = true;
            }
            now.worked = true;
            continue;
        }
        const bool binary = token != TOKEN_NOT;
        const OperandNow& last = operands[i - 1];
        const OperandNow* left = binary ? &operands[start[i - 1] - 1] : nullptr;
        now.proves = last.proves || (binary && left->proves);
        now.value = binary ? valueOfOperator(token, *left, last) : notOf(last.value);
        now.frame = binary ? std::max(left->frame, last.frame) : last.frame;
        RangeEntry* entry = cache_->entries.range(r, start[i], i);
        if (entry == nullptr || cache_->frames.hasClosed(entry->conditions.frame)) continue;
        now.entry = entry;
        now.worked = true;
        // Needed no question before, or decided without asking: still so,
        // as long as the kept estimate holds, whatever its operands cost now.
        // With Short Circuit on what fell in it is evaluated first, which
        // proves nothing where its evaluation reads only what is known: a
        // fresh estimate evaluates no operand that its evaluation leaves unread.
        if (entry->cost == 0) {
            if (shortCircuit == 1 && now.proves && now.value < 0) return Repriced::Failed;
            now.frame = entry->conditions.frame.index;
            continue;
        }
        // A kept estimate that met a costing flag holds while that estimate
        // runs, and so does what it gives worked out again; one that met none
        // cannot have read a literal that counts only inside one.
        if (now.frame > entry->conditions.frame.index) return Repriced::Failed;
        if (!binary) {
            if (!last.worked) return Repriced::Failed;
            now.cost = last.cost;
        } else {
            if (!left->worked || !last.worked) return Repriced::Failed;
            bool decided = false;
            if (!sumsOperands(token, *left, last, decided)) return Repriced::Failed;
            now.cost = decided ? int16_t{0} : addCosts(left->cost, last.cost);
        }
        // With Short Circuit on a part that needs no question is evaluated by
        // the estimate of its node: the node sees what it evaluates to.
        if (now.cost == 0) now.fell = true;
        if (now.cost != entry->cost) lowered = true;
    }
    for (int16_t i = 0; i < length; ++i)
        if (operands[i].entry != nullptr) operands[i].entry->cost = operands[i].cost;
    if (operands[length - 1].fell) return Repriced::NeedsNoQuestion;
    return lowered ? Repriced::Changed : Repriced::Unchanged;
}

// With Short Circuit off every range costs the sum of its literals, so the
// whole rule is worked out from its literals alone, without the ranges inside
// it, which are dropped rather than worked out too: what reads the rule reads
// only the whole. Failed where the whole is not kept with a cost, or a literal
// is not known or holds only inside a frame the whole does not hold in.
Repricing::Repriced Repricing::repriceWholeRule(int16_t r, const FallenLiteral& fallen) {
    const Rule& rule = rules[r];
    const auto last = static_cast<int16_t>(rule.codeLength - 1);
    RangeEntry* whole = cache_->entries.range(r, 0, last);
    if (whole == nullptr || whole->cost == 0 || cache_->frames.hasClosed(whole->conditions.frame))
        return Repriced::Failed;
    int16_t sum = 0;
    bool lowered = false;
    for (int16_t i = 0; i <= last; ++i) {
        const int16_t token = rule.code[i];
        if (token < TOKEN_LITERAL) continue;
        const int k = token - TOKEN_LITERAL;
        int16_t cost = 0;
        int32_t frame = -1;
        if (!literalCostWithin(rule, k, cost, frame) || frame > whole->conditions.frame.index)
            return Repriced::Failed;
        if (fallen.is(rule, k)) lowered = true;
        sum = addCosts(sum, cost);
    }
    if (sum != whole->cost) lowered = true;
    cache_->entries.keepWholeOnly(r, last, sum);
    if (sum == 0) return Repriced::NeedsNoQuestion;
    return lowered ? Repriced::Changed : Repriced::Unchanged;
}

// What the whole of rule r costs now, from what is kept, for a reader that
// holds inside the costing frame at within (-1: outside every one). What
// reads it from now on goes stale with it, as when its estimate is worked out.
bool Repricing::wholeRuleCostNow(int16_t r, int16_t& cost, int32_t within) {
    const Rule& rule = rules[r];
    if (rule.codeLength == 1) {
        cache_->entries.setPassThrough(cache_->graph.ruleNode(r));
        int32_t frame = -1;
        return literalCostWithin(rule, rule.code[0] - TOKEN_LITERAL, cost, frame) && frame <= within;
    }
    if (rule.codeLength < 1) return false;
    const RangeEntry* entry = cache_->entries.range(r, 0, static_cast<int16_t>(rule.codeLength - 1));
    if (entry == nullptr || cache_->frames.hasClosed(entry->conditions.frame) ||
        entry->conditions.frame.index > within)
        return false;
    cost = entry->cost;
    return true;
}

// Estimates rule r, of which nothing is kept, as estimating it would, from
// the answers, the values and the kept estimates of decision literals that
// this walk leaves as they are; keeps what that estimate keeps. False, with
// nothing kept, where that would evaluate a part that proves or fails, or
// needs the literal of a decision not known so.
bool Repricing::estimateRuleNow(int16_t r, int16_t& cost, int depth) {
    const Rule& rule = rules[r];
    const int16_t length = rule.codeLength;
    if (length < 2 || cache_->entries.holdsSomething(cache_->graph.ruleNode(r))) return false;
    const int16_t* start = cache_->operands.of(r);
    if (start == nullptr) return false;
    // Estimating a literal can estimate a decision's rules in turn: each depth has its own.
    if (scratch_.size() <= static_cast<size_t>(depth)) scratch_.resize(static_cast<size_t>(depth) + 1);
    std::vector<OperandNow>& list = scratch_[static_cast<size_t>(depth)];
    list.resize(static_cast<size_t>(length));
    OperandNow* operands = list.data();
    const int16_t* takers = cache_->operands.takersOf(r);
    for (int16_t i = 0; i < length; ++i) {
        const int16_t token = rule.code[i];
        OperandNow& now = operands[i];
        now = {0, -1, false, false, false, nullptr, -1};
        if (token >= TOKEN_LITERAL) {
            const int k = token - TOKEN_LITERAL;
            if (literalCostNow(rule, k, now.cost) || estimateLiteralNow(rule, k, now.cost, depth)) {
                if (now.cost == 0) now.value = literalValueNow(rule, k);
                now.worked = true;
            }
        } else if (token == TOKEN_NOT) {
            const OperandNow& last = operands[i - 1];
            now = {last.cost, notOf(last.value), last.worked, false, false, nullptr, -1};
        } else {
            const OperandNow& last = operands[i - 1];
            const OperandNow& left = operands[start[i - 1] - 1];
            // The left operand is estimated first, the right one only where
            // the left one leaves the node open.
            if (!left.worked) return false;
            bool decided = false;
            if (!evaluatesFreely(token, left, decided)) return false;
            if (!decided) {
                if (!last.worked) return false;
                if (!evaluatesFreely(token, last, decided)) return false;
            }
            now.cost = decided ? int16_t{0} : addCosts(left.cost, last.cost);
            now.value = valueOfOperator(token, left, last);
            now.worked = true;
        }
        // A left operand that fails its operator fails the rule before its
        // right operand, and what that would estimate, is looked at.
        const int16_t taker = takers[i];
        if (taker < 0 || rule.code[taker] == TOKEN_NOT || start[taker - 1] - 1 != i) continue;
        bool decided = false;
        if (!now.worked || !evaluatesFreely(rule.code[taker], now, decided)) return false;
    }
    if (!operands[length - 1].worked) return false;
    for (int16_t i = 0; i < length; ++i) {
        if (rule.code[i] >= TOKEN_LITERAL || !operands[i].worked) continue;
        cache_->entries.keepRange(r, start[i], i, operands[i].cost, Conditions{});
    }
    cost = operands[length - 1].cost;
    return true;
}

// What rule r costs now, from what is kept or estimated here.
bool Repricing::ruleCostNow(int16_t r, int16_t& cost, int depth, int32_t within) {
    if (wholeRuleCostNow(r, cost, within)) return true;
    const Rule& rule = rules[r];
    if (rule.codeLength == 1) return estimateLiteralNow(rule, rule.code[0] - TOKEN_LITERAL, cost, depth);
    return estimateRuleNow(r, cost, depth);
}

// A decision literal of which no estimate is kept: with Decision Depth off
// and no circle in the rules, its decision's rules are estimated here, as
// estimating the literal would, where that evaluates nothing; the estimate
// is kept. Deep chains of such decisions are left to the estimates.
bool Repricing::estimateLiteralNow(const Rule& rule, int k, int16_t& cost, int depth) {
    constexpr int kDeepest = 32;
    if (depthOptimization == 1 || rank_.empty() || depth >= kDeepest) return false;
    if (k < 0 || k >= rule.literalCount) return false;
    const int16_t n = rule.litDecision[k];
    if (n < 1 || n > decisionCount || decisionLiteralCostWithoutRules(n) >= 0) return false;
    const NodeId node = cache_->graph.decisionCostNode(n);
    if (cache_->entries.holdsSomething(node)) return false;
    // Tried once in a walk: what failed would fail again.
    uint32_t& tried = triedInWalk_[static_cast<size_t>(n - 1)];
    if (tried == visitStamp_) return false;
    tried = visitStamp_;
    int16_t value = 0;
    for (const int16_t r : cache_->graph.rulesOf(n)) {
        int16_t ruleCost = 0;
        if (!ruleCostNow(r, ruleCost, depth + 1)) return false;
        if (ruleCost == 0) continue;
        value = 1;
        break;
    }
    ValueEntry& entry = cache_->entries.decisionCost(n);
    entry = ValueEntry{value, 0, Conditions{}};
    cache_->entries.setKept(node);
    cost = value;
    return true;
}

// With Short Circuit on an operand that needs no question is evaluated by
// the estimate around it; false when that would read more than what is known.
bool Repricing::evaluatesFreely(int16_t op, const OperandNow& operand, bool& decided) {
    decided = false;
    if (shortCircuit != 1 || operand.cost != 0) return true;
    if (operand.value < 0) return false;
    decided = decides(op, operand.value);
    return true;
}

// What rule r, which needs no question, evaluates to, when that reads only
// answers and values already known; -1 when evaluating it would ask, prove
// or fail.
int8_t Repricing::valueOfRuleNow(int16_t r) {
    const Rule& rule = rules[r];
    std::vector<int8_t>& stack = valueStack_;
    stack.clear();
    for (int16_t i = 0; i < rule.codeLength; ++i) {
        const int16_t token = rule.code[i];
        if (token >= TOKEN_LITERAL) {
            const int8_t value = literalValueNow(rule, token - TOKEN_LITERAL);
            if (value < 0) return -1;
            stack.push_back(value);
        } else if (token == TOKEN_NOT) {
            if (stack.empty()) return -1;
            stack.back() = static_cast<int8_t>(1 - stack.back());
        } else if (token == TOKEN_AND || token == TOKEN_OR) {
            if (stack.size() < 2) return -1;
            const int8_t right = stack.back();
            stack.pop_back();
            stack.back() = token == TOKEN_AND ? static_cast<int8_t>(stack.back() & right)
                                              : static_cast<int8_t>(stack.back() | right);
        } else {
            return -1;  // evaluation would report the token
        }
    }
    return stack.size() == 1 ? stack.back() : int8_t{-1};
}

// Decision n's kept settling, worked out again now that a rule of it needs
// no question: the rules that need none are evaluated in rule order, as
// canProveNow does, from answers and values already known.
Repricing::Repriced Repricing::resettle(int16_t n) {
    const Decision& decision = decisions[n - 1];
    ValueEntry& entry = cache_->entries.settling(n);
    if (cache_->frames.hasClosed(entry.conditions.frame)) return Repriced::Unchanged;
    if (depthOptimization != 1 || decision.value != -1 || circleOf(decision) != OnCircle::No)
        return Repriced::Failed;
    // A settling that met a costing flag holds while that estimate runs.
    const int32_t within = entry.conditions.frame.index;
    int16_t value = 0;
    int16_t provedBy = 0;
    bool evaluated = false;
    bool needsQuestion = false;
    for (const int16_t r : cache_->graph.rulesOf(n)) {
        int16_t cost = 0;
        if (!wholeRuleCostNow(r, cost, within)) return Repriced::Failed;
        if (cost != 0) {
            needsQuestion = true;
            continue;
        }
        const int8_t holds = valueOfRuleNow(r);
        if (holds < 0) return Repriced::Failed;
        evaluated = true;
        if (holds == 1) {
            value = 1;
            provedBy = r;
            break;
        }
    }
    if (value != 1) value = needsQuestion ? int16_t{-1} : int16_t{0};
    // An evaluation pushes its rule on ruleStack.
    if (evaluated) entry.conditions.stackNeeded = std::max<int32_t>(entry.conditions.stackNeeded, 1);
    if (value == -1) cache_->settling.noteStackNeed(entry.conditions.stackNeeded);
    cache_->settling.setKnownUnsettled(n, value == -1);
    if (value == -1 && within >= 0) cache_->settling.noteKnownWithinFrame(within, n);
    const bool same = value == entry.value && (value != 1 || provedBy == entry.provedBy);
    entry.value = value;
    entry.provedBy = value == 1 ? provedBy : entry.provedBy;
    return same ? Repriced::Unchanged : Repriced::Changed;
}

// The literal estimate of decision n from its settling and its rules as they
// are now: 0 once it settles, else what the first rule that needs a question
// needs.
Repricing::Repriced Repricing::repriceDecisionCost(int16_t n) {
    ValueEntry& entry = cache_->entries.decisionCost(n);
    if (cache_->frames.hasClosed(entry.conditions.frame)) return Repriced::Unchanged;
    // An estimate that met a costing flag holds while that estimate runs.
    const int32_t within = entry.conditions.frame.index;
    int16_t value = -1;
    // A decision with its value costs 0 whatever its rules need.
    if (decisions[n - 1].value != -1) return Repriced::Unchanged;
    if (depthOptimization == 1) {
        const ValueEntry& settled = cache_->entries.settling(n);
        if (!cache_->entries.isKept(cache_->graph.settlingNode(n)) ||
            cache_->frames.hasClosed(settled.conditions.frame) || settled.conditions.frame.index > within)
            return Repriced::Failed;
        if (settled.value != -1) value = 0;
    } else if (entry.value == 0) {
        return Repriced::Unchanged;  // needs no question: still so
    }
    if (value == -1) {
        for (const int16_t r : cache_->graph.rulesOf(n)) {
            int16_t cost = 0;
            if (!ruleCostNow(r, cost, 0, within)) return Repriced::Failed;
            if (cost == 0) continue;
            value = depthOptimization == 1 ? cost : int16_t{1};
            break;
        }
        // With Decision Depth off a decision none of whose rules needs a
        // question costs nothing; with it on its settling would have told.
        if (value == -1 && depthOptimization != 1) value = 0;
        if (value == -1) return Repriced::Failed;
    }
    const bool same = value == entry.value;
    entry.value = value;
    return same ? Repriced::Unchanged : Repriced::Changed;
}

}  // namespace infero

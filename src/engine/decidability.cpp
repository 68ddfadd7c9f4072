#include "engine/decidability.h"

#include <algorithm>
#include <cstddef>

#include "engine/circles.h"
#include "engine/estimate.h"
#include "engine/evaluate.h"
#include "engine/literal.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

bool apply(int16_t op, bool left, bool right) {
    return op == TOKEN_OR ? (left || right) : (left && right);
}

// The code is one complete expression over the rule's own literals, and each
// literal names something that exists, so working it out can fail nowhere.
bool ruleIsPlain(const Rule& rule) {
    if (rule.thenDecision < 1 || rule.thenDecision > decisionCount || rule.codeLength < 1) return false;
    if (!isCompleteExpression(rule.code, 0, static_cast<int16_t>(rule.codeLength - 1))) return false;
    for (int16_t i = 0; i < rule.codeLength; ++i) {
        const int k = rule.code[i] - TOKEN_LITERAL;
        if (k < 0) continue;
        if (k >= rule.literalCount) return false;
        const int16_t n = rule.litDecision[k];
        if (n == 0 && !answerExists(rule.litQuestion[k], rule.litAnswer[k])) return false;
        if (n != 0 && (n < 1 || n > decisionCount)) return false;
    }
    return true;
}

}  // namespace

bool Decidability::modelIsPlain() const {
    for (int16_t r = 0; r < ruleCount; ++r)
        if (!ruleIsPlain(rules[r])) return false;
    for (int n = 1; n <= decisionCount; ++n)
        if (onCircle(static_cast<int16_t>(n))) return false;
    return true;
}

void Decidability::build(const ReaderGraph& graph, int16_t shortCircuitSetting) {
    clear();
    graph_ = &graph;
    shortCircuit_ = shortCircuitSetting;
    built_ = true;
    if (!modelIsPlain()) return;
    usable_ = true;
    const auto decisionSlots = static_cast<size_t>(decisionCount) + 1;
    rule_.assign(static_cast<size_t>(ruleCount), Known{});
    decision_.assign(decisionSlots, Known{});
    isUndecided_.assign(decisionSlots, false);
    mark_.assign(decisionSlots, 0);
    passed_.assign(decisionSlots, 0);
    mayChange_.assign(static_cast<size_t>(decisionCount) / 64 + 1, 0);
    for (int n = 1; n <= decisionCount; ++n) decisionChanged(static_cast<int16_t>(n));
    for (int16_t r = 0; r < ruleCount; ++r) pendingRules_.push_back(r);
    propagate();
}

void Decidability::questionAnswered(int16_t q) {
    if (!usable_) return;
    literalFreed(graph_->readersOfQuestion(q));
    propagate();
}

void Decidability::decisionGotValue(int16_t n) {
    if (!usable_) return;
    if (isUndecided_[static_cast<size_t>(n)]) {
        // Its literal needed no question already, and keeps its worth; a
        // value other than the one its rules decide would mean the rules
        // were read wrongly here, so everything is worked out again.
        if (decision_[static_cast<size_t>(n)].value != (decisions[n - 1].value == 1)) {
            build(*graph_, shortCircuit_);
            return;
        }
        isUndecided_[static_cast<size_t>(n)] = false;
        if (--undecided_ == 0) {
            undecidedList_.clear();
            ++generation_;
            std::fill(mayChange_.begin(), mayChange_.end(), 0);
        }
        return;
    }
    literalFreed(graph_->readersOf(graph_->decisionCostNode(n)));
    propagate();
}

Decidability::Known Decidability::literal(int16_t r, int k) const {
    const Rule& rule = rules[r];
    const int16_t n = rule.litDecision[k];
    if (n != 0) {
        const int16_t value = decisions[n - 1].value;
        if (value != -1) return {true, value == 1};
        return decision_[static_cast<size_t>(n)];
    }
    const int16_t answer = questions[rule.litQuestion[k] - 1].answer;
    if (answer == -1) return {};
    return {true, answer == rule.litAnswer[k]};
}

// As the estimate finds it: with Short Circuit on, an operand that needs no
// question and decides its node makes the node need none.
Decidability::Known Decidability::workOut(int16_t r) {
    const Rule& rule = rules[r];
    stack_.clear();
    for (int16_t i = 0; i < rule.codeLength; ++i) {
        const int16_t token = rule.code[i];
        if (token >= TOKEN_LITERAL) {
            stack_.push_back(literal(r, token - TOKEN_LITERAL));
            continue;
        }
        if (token == TOKEN_NOT) {
            stack_.back().value = !stack_.back().value;
            continue;
        }
        const Known right = stack_.back();
        stack_.pop_back();
        Known& left = stack_.back();
        if (shortCircuit_ == 1 && left.free && decides(token, left.value)) continue;
        if (shortCircuit_ == 1 && right.free && decides(token, right.value)) {
            left = right;
            continue;
        }
        left = left.free && right.free ? Known{true, apply(token, left.value, right.value)} : Known{};
    }
    return stack_.back();
}

void Decidability::literalFreed(std::span<const NodeId> readers) {
    for (const NodeId reader : readers) pendingRules_.push_back(graph_->ruleOf(reader));
}

void Decidability::propagate() {
    while (!pendingRules_.empty()) {
        const int16_t r = pendingRules_.back();
        pendingRules_.pop_back();
        const Known now = workOut(r);
        Known& kept = rule_[static_cast<size_t>(r)];
        if (now.free == kept.free && now.value == kept.value) continue;
        kept = now;
        decisionChanged(rules[r].thenDecision);
    }
}

// Settled as the settling finds it: by a rule that needs no question and
// holds, or, when every rule needs none and none holds, as not reached.
void Decidability::decisionChanged(int16_t n) {
    Known& kept = decision_[static_cast<size_t>(n)];
    if (kept.free || decisions[n - 1].value != -1) return;
    bool everyRuleFree = true;
    bool holds = false;
    for (const int16_t r : graph_->rulesOf(n)) {
        const Known& rule = rule_[static_cast<size_t>(r)];
        everyRuleFree = everyRuleFree && rule.free;
        holds = holds || (rule.free && rule.value);
    }
    if (!holds && !everyRuleFree) return;
    kept = {true, holds};
    addUndecided(n);
    literalFreed(graph_->readersOf(graph_->decisionCostNode(n)));
}

// A settling that meets n proves it, so every settling that can meet it is
// worked out until n has its value.
void Decidability::addUndecided(int16_t n) {
    isUndecided_[static_cast<size_t>(n)] = true;
    undecidedList_.push_back(n);
    ++undecided_;
    markMeeters(n);
}

// A proof given up opens the way through n again to what it needs. The
// list also holds decisions that have their value since: they are dropped
// here, and the others are taken in number order.
void Decidability::proofLeftOpen() {
    if (!usable_) return;
    std::erase_if(undecidedList_, [this](int16_t n) { return !isUndecided_[static_cast<size_t>(n)]; });
    std::sort(undecidedList_.begin(), undecidedList_.end());
    for (const int16_t n : undecidedList_) markMeeters(n);
}

// A settling goes no further than a decision with a value, nor past one
// being proved: the literal of that counts one question and is never
// evaluated, though its own settling after an answer can meet n.
void Decidability::markMeeters(int16_t n) {
    marking_.assign(1, n);
    while (!marking_.empty()) {
        const int16_t met = marking_.back();
        marking_.pop_back();
        mark(met);
        if (passed_[static_cast<size_t>(met)] == generation_ || decisions[met - 1].proving == 1) continue;
        passed_[static_cast<size_t>(met)] = generation_;
        for (const NodeId reader : graph_->readersOf(graph_->decisionCostNode(met))) {
            const int16_t then = rules[graph_->ruleOf(reader)].thenDecision;
            // A decision with its value reads none of its rules.
            if (decisions[then - 1].value == -1 && passed_[static_cast<size_t>(then)] != generation_)
                marking_.push_back(then);
        }
    }
}

void Decidability::mark(int16_t n) {
    if (mark_[static_cast<size_t>(n)] == generation_) return;
    mark_[static_cast<size_t>(n)] = generation_;
    newlyMarked_.push_back(n);
    mayChange_[static_cast<size_t>(n - 1) / 64] |= uint64_t{1} << ((n - 1) % 64);
}

}  // namespace infero

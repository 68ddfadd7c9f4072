// Which undetermined decisions the answers and values known now decide.
//
// With Decision Depth on, a settling gives a value exactly when some rule of
// the decision needs no question and holds, or every rule needs none. Whether
// a rule needs a question follows from which of its literals need one and
// what those that need none are worth, so it is kept here for every rule and
// brought up to date as answers come and decisions get their values; both
// only ever make literals need less, so each rule is worked out again at most
// once for each of its literals.
//
// What this is for: a settling that meets no decision decided here but still
// undetermined asks nothing, proves nothing and changes nothing, and when its
// own decision is not decided here either it gives -1. The settling passes
// after every answer look at thousands of such decisions; they are told -1 at
// once. What is kept here ignores the decisions being proved or estimated,
// which only make literals need more: a decision it counts as undecided is
// undecided for the settling as well.
//
// Kept only for models without circles of decisions and whose rules name
// only what exists; for the others every settling is worked out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/readergraph.h"

namespace infero {

class Decidability {
public:
    // From the consultation's state in the globals, under the Short Circuit
    // setting given (it decides which rules need no question).
    void build(const ReaderGraph& graph, int16_t shortCircuitSetting);
    void clear() { *this = Decidability{}; }
    bool isBuiltFor(int16_t shortCircuitSetting) const {
        return built_ && shortCircuitSetting == shortCircuit_;
    }
    // False for a model it is not kept for.
    bool isUsable() const { return usable_; }

    void questionAnswered(int16_t q);
    void decisionGotValue(int16_t n);
    // A proof ended without a value, when a settling that nested it gave up.
    void proofLeftOpen();

    // Decision n's settling, worked out now, would give -1 and change nothing.
    bool settlesToNothing(int16_t n) const { return usable_ && mark_[static_cast<size_t>(n)] != generation_; }
    // The decisions whose settling may give something or change something,
    // as bits (decision n is bit n - 1).
    std::span<const uint64_t> mayChange() const { return mayChange_; }
    // The decisions whose settling became one that may, since the last call:
    // what was kept from their settling giving -1 at once no longer holds.
    template <typename Each>
    void takeNewlyMarked(Each each) {
        for (const int16_t n : newlyMarked_) each(n);
        newlyMarked_.clear();
    }

private:
    // A literal, an operand or a whole rule: whether it needs no question,
    // and then what it is worth.
    struct Known {
        bool free = false;
        bool value = false;
    };

    bool modelIsPlain() const;
    Known literal(int16_t r, int k) const;
    Known workOut(int16_t r);
    void literalFreed(std::span<const NodeId> readers);
    void decisionChanged(int16_t n);
    void propagate();
    void addUndecided(int16_t n);
    void markMeeters(int16_t n);
    void mark(int16_t n);

    const ReaderGraph* graph_ = nullptr;
    bool built_ = false;
    bool usable_ = false;
    int16_t shortCircuit_ = 1;
    std::vector<Known> rule_;      // by rule index
    std::vector<Known> decision_;  // by decision number: decided by its rules
    std::vector<int16_t> pendingRules_;
    std::vector<Known> stack_;
    // Decisions decided here that have no value yet, and those whose
    // settling can meet one: marked with the present generation.
    int32_t undecided_ = 0;
    std::vector<bool> isUndecided_;       // by decision number
    std::vector<int16_t> undecidedList_;  // the same, and some decided since
    uint32_t generation_ = 1;
    std::vector<uint32_t> mark_;    // by decision number
    std::vector<uint32_t> passed_;  // by decision number: what can meet it is marked too
    std::vector<uint64_t> mayChange_;
    std::vector<int16_t> marking_;
    std::vector<int16_t> newlyMarked_;
};

}  // namespace infero

// Exact reasoning about rule conditions, on the assumption that every
// question gets exactly one of its answers: a condition is a function of the
// answers, each decision literal standing for the rules that conclude it.
// The search is bounded; past the bound a question is left undecided.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "kb/model.h"

namespace infero {

enum class Verdict { Yes, No, Undecided };

// What the reasoning found about one rule; Undecided also where the rule
// cannot be reasoned about (it does not compile, names what does not exist,
// or stands on a circle).
struct RuleLogic {
    Verdict neverHolds = Verdict::Undecided;
    Verdict alwaysHolds = Verdict::Undecided;
    // Earlier or later rules of the same decision that hold whenever this one does.
    std::vector<int> subsumedBy;      // rule indexes from 0
    bool undecidedSomewhere = false;  // a check of this rule stopped at the work bound
};

// Work units (operands read) one check may spend, and all checks together;
// the defaults keep the largest models to a few seconds.
struct LogicBudget {
    int64_t perCheck = 4'000'000;
    int64_t total = 100'000'000;
};

// Reasons about compiled, the model's rules compiled (ruleCount of them),
// with the decisions and questions of the model in memory. usable[r] says
// whether rule r compiled and names only what exists; the rules that depend
// on a circle are left out by the reasoning itself.
std::vector<RuleLogic> analyzeRuleLogic(const Rule* compiled, const std::vector<bool>& usable,
                                        const LogicBudget& budget = {});

// Answers, question -> answer (both from 1), for the questions a formula reads.
using Answers = std::map<int16_t, int16_t>;

// Answers under which a rule's condition holds (and, where that can be, the
// rules of its decision before it fail, so that the rule decides) and answers
// under which it fails; nullopt where there are none or the search reached
// its bound.
struct RuleWitnesses {
    std::optional<Answers> holds;
    std::optional<Answers> fails;
};

std::vector<RuleWitnesses> findRuleWitnesses(const Rule* compiled, const std::vector<bool>& usable,
                                             const LogicBudget& budget = {});

}  // namespace infero

/*
 * Groups the rules by the decision they conclude, then evaluates each condition tree by plain
 * recursion over the model's answers and the decisions settled so far.
 */
#include "outcome.h"

#include <vector>

namespace infero {

namespace {

// A decision not yet settled reads as false, so the caller must have settled each one the
// condition names; under a Not that early false would count as true.
bool holds(const Condition& condition, const BenchModel& model, const std::vector<bool>& reached) {
    switch (condition.kind) {
        case Condition::Kind::Answer:
            return model.answers[static_cast<size_t>(condition.question - 1)] == condition.answer;
        case Condition::Kind::Decision:
            return reached[static_cast<size_t>(condition.decision)];
        case Condition::Kind::And:
            return holds(condition.operands[0], model, reached) &&
                   holds(condition.operands[1], model, reached);
        case Condition::Kind::Or:
            return holds(condition.operands[0], model, reached) ||
                   holds(condition.operands[1], model, reached);
        case Condition::Kind::Not:
            return !holds(condition.operands[0], model, reached);
    }
    return false;
}

}  // namespace

Outcome expectedOutcome(const BenchModel& model) {
    std::vector<std::vector<const Condition*>> rulesOf(static_cast<size_t>(model.decisionCount) + 1);
    for (const BenchRule& rule : model.rules)
        rulesOf[static_cast<size_t>(rule.thenDecision)].push_back(&rule.condition);
    std::vector<bool> reached(static_cast<size_t>(model.decisionCount) + 1, false);
    Outcome outcome;
    // Counting down means reached is already final for the later decisions a rule refers to.
    for (int n = model.decisionCount; n >= 1; --n) {
        for (const Condition* condition : rulesOf[static_cast<size_t>(n)]) {
            if (!holds(*condition, model, reached)) continue;
            reached[static_cast<size_t>(n)] = true;
            ++outcome.reachedCount;
            outcome.numberSum += n;
            // One rule that holds is enough; a second would count the decision twice. With
            // decisions 2 and 5 reached, reachedCount is 2 and numberSum 7.
            break;
        }
    }
    return outcome;
}

}  // namespace infero

/*
 * Draws a random model whose conditions point only to later decisions, so no decision can depend
 * on itself. Rules are drawn decision by decision and the answers follow from the same generator,
 * so a change in the number of draws for one rule shifts everything after it, answers included.
 */
#include <algorithm>

#include "bench_model.h"
#include "draw.h"

namespace infero {

namespace {

constexpr int kRulesPerDecision = 5;
constexpr int kAnswersPerQuestion = 4;
constexpr int kLookAhead = 50;
constexpr int kDeepestNesting = 3;

struct DagShape {
    int decisionCount;
    int questionCount;
};

Condition randomLeaf(int decision, const DagShape& shape, Draw& draw) {
    const int ahead = std::min(kLookAhead, shape.decisionCount - decision);
    // The last decision has none ahead and takes an answer; the test also keeps below(0), a modulo
    // by zero, from being reached. With 200 decisions, D180 draws from D181 to D200.
    if (ahead > 0 && draw.chance(35)) return decisionReached(decision + 1 + draw.below(ahead));
    return answerIs(1 + draw.below(shape.questionCount), 1 + draw.below(kAnswersPerQuestion));
}

Condition randomCondition(int decision, int levelsLeft, const DagShape& shape, Draw& draw) {
    // The outermost condition is never a leaf, as levelsLeft starts at kDeepestNesting.
    if (levelsLeft == 0 || (levelsLeft < kDeepestNesting && draw.chance(25)))
        return randomLeaf(decision, shape, draw);
    const int kind = draw.below(10);
    if (kind < 1) return negation(randomCondition(decision, levelsLeft - 1, shape, draw));
    Condition left = randomCondition(decision, levelsLeft - 1, shape, draw);
    Condition right = randomCondition(decision, levelsLeft - 1, shape, draw);
    // Of the ten draws, 0 gives not, 1 to 7 give and, 8 and 9 give or.
    return kind < 8 ? both(std::move(left), std::move(right)) : either(std::move(left), std::move(right));
}

}  // namespace

BenchModel dagModel(int decisionCount, uint32_t seed) {
    BenchModel model;
    model.name = "dag-" + std::to_string(decisionCount);
    model.context = "A random DAG of " + std::to_string(decisionCount) + " decisions with " +
                    std::to_string(kRulesPerDecision) + " rules each, seed " + std::to_string(seed) + ".";
    model.decisionCount = decisionCount;
    // 200 decisions get 20 questions, 6553 get 655.
    model.questionCount = std::max(20, decisionCount / 10);
    model.answersPerQuestion = kAnswersPerQuestion;
    const DagShape shape{decisionCount, model.questionCount};
    Draw draw(seed);
    for (int n = 1; n <= decisionCount; ++n) {
        for (int r = 0; r < kRulesPerDecision; ++r) {
            BenchRule rule;
            rule.thenDecision = n;
            rule.condition = randomCondition(n, kDeepestNesting, shape, draw);
            model.rules.push_back(rule);
        }
    }
    for (int q = 0; q < model.questionCount; ++q)
        model.answers.push_back(1 + draw.below(kAnswersPerQuestion));
    return model;
}

}  // namespace infero

/*
 * Builds a chain of rules in which each decision but the last needs the next one, so proving D1
 * leads down to the last.
 */
#include <algorithm>

#include "bench_model.h"

namespace infero {

BenchModel chainModel(int length) {
    BenchModel model;
    model.name = "chain-" + std::to_string(length);
    model.context = "A chain of " + std::to_string(length) + " decisions, each concluded from the next one.";
    model.decisionCount = length;
    model.questionCount = std::min(length, 100);
    model.answersPerQuestion = 2;
    model.answers.assign(static_cast<size_t>(model.questionCount), 1);
    for (int n = 1; n <= length; ++n) {
        // The second modulo matters only below 100 questions: with 3, rules 1, 2 and 3 ask q2, q3
        // and q1.
        const int question = (n % 100) % model.questionCount + 1;
        Condition asked = answerIs(question, 1);
        BenchRule rule;
        rule.thenDecision = n;
        rule.condition = n == length ? asked : both(decisionReached(n + 1), asked);
        model.rules.push_back(rule);
    }
    return model;
}

}  // namespace infero

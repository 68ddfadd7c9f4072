// Models of other shapes than the chain and the DAG: wider ORs, deeper
// nesting, many rules per decision, one question in every rule, few
// questions with many answers, decisions reached through long AND chains,
// and a second DAG of the same description as dag-N drawn another way. Every
// rule refers only to decisions further on, so none holds a circle.
#include <algorithm>

#include "bench_model.h"
#include "draw.h"

namespace infero {

namespace {

// What varies from shape to shape.
struct ShapeRecipe {
    const char* family;
    const char* description;
    int rulesPerDecision;
    int questionCount;  // 0: a tenth of the decisions, at least 20
    int answersPerQuestion;
    int deepestNesting;
    int lookAhead;        // a decision literal names one at most this far on
    int decisionPercent;  // of the leaves
    int notPercent;       // of the inner nodes; of the rest, orPercent are ORs
    int orPercent;
    int orWidth;         // > 0: every rule is an OR of this many operands
    int sharedQuestion;  // > 0: every rule is "q<that>aM and ..."
    int andLength;       // > 0: every rule is an AND of this many leaves, mostly true
};

constexpr ShapeRecipe kShapes[] = {
    {"wideor", "rules that are ORs of 12 operands", 5, 0, 4, 1, 50, 35, 10, 50, 12, 0, 0},
    {"deep", "conditions nested six levels deep", 5, 0, 4, 6, 50, 35, 10, 30, 0, 0, 0},
    {"manyrules", "25 rules for every decision", 25, 0, 4, 2, 50, 35, 10, 30, 0, 0, 0},
    {"sharedq", "one question in every rule", 5, 0, 4, 2, 50, 35, 10, 30, 0, 1, 0},
    {"fewq", "five questions of 30 answers each", 5, 5, 30, 3, 50, 35, 10, 30, 0, 0, 0},
    {"andchain", "decisions reached through ANDs of 12 mostly true literals", 2, 0, 4, 1, 5, 0, 0, 0, 0, 0,
     12},
    {"mixed", "the DAG's description drawn another way: more NOTs and ORs, half the leaves decisions", 5, 0,
     4, 3, 50, 50, 20, 45, 0, 0, 0},
};

struct Sizes {
    const char* suffix;
    int rules;
};

constexpr Sizes kSizes[] = {{"1k", 1000}, {"10k", 10000}, {"32k", kMostRecords}};

class ShapeDraw {
public:
    ShapeDraw(const ShapeRecipe& recipe, const BenchModel& model, uint32_t seed)
        : recipe_(recipe), model_(model), draw_(seed) {}

    // The index-th rule (from 0) of decision.
    Condition rule(int decision, int index) {
        if (recipe_.andLength > 0) return andChain(decision, index);
        Condition condition =
            recipe_.orWidth > 0 ? wideOr(decision) : nested(decision, recipe_.deepestNesting);
        if (recipe_.sharedQuestion == 0) return condition;
        return both(answerIs(recipe_.sharedQuestion, 1 + draw_.below(recipe_.answersPerQuestion)),
                    std::move(condition));
    }

    int answer() { return 1 + draw_.below(recipe_.answersPerQuestion); }

private:
    int decisionAhead(int decision, int lookAhead) {
        const int ahead = std::min(lookAhead, model_.decisionCount - decision);
        return ahead > 0 ? decision + 1 + draw_.below(ahead) : 0;
    }

    Condition leaf(int decision) {
        const int target =
            draw_.chance(recipe_.decisionPercent) ? decisionAhead(decision, recipe_.lookAhead) : 0;
        if (target != 0) return decisionReached(target);
        return answerIs(1 + draw_.below(model_.questionCount), answer());
    }

    Condition nested(int decision, int levelsLeft) {
        if (levelsLeft == 0 || (levelsLeft < recipe_.deepestNesting && draw_.chance(25)))
            return leaf(decision);
        if (draw_.chance(recipe_.notPercent)) return negation(nested(decision, levelsLeft - 1));
        Condition left = nested(decision, levelsLeft - 1);
        Condition right = nested(decision, levelsLeft - 1);
        return draw_.chance(recipe_.orPercent) ? either(std::move(left), std::move(right))
                                               : both(std::move(left), std::move(right));
    }

    Condition wideOr(int decision) {
        Condition condition = leaf(decision);
        for (int i = 1; i < recipe_.orWidth; ++i) condition = either(std::move(condition), leaf(decision));
        return condition;
    }

    // A literal of a question holds 98 times in 100, so that most chains
    // run to their end.
    Condition mostlyTrue(int decision) {
        const int target =
            draw_.chance(recipe_.decisionPercent) ? decisionAhead(decision, recipe_.lookAhead) : 0;
        if (target != 0) return decisionReached(target);
        const int question = 1 + draw_.below(model_.questionCount);
        const int given = model_.answers[static_cast<size_t>(question - 1)];
        return answerIs(question, draw_.chance(98) ? given : answer());
    }

    // The first rule of a decision goes on to the next decision; the others
    // stand on their questions alone, so that one false literal does not
    // cut the chain for every decision before it.
    Condition andChain(int decision, int index) {
        const int next = index == 0 ? decisionAhead(decision, 1) : 0;
        Condition condition = next != 0 ? decisionReached(next) : mostlyTrue(decision);
        for (int i = 1; i < recipe_.andLength; ++i)
            condition = both(std::move(condition), mostlyTrue(decision));
        return condition;
    }

    const ShapeRecipe& recipe_;
    const BenchModel& model_;
    Draw draw_;
};

constexpr uint32_t kShapeSeed = 20261222;

BenchModel shapeModel(const ShapeRecipe& recipe, const Sizes& size) {
    BenchModel model;
    model.name = std::string(recipe.family) + "-" + size.suffix;
    model.decisionCount = size.rules / recipe.rulesPerDecision;
    model.context =
        "A DAG of " + std::to_string(model.decisionCount) + " decisions: " + recipe.description + ".";
    model.questionCount =
        recipe.questionCount > 0 ? recipe.questionCount : std::max(20, model.decisionCount / 10);
    model.answersPerQuestion = recipe.answersPerQuestion;
    ShapeDraw draw(recipe, model, kShapeSeed);
    for (int q = 0; q < model.questionCount; ++q) model.answers.push_back(draw.answer());
    for (int n = 1; n <= model.decisionCount; ++n) {
        for (int r = 0; r < recipe.rulesPerDecision; ++r) {
            BenchRule rule;
            rule.thenDecision = n;
            rule.condition = draw.rule(n, r);
            model.rules.push_back(rule);
        }
    }
    return model;
}

}  // namespace

std::vector<std::string> shapeModelNames() {
    std::vector<std::string> names;
    for (const ShapeRecipe& recipe : kShapes)
        for (const Sizes& size : kSizes) names.push_back(std::string(recipe.family) + "-" + size.suffix);
    return names;
}

std::optional<BenchModel> shapeModel(const std::string& name) {
    for (const ShapeRecipe& recipe : kShapes)
        for (const Sizes& size : kSizes)
            if (name == std::string(recipe.family) + "-" + size.suffix) return shapeModel(recipe, size);
    return std::nullopt;
}

}  // namespace infero

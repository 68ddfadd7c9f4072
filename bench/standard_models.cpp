/*
 * Turns model names into freshly built models: the chain and DAG sizes in the table are tried
 * first, and other names go on to the shape models. The list of names keeps that same order.
 */
#include "bench_model.h"

namespace infero {

namespace {

constexpr uint32_t kDagSeed = 20240611;

// 5 rules per decision: the largest DAG the 16-bit rule count allows.
constexpr int kLargestDag = kMostRecords / 5;

struct Recipe {
    const char* name;
    bool chain;
    int size;
};

constexpr Recipe kRecipes[] = {
    {"chain-1k", true, 1000}, {"chain-10k", true, 10000}, {"chain-32767", true, kMostRecords},
    {"dag-200", false, 200},  {"dag-2000", false, 2000},  {"dag-6553", false, kLargestDag},
};

}  // namespace

std::vector<std::string> standardModelNames() {
    std::vector<std::string> names;
    for (const Recipe& recipe : kRecipes) names.emplace_back(recipe.name);
    for (const std::string& name : shapeModelNames()) names.push_back(name);
    return names;
}

// A name that neither source knows gives nullopt, so a caller that dereferences the result
// directly must pass a listed name.
std::optional<BenchModel> standardModel(const std::string& name) {
    for (const Recipe& recipe : kRecipes) {
        if (name != recipe.name) continue;
        BenchModel model = recipe.chain ? chainModel(recipe.size) : dagModel(recipe.size, kDagSeed);
        model.name = recipe.name;
        return model;
    }
    return shapeModel(name);
}

// Questions are numbered from 1: answers 2 and 4 give "1:2,2:4", and a model without answers gives
// an empty string.
std::string answersArgument(const BenchModel& model) {
    std::string argument;
    for (size_t q = 0; q < model.answers.size(); ++q) {
        if (!argument.empty()) argument += ',';
        argument += std::to_string(q + 1) + ":" + std::to_string(model.answers[q]);
    }
    return argument;
}

}  // namespace infero

// The model's texts in the globals as values, to compare a model before and
// after an operation. Shared by the tests and the fuzz targets, so it needs
// nothing but the core.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace infero::testing {

using Text = std::optional<std::string>;  // nullopt for a null text

struct QuestionTexts {
    Text text;
    Text why;
    std::vector<Text> answers;
    bool operator==(const QuestionTexts&) const = default;
};

struct RuleTexts {
    Text text;
    Text why;
    bool operator==(const RuleTexts&) const = default;
};

struct ModelTexts {
    Text context;
    std::vector<Text> decisions;
    std::vector<QuestionTexts> questions;
    std::vector<RuleTexts> rules;
    bool operator==(const ModelTexts&) const = default;
};

// The texts of the model in the globals.
ModelTexts currentTexts();

}  // namespace infero::testing

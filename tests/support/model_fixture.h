// Builds small models in the globals for tests, and releases them afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kb/model.h"

namespace infero::testing {

struct QuestionSpec {
    std::string text;
    std::vector<std::string> answers;
    std::string why;
};

struct RuleSpec {
    std::string text;
    std::string why;
};

struct ModelSpec {
    std::optional<std::string> context;
    std::vector<std::string> decisions;
    std::vector<QuestionSpec> questions;
    std::vector<RuleSpec> rules;
};

// Replaces the model in the globals with the one described (texts in blocks of length + 100).
void installTestModel(const ModelSpec& spec);
// Releases the model in the globals and resets the program state to its start values.
void clearTestModel();

// A fixture that starts and ends every test with an empty model.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace infero::testing

// A fixture with a folder of its own for model files and outputs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli_run.h"
#include "cli/model_file.h"

namespace infero::testing {

class CliTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the model as name in the folder and gives its path.
    std::string modelFile(const ModelSpec& model, const std::string& name = "model.rkb");

    std::filesystem::path folder;
};

// The umbrella model: D1 is reached from D2 and Q3, D2 from Q1 and Q2.
ModelSpec umbrellaModel();

}  // namespace infero::testing

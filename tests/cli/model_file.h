// Knowledge base files for the terminal tests, written byte by byte.
#pragma once

#include <filesystem>
#include <string>

#include "support/model_fixture.h"

namespace infero::testing {

// The .rkb bytes of a model; a missing context is written as an empty one.
std::string modelFileBytes(const ModelSpec& model);

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readFileBytes(const std::filesystem::path& path);

}  // namespace infero::testing

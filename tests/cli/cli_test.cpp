/*
 * Gives each test a folder of its own, removed with its contents afterwards, and writes model
 * files into it.
 */
#include "cli/cli_test.h"

#include <unistd.h>

namespace infero::testing {

void CliTest::SetUp() {
    // Process id and test name together keep tests running side by side out of each other's
    // folders.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("infero-cli-" + std::to_string(getpid()) + "-" + test->name());
    std::filesystem::create_directories(folder);
}

void CliTest::TearDown() {
    std::filesystem::remove_all(folder);
}

std::string CliTest::modelFile(const ModelSpec& model, const std::string& name) {
    const std::filesystem::path path = folder / name;
    writeFileBytes(path, modelFileBytes(model));
    return path.string();
}

// Rule 1 needs D2, which rule 2 concludes, so a consultation has to enter rule 2 before it can
// finish rule 1.
ModelSpec umbrellaModel() {
    return {.context = "Weather",
            .decisions = {"Take an umbrella", "Rain is likely"},
            .questions = {{"Is the sky overcast?", {"Yes", "No"}, "Clouds bring rain"},
                          {"Does the forecast say rain?", {"Yes", "No"}, "Forecasts know"},
                          {"Will you be outdoors?", {"Yes", "No"}, "Indoors stays dry"}},
            .rules = {{"if d2 and q3a1 then d1", "Rain outdoors wets you"},
                      {"if q1a1 and q2a1 then d2", "Clouds and a forecast agree"}}};
}

}  // namespace infero::testing

// make_models FOLDER [NAME...]: writes the benchmark models (all of them
// when no name is given) into FOLDER, which must exist.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_model.h"
#include "kb/model.h"

namespace {

// Returns the exit status for a wrong command line, 2, as distinct from the 1 of a failed write.
int usage() {
    std::string names;
    for (const std::string& name : infero::standardModelNames()) names += " " + name;
    std::fprintf(stderr, "Usage: make_models FOLDER [NAME...]\nModels:%s\n", names.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // Comes before writeBenchFiles puts the first model into the globals.
    infero::initBuffers();
    const std::string folder = argv[1];
    // With the folder alone this range is empty, and the standard models are taken instead.
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = infero::standardModelNames();
    for (const std::string& name : names) {
        const auto model = infero::standardModel(name);
        // Names are looked up one at a time, so an unknown one ends the run after the models
        // before it have been written.
        if (!model) {
            std::fprintf(stderr, "make_models: no model named '%s'\n", name.c_str());
            return usage();
        }
        std::string problem;
        if (!infero::writeBenchFiles(*model, folder, problem)) {
            std::fprintf(stderr, "make_models: %s: %s\n", name.c_str(), problem.c_str());
            return 1;
        }
        std::printf("%s: %d decisions, %d questions, %zu rules\n", name.c_str(), model->decisionCount,
                    model->questionCount, model->rules.size());
    }
    return 0;
}

// infero-cli test: a model's regression suite, run or written.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "kb/filebytes.h"
#include "kb/model.h"
#include "suite/scripted_run.h"
#include "suite/suite.h"

namespace infero {

namespace {

// Keeps the slash so that a file name can be appended directly: "a/b.txt" gives "a/", and "b.txt"
// gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Leaves the model in the global tables and its names in names. On false, status holds the exit
// code the command must return; on true it is untouched.
bool loadAndCompile(const std::string& modelFile, const TextOutput& output, ModelTextInfo& names,
                    int& status) {
    // Only the path is set, so no other option of the command line reaches loadModel.
    Arguments model;
    model.modelFile = modelFile;
    if (!loadModel(model, output, &names)) {
        status = kExitUnreadableModel;
        return false;
    }
    std::string problem;
    if (!compileEveryRule(problem)) {
        output.err(modelFile + ": " + problem + "\n");
        status = kExitCompileFailed;
        return false;
    }
    return true;
}

// The suite names the model beside it, as a suite kept with its model does.
int generate(const Arguments& arguments, const TextOutput& output) {
    ModelTextInfo names;
    int status = 0;
    if (!loadAndCompile(arguments.modelFile, output, names, status)) return status;
    const size_t slash = arguments.modelFile.rfind('/');
    const std::string beside =
        slash == std::string::npos ? arguments.modelFile : arguments.modelFile.substr(slash + 1);
    output.out(generateSuite(beside, names));
    return 0;
}

}  // namespace

int runTestCommand(const Arguments& arguments, const TextOutput& output) {
    if (arguments.generate) return generate(arguments, output);
    // Without generate, the file argument is the suite, which names its model itself.
    const std::string& suiteFile = arguments.modelFile;
    FileBytes bytes;
    if (readFileBytes(suiteFile.c_str(), bytes) == 0) {
        reportProblem(output, suiteFile + ": " + errorText);
        return kExitWrongCall;
    }
    Suite suite;
    std::string problem;
    // The view borrows the buffer held by bytes, which lives until this function returns.
    if (!readSuite(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size), suiteFile, suite,
                   problem)) {
        output.err(problem + "\n");
        return kExitWrongCall;
    }
    const std::string folder = folderOf(suiteFile);
    // A relative model path starts at the suite's folder, not the working directory: suite "t/s"
    // naming "m.rkb" loads "t/m.rkb".
    const std::string modelFile = suite.modelFile[0] == '/' ? suite.modelFile : folder + suite.modelFile;
    ModelTextInfo names;
    int status = 0;
    if (!loadAndCompile(modelFile, output, names, status)) return status;
    int failed = 0;
    std::string lines;
    for (const SuiteCase& c : suite.cases) {
        const std::vector<std::string> differences = runSuiteCase(c, names, folder);
        // A case counts as failed once, however many differences it has; each difference still
        // gets its own line.
        if (!differences.empty()) ++failed;
        for (const std::string& difference : differences)
            lines +=
                suiteFile + ":" + std::to_string(c.line) + ": case '" + c.name + "': " + difference + "\n";
    }
    const size_t count = suite.cases.size();
    lines += std::to_string(count) + (count == 1 ? " case, " : " cases, ") +
             (failed == 0 ? "all pass\n" : std::to_string(failed) + " failed\n");
    output.out(lines);
    // 1 means that the cases ran and at least one failed. The kExit codes returned earlier mean
    // that no case was run.
    return failed == 0 ? 0 : 1;
}

}  // namespace infero

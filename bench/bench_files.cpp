/*
 * Turns a BenchModel into its four files. The model goes into the globals first, because the
 * compile check and the .rkb writer work on those; the text files are made from the BenchModel
 * itself. The writes stop at the first failure, so problem keeps that reason and files already
 * written stay in the folder.
 */
#include "bench_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "kb/kbfile.h"
#include "kb/model.h"
#include "model_globals.h"
#include "outcome.h"
#include "prolog_program.h"

namespace infero {

namespace {

bool writeText(const std::string& path, const std::string& text, std::string& problem) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so the test below catches a failed open, write or flush alike.
    file.close();
    if (file) return true;
    problem = "could not write " + path;
    return false;
}

bool writeModelFile(const std::string& path, std::string& problem) {
    if (path.size() >= sizeof saveFileName) {
        problem = path + ": the model file name is longer than " + std::to_string(sizeof saveFileName - 1) +
                  " characters";
        return false;
    }
    // The check above leaves room for the terminating zero, which is copied too.
    std::memcpy(saveFileName, path.c_str(), path.size() + 1);
    if (writeKnowledgeBase() == 1) return true;
    problem = path + ": " + errorText;
    return false;
}

}  // namespace

bool writeBenchFiles(const BenchModel& model, const std::string& folder, std::string& problem) {
    installBenchModel(model);
    if (!compiledAsWritten(model, problem)) return false;
    const std::string stem = folder + "/" + model.name;
    const Outcome outcome = expectedOutcome(model);
    return writeModelFile(stem + ".rkb", problem) &&
           writeText(stem + ".answers", answersArgument(model) + "\n", problem) &&
           writeText(stem + ".pl", prologProgram(model), problem) &&
           writeText(stem + ".expected",
                     std::to_string(outcome.reachedCount) + " " + std::to_string(outcome.numberSum) + "\n",
                     problem);
}

}  // namespace infero

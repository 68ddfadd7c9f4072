// Test suites: cases of answers and options with the decisions they must
// reach, kept beside a model. docs/test-suites.md describes the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/scripted_run.h"
#include "text/modeltext.h"

namespace infero {

struct SuiteCase {
    std::string name;
    int line = 0;                                              // of its "case:" line
    std::vector<std::pair<std::string, std::string>> answers;  // question and answer words, as written
    RunOptions options;
    std::vector<std::string> expected;  // decisions, as written
    int16_t result = 0;                 // the result code expected
    std::string trailFile;              // the expected trail, relative to the suite; empty for none
};

struct Suite {
    std::string modelFile;  // relative to the suite
    std::vector<SuiteCase> cases;
};

// Reads a suite's text. false with "FILE:LINE: message" in problem.
bool readSuite(std::string_view text, std::string_view fileName, Suite& suite, std::string& problem);

// Runs one case against the model in memory, its rules compiled. The
// differences found, each a line of its own; none when the case passes.
// folder is where the suite lives, for its trail files.
std::vector<std::string> runSuiteCase(const SuiteCase& c, const ModelTextInfo& names,
                                      const std::string& folder);

// A suite for the model in memory, its rules compiled: cases whose answers
// make every rule true and false at least once where that can be, each
// expecting what the model reaches today. modelFile is written as the
// suite's model.
std::string generateSuite(const std::string& modelFile, const ModelTextInfo& names);

// A decision as the suite writes it: @name when it has one, else Dn.
std::string decisionWord(int d, const ModelTextInfo& names);

}  // namespace infero

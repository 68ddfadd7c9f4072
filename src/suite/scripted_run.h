// A consultation of the model in memory with the answers given in advance:
// what test suites and why-not run, many times over, with nobody asked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace infero {

struct RunOptions {
    bool shortCircuit = true;
    bool depthOptimization = false;
    long stopAt = 0;  // the decision announcement (from 1) that answers stop; 0 never
};

struct RunOutcome {
    int16_t result = 0;        // the consultation's result code
    std::vector<int> reached;  // decisions announced, in their order
    int16_t unanswered = 0;    // the question asked that had no answer, or 0
    std::string report;        // the report message
    std::string trail;
};

// Compiles every rule of the model in memory, first to last as Query does.
// false with "Rule N: message" in problem at the first that fails.
bool compileEveryRule(std::string& problem);

// Consults the compiled model: a question with an answer in answers
// (question -> answer, both from 1) gets it, any other is aborted; every
// decision goes on, up to options.stopAt. The options are put back after.
RunOutcome runScripted(const std::map<int, int>& answers, const RunOptions& options);

}  // namespace infero

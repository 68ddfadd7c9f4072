// The command line of infero-cli.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace infero {

enum class Command {
    Help,
    Version,
    Compile,
    Check,
    List,
    Export,
    Consult,
    ToText,
    FromText,
    Lint,
    Test,
    WhyNot
};

struct Arguments {
    Command command = Command::Help;
    std::string modelFile;
    std::string exportFile;  // export and from-text: the file written
    bool raw = false;
    // consult only
    bool scripted = false;       // --answers, --stop-at or --json given: nobody is asked
    std::map<int, int> answers;  // question number -> answer number
    // @question=answer pairs, resolved once the model's names are known
    std::vector<std::pair<std::string, std::string>> namedAnswers;
    long stopAt = 0;  // the announcement that answers stop; 0 never
    bool shortCircuit = true;
    bool depthOptimization = false;
    std::optional<std::string> trailPath;  // "-" is standard output
    bool json = false;                     // the decisions reached as JSON
    // test only
    bool generate = false;  // write a suite for the model instead of running one
    // why-not only: the decision, as D5, 5 or @name
    std::string decision;
};

// Reads the command line; on a wrong call gives nothing and says why in problem.
std::optional<Arguments> parseArguments(int argc, char** argv, std::string& problem);

// The text of --help.
extern const char* const kUsage;

}  // namespace infero

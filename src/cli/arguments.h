// The command line of infero-cli.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace infero {

enum class Command { Help, Compile, Check, List, Export, Consult };

struct Arguments {
    Command command = Command::Help;
    std::string modelFile;
    std::string exportFile;
    bool raw = false;
    // consult only
    bool scripted = false;       // --answers or --stop-at given: nobody is asked
    std::map<int, int> answers;  // question number -> answer number
    long stopAt = 0;             // the announcement that answers stop; 0 never
    bool shortCircuit = true;
    bool depthOptimization = false;
    std::optional<std::string> trailPath;  // "-" is standard output
};

// Reads the command line; on a wrong call gives nothing and says why in problem.
std::optional<Arguments> parseArguments(int argc, char** argv, std::string& problem);

// The text of --help.
extern const char* const kUsage;

}  // namespace infero

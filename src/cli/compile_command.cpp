#include <string>

#include "cli/commands.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

std::string compiledForm(const Rule& rule) {
    std::string line = "code";
    for (int t = 0; t < rule.codeLength; ++t) line += " " + std::to_string(rule.code[t]);
    line += "; literals";
    for (int k = 0; k < rule.literalCount; ++k)
        line += " (" + std::to_string(rule.litQuestion[k]) + "," + std::to_string(rule.litAnswer[k]) + "," +
                std::to_string(rule.litDecision[k]) + ")";
    return line + "; then " + std::to_string(rule.thenDecision);
}

}  // namespace

// Unlike Query, goes on after a rule that fails, so one run shows them all.
int runCompileCommand(const Arguments& arguments, const TextOutput& output) {
    if (!loadModel(arguments, output)) return kExitUnreadableModel;
    bool allCompiled = true;
    for (int r = 0; r < ruleCount; ++r) {
        const std::string head = "Rule " + std::to_string(r + 1) + ": ";
        if (compileRule(rules[r]) == 1) {
            output.out(head + compiledForm(rules[r]) + "\n");
        } else {
            output.out(head + "error: " + errorText + "\n");
            allCompiled = false;
        }
    }
    return allCompiled ? 0 : 1;
}

}  // namespace infero

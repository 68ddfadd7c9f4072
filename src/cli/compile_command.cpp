/*
 * Compiles the rules of a loaded model one after another and writes the outcome as text. Both
 * commands load the model first, call compileRule on the global rules, gather their lines in one
 * string and write it at the end. The exit status is 1 if at least one rule has failed, and 0 for
 * a model without rules.
 */
#include <charconv>
#include <string>

#include "cli/commands.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

void appendNumber(std::string& line, int number) {
    // Eight characters hold a sign and seven digits, so the numbers passed in must stay within
    // that; -32768 takes six.
    char digits[8];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    line.append(digits, end);
}

// Builds, for example, code 4 7; literals (2,1,0); then 5, where a group in brackets holds one
// literal's question, answer and decision.
void appendCompiledForm(std::string& line, const Rule& rule) {
    line += "code";
    for (int t = 0; t < rule.codeLength; ++t) {
        line += ' ';
        appendNumber(line, rule.code[t]);
    }
    line += "; literals";
    for (int k = 0; k < rule.literalCount; ++k) {
        line += " (";
        appendNumber(line, rule.litQuestion[k]);
        line += ',';
        appendNumber(line, rule.litAnswer[k]);
        line += ',';
        appendNumber(line, rule.litDecision[k]);
        line += ')';
    }
    line += "; then ";
    appendNumber(line, rule.thenDecision);
}

}  // namespace

// Unlike Query, goes on after a rule that fails, so one run shows them all.
int runCompileCommand(const Arguments& arguments, const TextOutput& output) {
    if (!loadModel(arguments, output)) return kExitUnreadableModel;
    bool allCompiled = true;
    std::string lines;
    for (int r = 0; r < ruleCount; ++r) {
        lines += "Rule ";
        appendNumber(lines, r + 1);
        lines += ": ";
        if (compileRule(rules[r]) == 1) {
            appendCompiledForm(lines, rules[r]);
        } else {
            lines += "error: ";
            // errorText is a global, so it is copied before the next rule is compiled.
            lines += errorText;
            allCompiled = false;
        }
        lines += '\n';
    }
    output.out(lines);
    return allCompiled ? 0 : 1;
}

// The same compilation, for a model too large to read its code: only the
// rules that fail are named, then how many there are.
int runCheckCommand(const Arguments& arguments, const TextOutput& output) {
    if (!loadModel(arguments, output)) return kExitUnreadableModel;
    int failed = 0;
    std::string lines;
    for (int r = 0; r < ruleCount; ++r) {
        if (compileRule(rules[r]) == 1) continue;
        ++failed;
        lines += "Rule ";
        appendNumber(lines, r + 1);
        lines += ": error: ";
        lines += errorText;
        lines += '\n';
    }
    appendNumber(lines, ruleCount);
    // A model without rules gives 0 rules, all compile.
    lines += ruleCount == 1 ? " rule, " : " rules, ";
    if (failed == 0) {
        lines += "all compile\n";
    } else {
        appendNumber(lines, failed);
        lines += failed == 1 ? " does not compile\n" : " do not compile\n";
    }
    output.out(lines);
    return failed == 0 ? 0 : 1;
}

}  // namespace infero

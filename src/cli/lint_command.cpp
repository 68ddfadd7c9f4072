// infero-cli lint: the model's mistakes, one line each, as a compiler lists them.
#include <string>

#include "cli/commands.h"
#include "lint/lint.h"

namespace infero {

namespace {

// FILE: rule N: warning: column C: message. A rule of a text model is named
// by its place in the text instead, FILE:LINE:COLUMN: (or FILE:LINE:).
std::string lineOf(const Arguments& arguments, const ModelTextInfo& info, const LintFinding& finding) {
    std::string line = arguments.modelFile;
    const int r = finding.number - 1;
    bool columnShown = false;
    if (finding.subject == LintSubject::Rule && r < static_cast<int>(info.ruleLines.size())) {
        const std::vector<TextPosition>& positions = info.rulePositions[r];
        if (finding.column > 0 && finding.column <= static_cast<int>(positions.size())) {
            const TextPosition& at = positions[finding.column - 1];
            line += ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
            columnShown = true;
        } else {
            line += ":" + std::to_string(info.ruleLines[r]);
        }
    }
    line += ": ";
    switch (finding.subject) {
        case LintSubject::Rule:
            line += "rule ";
            break;
        case LintSubject::Decision:
            line += "decision ";
            break;
        case LintSubject::Question:
            line += "question ";
            break;
        case LintSubject::Model:
            break;
    }
    if (finding.subject != LintSubject::Model) line += std::to_string(finding.number) + ": ";
    line += finding.severity == LintSeverity::Error ? "error: " : "warning: ";
    if (finding.column > 0 && !columnShown) line += "column " + std::to_string(finding.column) + ": ";
    return line + finding.message + "\n";
}

}  // namespace

// Exit status as a compiler's: 0 no error (warnings may be there), 1 errors,
// 2 the model could not be read.
int runLintCommand(const Arguments& arguments, const TextOutput& output) {
    ModelTextInfo info;
    if (!loadModel(arguments, output, &info)) return kExitWrongCall;
    std::string lines;
    bool errors = false;
    for (const LintFinding& finding : lintModel()) {
        lines += lineOf(arguments, info, finding);
        errors = errors || finding.severity == LintSeverity::Error;
    }
    output.out(lines);
    return errors ? 1 : 0;
}

}  // namespace infero

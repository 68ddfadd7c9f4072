// The commands of infero-cli; each returns the process's exit status.
#pragma once

#include "cli/arguments.h"
#include "cli/output.h"
#include "text/modeltext.h"

namespace infero {

// Exit statuses beyond the ones a command gives itself.
constexpr int kExitWrongCall = 2;
constexpr int kExitCompileFailed = 64;
constexpr int kExitUnreadableModel = 65;
constexpr int kExitOutputFailed = 74;

int runCompileCommand(const Arguments& arguments, const TextOutput& output);
int runCheckCommand(const Arguments& arguments, const TextOutput& output);
int runListCommand(const Arguments& arguments, const TextOutput& output);
int runExportCommand(const Arguments& arguments, const TextOutput& output);
int runConsultCommand(const Arguments& arguments, const TextOutput& output);
int runToTextCommand(const Arguments& arguments, const TextOutput& output);
int runFromTextCommand(const Arguments& arguments, const TextOutput& output);
int runLintCommand(const Arguments& arguments, const TextOutput& output);
int runTestCommand(const Arguments& arguments, const TextOutput& output);
int runWhyNotCommand(const Arguments& arguments, const TextOutput& output);

// Reads the model file (.rkb or text form) into memory as the Load command
// does; false, with the reader's message on standard error, when it cannot be
// read. info, when given, receives the short names of a text model.
bool loadModel(const Arguments& arguments, const TextOutput& output, ModelTextInfo* info = nullptr);

}  // namespace infero

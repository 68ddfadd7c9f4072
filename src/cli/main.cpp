// infero-cli: compiles, lists, exports and consults knowledge bases from the terminal.
#include <csignal>
#include <cstdio>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "kb/blocks.h"
#include "kb/model.h"

namespace infero {

namespace {

int runCommand(const Arguments& arguments, const TextOutput& output) {
    switch (arguments.command) {
        case Command::Help:
            output.out(kUsage);
            return 0;
        case Command::Version:
            output.out("infero-cli " INFERO_VERSION "\n");
            return 0;
        case Command::Compile:
            return runCompileCommand(arguments, output);
        case Command::Check:
            return runCheckCommand(arguments, output);
        case Command::List:
            return runListCommand(arguments, output);
        case Command::Export:
            return runExportCommand(arguments, output);
        case Command::Consult:
            return runConsultCommand(arguments, output);
        case Command::ToText:
            return runToTextCommand(arguments, output);
        case Command::FromText:
            return runFromTextCommand(arguments, output);
        case Command::Lint:
            return runLintCommand(arguments, output);
        case Command::Test:
            return runTestCommand(arguments, output);
        case Command::WhyNot:
            return runWhyNotCommand(arguments, output);
    }
    return kExitWrongCall;
}

// A command whose output did not all arrive has not done its work.
int checkedStandardOutput(int status, const TextOutput& output) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
    reportProblem(output, "Couldn't write to standard output");
    return kExitOutputFailed;
}

int run(int argc, char** argv) {
    initBuffers();
    std::string problem;
    const std::optional<Arguments> arguments = parseArguments(argc, argv, problem);
    const TextOutput output{.raw = arguments && arguments->raw};
    if (!arguments) {
        reportProblem(output, problem);
        output.err("Try 'infero-cli --help' for more information.\n");
        return kExitWrongCall;
    }
    return checkedStandardOutput(runCommand(*arguments, output), output);
}

}  // namespace

}  // namespace infero

int main(int argc, char** argv) {
    // A file-size limit must fail the write that meets it, which then reports
    // it, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    infero::installOutOfMemoryExit();
    return infero::run(argc, argv);
}

// What the program takes on its command line: nothing, one model file to
// load after the About box (as a file manager passes it), --help or --version.
#pragma once

#include <QString>
#include <QStringList>

namespace infero {

enum class CommandLineForm {
    Start,      // no model: the usual start
    OpenModel,  // start, then load modelFile through Load's steps
    Help,       // print the usage text and exit
    Version,    // print the version and exit
    Wrong       // anything else: say so and exit with status 2
};

struct CommandLine {
    CommandLineForm form = CommandLineForm::Start;
    QString modelFile;
    QString problem;  // for Wrong
};

// The words after the program's name, once Qt has taken its own options.
CommandLine readCommandLine(const QStringList& words);

extern const char* const kCommandLineUsage;

// True for the forms that end the program at once: Help, Version, Wrong.
bool endsAtOnce(const CommandLine& commandLine);

// Prints the usage, the version or the problem of such a form and returns
// the program's exit status.
int answerCommandLine(const CommandLine& commandLine);

}  // namespace infero

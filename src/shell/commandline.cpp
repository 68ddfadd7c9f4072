/*
 * Sorts the words of the command line into one CommandLine, whose form decides the rest:
 * endsAtOnce tells whether the program stops there, and answerCommandLine prints what such a form
 * calls for and gives the exit status. Reading neither prints nor looks at the disk, so a missing
 * model file still gives OpenModel.
 */
#include "shell/commandline.h"

#include <cstdio>

namespace infero {

const char* const kCommandLineUsage =
    "Usage: infero [FILE.rkb]\n"
    "       infero --help | --version\n"
    "\n"
    "Starts Infero, the rule-based expert-system shell; with FILE.rkb the model\n"
    "is loaded after the About box, as File > Load does.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

CommandLine readCommandLine(const QStringList& words) {
    if (words.isEmpty()) return {};
    // Counted before the words are looked at, so «--help a.rkb» is Wrong, not Help.
    if (words.size() > 1) return {CommandLineForm::Wrong, {}, "only one model file can be opened"};
    const QString& word = words.first();
    if (word == "--help") return {CommandLineForm::Help, {}, {}};
    if (word == "--version") return {CommandLineForm::Version, {}, {}};
    // Tested after the known options; a model file named «-a.rkb» has to be given as «./-a.rkb».
    if (word.startsWith('-')) return {CommandLineForm::Wrong, {}, QString("unknown option %1").arg(word)};
    return {CommandLineForm::OpenModel, word, {}};
}

bool endsAtOnce(const CommandLine& commandLine) {
    return commandLine.form != CommandLineForm::Start && commandLine.form != CommandLineForm::OpenModel;
}

int answerCommandLine(const CommandLine& commandLine) {
    switch (commandLine.form) {
        case CommandLineForm::Help:
            std::fputs(kCommandLineUsage, stdout);
            return 0;
        case CommandLineForm::Version:
            std::fputs("infero " INFERO_VERSION "\n", stdout);
            return 0;
        case CommandLineForm::Wrong:
            std::fprintf(stderr, "infero: %s\nTry 'infero --help' for more information.\n",
                         qPrintable(commandLine.problem));
            return 2;
        // Nothing to print: endsAtOnce is false for both.
        case CommandLineForm::Start:
        case CommandLineForm::OpenModel:
            break;
    }
    return 0;
}

}  // namespace infero

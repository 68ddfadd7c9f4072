#include <QApplication>

#include <csignal>

#include "app/openers.h"
#include "kb/blocks.h"
#include "shell/commandline.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // A file-size limit must fail the save that meets it, which then reports it
    // and keeps the old file, rather than end the program with unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    infero::installOutOfMemoryExit();
    // --help and --version answer without a display.
    if (argc == 2) {
        const infero::CommandLine early = infero::readCommandLine({QString::fromLocal8Bit(argv[1])});
        if (early.form == infero::CommandLineForm::Help || early.form == infero::CommandLineForm::Version)
            return infero::answerCommandLine(early);
    }
    QApplication application(argc, argv);
    // Qt has taken its own options (-platform, -display ...) out of the words.
    const infero::CommandLine commandLine = infero::readCommandLine(application.arguments().mid(1));
    if (infero::endsAtOnce(commandLine)) return infero::answerCommandLine(commandLine);
    infero::registerWindowOpeners();
    std::unique_ptr<infero::MainWindow> window = infero::startProgram(commandLine.modelFile);
    return infero::runMessageLoop();
}

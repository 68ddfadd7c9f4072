#include <QApplication>

#include <csignal>

#include "app/openers.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // A file-size limit must fail the save that meets it, which then reports it
    // and keeps the old file, rather than end the program with unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    infero::registerWindowOpeners();
    std::unique_ptr<infero::MainWindow> window = infero::startProgram();
    return infero::runMessageLoop();
}

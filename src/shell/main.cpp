/*
 * Keeps the window until the message loop returns, then destroys it before the QApplication.
 */
#include <QApplication>

#include "shell/startup.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::unique_ptr<infero::MainWindow> window = infero::startProgram();
    return infero::runMessageLoop();
}

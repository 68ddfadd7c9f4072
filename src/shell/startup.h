// Start-up and the program's message loop.
#pragma once

#include <memory>

#include "shell/mainwindow.h"

namespace infero {

// Every step of start-up before the message loop: the scratch buffers, the
// control classes, the main window shown maximized (its About box posted),
// the trail "No model is loaded."; with a model file, that model is loaded
// through Load's steps once the About box closes.
std::unique_ptr<MainWindow> startProgram(const QString& modelFile = {});

// The message loop: runs until the quit message and returns its exit code;
// then the program is done with its help.
int runMessageLoop();

}  // namespace infero

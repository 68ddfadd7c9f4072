#include "shell/startup.h"

#include <QApplication>
#include <QEventLoop>

#include "engine/trail.h"
#include "kb/blocks.h"
#include "kb/model.h"
#include "shell/aboutbox.h"
#include "ui/help.h"
#include "ui/messagebox.h"
#include "ui/messages.h"

namespace infero {

namespace {

void showFatalMessage(const char* message) {
    messageBox(nullptr, "Error", QString::fromLocal8Bit(message));
}

}  // namespace

std::unique_ptr<MainWindow> startProgram(const QString& modelFile) {
    initBuffers();
    setFatalHandler(showFatalMessage);
    // Windows are closed by the quit flow, not by the last one going away.
    qApp->setQuitOnLastWindowClosed(false);
    registerAboutSurface();
    auto window = std::make_unique<MainWindow>();
    window->loadAfterAbout(modelFile);
    window->showMaximized();
    resetTrail(TrailStart::NoModel);
    return window;
}

int runMessageLoop() {
    QEventLoop loop;
    QObject::connect(&quitNotifier(), &QuitNotifier::quitPosted, &loop,
                     [&loop](int code) { loop.exit(code); });
    // A quit taken back (Cancel at the save prompt after a consultation it
    // ended) has already stopped this loop once: it runs on.
    int exitCode = 0;
    while (!quitPosted()) exitCode = loop.exec();
    quitHelp();
    return exitCode;
}

}  // namespace infero

#include "shell/startup.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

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

// The size the window comes back to when the user un-maximizes it: two thirds
// of the screen, centred, never narrower than its toolbar or its menu bar.
void giveNormalSize(MainWindow& window) {
    const QRect screen = window.screen()->availableGeometry();
    const int toolbarWidth = window.toolbar()->childrenRect().right() + 1 + window.metrics().charWidth;
    const int width = std::max({screen.width() * 2 / 3, toolbarWidth, window.menuBar()->sizeHint().width()});
    const int height = std::max(screen.height() * 2 / 3, window.minimumSizeHint().height());
    window.resize(std::min(width, screen.width()), std::min(height, screen.height()));
    window.move(screen.left() + (screen.width() - window.width()) / 2,
                screen.top() + (screen.height() - window.height()) / 2);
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
    giveNormalSize(*window);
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

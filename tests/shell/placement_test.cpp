// Where the main window's boxes appear: the Optimizations box centred on the
// main window, its help beside it, and a main window that un-maximizes to a
// size that holds its toolbar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "shell/mainwindow.h"
#include "shell/toolbar.h"
#include "shell_support.h"
#include "ui/controls.h"
#include "ui/help.h"
#include "ui/messages.h"
#include "ui/placement.h"

namespace infero::testing {
namespace {

// Checks window positions on the real screen geometry. One test opens the Optimizations box, asks
// for help from inside it and records both frames while they are visible, then compares them after
// the command has returned. The other takes the main window out of its maximized state and checks
// its size against the screen and its toolbar.
class PlacementTest : public ProgramTest {};

// Finds the help by its widget type among the visible top-level windows; null means that no help
// is open.
QWidget* helpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QTextBrowser*>(window) && window->isVisible()) return window;
    }
    return nullptr;
}

TEST_F(PlacementTest, TheOptimizationsBoxIsCentredAndItsHelpOpensBesideIt) {
    ScopedHelpViewer realHelp(nullptr);
    QRect box;
    QRect helpPlace;
    Script script;
    script.then([] { return QApplication::activeModalWidget() != nullptr; },
                [&] {
                    QWidget* modal = QApplication::activeModalWidget();
                    box = modal->frameGeometry();
                    clickControl(modal, ID_HELP);
                    QWidget* shown = helpWindow();
                    ASSERT_NE(shown, nullptr);
                    helpPlace = shown->frameGeometry();
                    clickControl(modal, ID_OK);
                });
    command(CMD_OPTIMIZATIONS);
    EXPECT_TRUE(script.done());
    const QPoint centre = window->frameGeometry().center();
    // The horizontal and vertical offsets are added, so a box that is off by one pixel each way
    // gives 2 and still passes. This leaves room for rounding.
    EXPECT_LE((box.center() - centre).manhattanLength(), 2);
    EXPECT_FALSE(helpPlace.intersects(box));
    EXPECT_FALSE(helpPlace.intersects(keptClearArea()));
    quitHelp();
}

TEST_F(PlacementTest, UnmaximizedTheMainWindowHoldsItsToolbarAndMenu) {
    window->showNormal();
    QCoreApplication::processEvents();
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_FALSE(window->isMaximized());
    // One pixel is allowed for rounding: a screen 1920 wide asks for at least 1279.
    EXPECT_GE(window->width(), screen.width() * 2 / 3 - 1);
    EXPECT_GE(window->height(), screen.height() * 2 / 3 - 1);
    // QRect::right() is the last pixel inside the rectangle, so the width needed is one more.
    EXPECT_GE(window->clientArea()->width(), window->toolbar()->childrenRect().right() + 1);
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
}

}  // namespace
}  // namespace infero::testing

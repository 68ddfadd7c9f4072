// The main window to assistive technology: toolbar buttons named after their
// commands and described by their hints, a status line that says its hint,
// and options ticked through accessibility actions that count.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "kb/model.h"
#include "shell/mainwindow.h"
#include "shell/statusline.h"
#include "shell/toolbarbuttons.h"
#include "shell_support.h"
#include "ui/controls.h"
#include "ui/messages.h"

namespace infero::testing {
namespace {

// Looks at the main window through Qt's accessibility interfaces, as a screen reader would, with
// ProgramTest supplying the window and the means to run commands.
class AccessibilityTest : public ProgramTest {};

TEST_F(AccessibilityTest, ToolbarButtonsAreNamedAfterTheirCommandsAndDescribedByTheirHints) {
    const std::map<int, QString> names = {{2206, "Load"}, {2207, "Save"},  {2212, "Cut"},
                                          {2213, "Copy"}, {2214, "Paste"}, {2200, "Builder"},
                                          {2210, "List"}, {2208, "Query"}, {2211, "Trail"}};
    // names.at throws for an id that is not in the map, so a button added to the toolbar fails
    // here until its spoken name is listed.
    for (const ToolbarButton& entry : toolbarButtons()) {
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(window->toolbar()->button(entry.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), names.at(entry.id));
        EXPECT_EQ(button->text(QAccessible::Description), entry.hint);
    }
}

TEST_F(AccessibilityTest, TheStatusLineSaysItsHint) {
    // The message is only queued; sendPostedEvents delivers it at once, so the line has its hint
    // before it is read. 2208 is the id of the Query button.
    postMessage(window.get(), PM_STATUS_HINT, 2208, 0);
    QCoreApplication::sendPostedEvents();
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(window->statusLine()->widget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->role(), QAccessible::StatusBar);
    EXPECT_EQ(line->text(QAccessible::Name), "Query the expert system...");
}

TEST_F(AccessibilityTest, OptionsTickedThroughTheirActionsCount) {
    Script script;
    // The command opens a modal box and does not return until that closes, so the script must be
    // set up first. It waits for the box to appear and then works it from inside.
    script.then([] { return QApplication::activeModalWidget() != nullptr; },
                [] {
                    QWidget* box = QApplication::activeModalWidget();
                    // Box 102 is toggled three times. An odd number leaves a two-state box
                    // flipped, so a single lost toggle would show in the result. Each pass asks
                    // for the control again by its id.
                    for (int id : {101, 102, 102, 102}) {
                        QAccessibleInterface* check =
                            QAccessible::queryAccessibleInterface(controlById(box, id));
                        EXPECT_EQ(check->role(), QAccessible::CheckBox);
                        check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                    }
                    // Closes the box with OK, which lets command return; the options are read only
                    // after that.
                    clickControl(box, ID_OK);
                });
    command(CMD_OPTIMIZATIONS);
    EXPECT_EQ(shortCircuit, 0);
    EXPECT_EQ(depthOptimization, 1);
}

}  // namespace
}  // namespace infero::testing

// Builder, List and Trail, and the clipboard commands that act in the Builder.
#include <QMetaObject>

#include "kb/model.h"
#include "shell/commands.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero {

void builderCommand(QWidget* owner) {
    if (consulting) return;
    if (!requireModel(owner)) return;
    openModelWindow(ModelWindow::Builder, owner);
}

void listCommand(QWidget* owner) {
    if (!requireModel(owner)) return;
    openModelWindow(ModelWindow::List, owner);
}

void trailCommand(QWidget* owner) {
    if (!requireModel(owner)) return;
    openModelWindow(ModelWindow::Trail, owner);
}

void clipboardCommand(int id) {
    if (!builderWindow) return;
    bringToFront(builderWindow);
    QWidget* focused = builderWindow->focusWidget();
    if (!focused) return;
    // Every text field of Qt has these three slots.
    const char* action = id == CMD_CUT ? "cut" : id == CMD_COPY ? "copy" : "paste";
    QMetaObject::invokeMethod(focused, action);
}

}  // namespace infero

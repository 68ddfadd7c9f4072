// References to the program's windows: null while the window is closed.
// Each modeless window is held by a QPointer, so its reference clears itself
// when the window is destroyed.
#pragma once

#include <QPointer>
#include <QWidget>

namespace infero {

extern QPointer<QWidget> mainWindow;
extern QPointer<QWidget> builderWindow;
extern QPointer<QWidget> listWindow;
extern QPointer<QWidget> trailWindow;
extern QPointer<QWidget> questionWindow;
extern QPointer<QWidget> explanationWindow;
extern QPointer<QWidget> decisionWindow;

// Shows the window if hidden and makes it the active one; null does nothing.
void bringToFront(QWidget* window);

// Sends a close request; the window deletes itself on close. Null does nothing.
void closeWindow(QWidget* window);

}  // namespace infero

/*
 * Defines the shared window references and two helpers, one that brings a window forward and one
 * that closes it.
 */
#include "shell/windows.h"

namespace infero {

QPointer<QWidget> mainWindow;
QPointer<QWidget> builderWindow;
QPointer<QWidget> listWindow;
QPointer<QWidget> trailWindow;
QPointer<QWidget> questionWindow;
QPointer<QWidget> explanationWindow;
QPointer<QWidget> decisionWindow;

void bringToFront(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

void closeWindow(QWidget* window) {
    if (!window) return;
    window->close();
}

}  // namespace infero

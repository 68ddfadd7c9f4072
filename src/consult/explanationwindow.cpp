#include "consult/explanationwindow.h"

#include "ui/messages.h"
#include "ui/windows.h"

namespace infero {

ExplanationWindow::ExplanationWindow(QWidget* owner)
    : TextWindow("EXPLANATION", owner, explanationWindow, Escape::Closes) {}

bool ExplanationWindow::message(PrivateMessage& message) {
    if (message.msg != PM_SHOW_EXPLANATION) return false;
    showText(reinterpret_cast<const char*>(message.lParam));
    return true;
}

void showExplanation(QWidget* owner, const char* text) {
    if (explanationWindow) {
        bringToFront(explanationWindow);
    } else {
        explanationWindow = new ExplanationWindow(owner);
        explanationWindow->show();
    }
    sendMessage(explanationWindow, PM_SHOW_EXPLANATION, 0, reinterpret_cast<intptr_t>(text));
}

}  // namespace infero

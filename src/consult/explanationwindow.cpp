#include "consult/explanationwindow.h"

#include "ui/messages.h"
#include "ui/placement.h"
#include "ui/windows.h"

namespace infero {

ExplanationWindow::ExplanationWindow(QWidget* owner)
    : TextWindow("EXPLANATION", owner, explanationWindow, Escape::Closes) {}

bool ExplanationWindow::message(PrivateMessage& message) {
    if (message.msg != PM_SHOW_EXPLANATION) return false;
    showText(reinterpret_cast<const char*>(message.lParam));
    return true;
}

void showExplanation(QWidget* owner, QWidget* asking, const char* text) {
    // Beside the dialog that asked, so that its OK, Abort and Why? stay in
    // view; moved there again only when it has come to lie over the dialog.
    if (explanationWindow) {
        if (asking && framesOverlap(explanationWindow, asking)) placeBeside(explanationWindow, asking);
        bringToFront(explanationWindow);
    } else {
        explanationWindow = new ExplanationWindow(owner);
        if (asking) placeBeside(explanationWindow, asking);
        explanationWindow->show();
    }
    sendMessage(explanationWindow, PM_SHOW_EXPLANATION, 0, reinterpret_cast<intptr_t>(text));
}

}  // namespace infero

#include "consult/explanationwindow.h"

#include <QResizeEvent>

#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {

namespace {
constexpr int kExplanationEdit = 101;
}

ExplanationWindow::ExplanationWindow(QWidget* owner)
    : TemplateDialog("EXPLANATION", owner), edit_(controlById(this, kExplanationEdit)) {
    setAttribute(Qt::WA_DeleteOnClose);
    margins_ = size() - edit_->size();
}

bool ExplanationWindow::command(int id) {
    // The close box and Escape arrive as Cancel.
    if (id != ID_CANCEL) return false;
    explanationWindow = nullptr;
    hide();
    deleteLater();
    return true;
}

bool ExplanationWindow::message(PrivateMessage& message) {
    if (message.msg != PM_SHOW_EXPLANATION) return false;
    setControlText(this, kExplanationEdit, toWidgetText(reinterpret_cast<const char*>(message.lParam)));
    return true;
}

void ExplanationWindow::resizeEvent(QResizeEvent* event) {
    TemplateDialog::resizeEvent(event);
    edit_->resize(event->size() - margins_);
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

/*
 * Shows a reached decision and passes the user's choice to a handler. command turns the buttons
 * into a result and finish closes the dialog and delivers it, while "Why?" leaves the dialog open.
 */
#include "consult/decisiondialog.h"

#include "consult/explanationwindow.h"
#include "engine/consultation.h"
#include "engine/explanation.h"
#include "ui/controls.h"
#include "ui/help.h"
#include "ui/placement.h"
#include "ui/windows.h"

namespace infero {

DecisionDialog::DecisionDialog(QWidget* owner, const QString& decisionText, int16_t explainRule,
                               ResultHandler onResult)
    : TemplateDialog("DECISION", owner),
      owner_(owner),
      explainRule_(explainRule),
      onResult_(std::move(onResult)) {
    setControlText(this, DECISION_TEXT, decisionText);
    centreOnScreen(this, owner_);
}

bool DecisionDialog::command(int id) {
    switch (id) {
        case ID_OK:
            finish(0);
            return true;
        case ID_CANCEL:  // also Escape and a close request: both mean stop
            finish(RESULT_STOPPED);
            return true;
        case DECISION_WHY:
            showExplanation(owner_, this, decisionExplanation(explainRule_).c_str());
            return true;
        case ID_HELP:
            showHelp(mainWindow ? mainWindow.data() : owner_, HELP_DECISION);
            return true;
    }
    return false;
}

void DecisionDialog::finish(int16_t result) {
    // An empty handler means that a result was already delivered, so a second OK or close request
    // does nothing.
    if (!onResult_) return;
    decisionWindow = nullptr;
    hide();
    deleteLater();
    // The member is emptied before the call, so a handler that leads back here cannot be called
    // twice.
    std::exchange(onResult_, nullptr)(result);
}

}  // namespace infero

#include "consult/dialogexchanges.h"

#include <QPointer>

#include "consult/decisiondialog.h"
#include "consult/questiondialog.h"
#include "engine/consultation.h"
#include "kb/model.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {

namespace {

// Shows the dialog and waits until it reports a result through the handler
// it was built with (which calls wait.finish()), the quit message arrives,
// or the dialog goes away without a result. Then no dialog is left over.
void waitForDialog(TemplateDialog* dialog, UserWait& wait) {
    QPointer<TemplateDialog> shown(dialog);
    QObject scope;  // ends the connection below with this call
    QObject::connect(dialog, &QObject::destroyed, &scope, [&wait] { wait.finish(); });
    dialog->show();
    wait.run();
    delete shown.data();
}

}  // namespace

DialogExchanges::DialogExchanges(QWidget* owner) : owner_(owner) {}

int16_t DialogExchanges::runQuestionDialog(int16_t q) {
    if (q < 1 || q > questionCount) return -1;
    const int16_t askedQuestion = q - 1;
    int16_t questionResult = 0;
    UserWait wait;
    auto* dialog = new QuestionDialog(owner_, askedQuestion, [&](int16_t result) {
        questionResult = result;
        wait.finish();
    });
    questionWindow = dialog;
    waitForDialog(dialog, wait);
    questionWindow = nullptr;
    return questionResult != 0 ? questionResult : int16_t(-1);
}

int16_t DialogExchanges::runDecisionDialog(int16_t n) {
    if (n < 1 || n > decisionCount) return RESULT_STOPPED;
    const Decision& decision = decisions[n - 1];
    int16_t decisionResult = -1;
    UserWait wait;
    auto* dialog =
        new DecisionDialog(owner_, toWidgetText(decision.text), decision.provedBy, [&](int16_t result) {
            decisionResult = result;
            wait.finish();
        });
    decisionWindow = dialog;
    waitForDialog(dialog, wait);
    decisionWindow = nullptr;
    return decisionResult != -1 ? decisionResult : int16_t(RESULT_STOPPED);
}

void DialogExchanges::refreshTrail() {
    sendCommand(trailWindow, CMD_RELOAD_TRAIL);
}

}  // namespace infero

// Query: compile every rule, run one consultation through the dialogs, report.
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/ownstack.h"
#include "kb/model.h"
#include "rules/compile_all.h"
#include "shell/commands.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {

namespace {

// As deep as the terminal goes: a chain of 32,767 decisions, each concluded
// from the next, recurses through the prover once per link. The stack is the
// GUI thread's own, switched to for the run, so that the dialogs and their
// nested event loops stay on the thread that owns every window.
constexpr size_t kConsultationStack = size_t{1} << 30;

void showRuleInBuilder(QWidget* owner, int16_t ruleIndex) {
    openModelWindow(ModelWindow::Builder, owner);
    sendMessage(builderWindow, PM_SHOW_RULE, ruleIndex);
}

// At the first rule that does not compile, the compiler's message and the
// Builder on that rule.
bool compileRules(QWidget* owner) {
    const int16_t failed = compileAllRules();
    if (failed < 0) return true;
    messageBox(owner, "Error", toWidgetText(errorText));
    showRuleInBuilder(owner, failed);
    return false;
}

// The engine's report; when the chain of rules went deeper than the stack the
// consultation could have, the report says that this is what stopped it.
QString reportText(int16_t result) {
    QString report = toWidgetText(errorText);
    if (result == RESULT_STACK_FULL)
        report += "\n\nThe rules lead deeper than this consultation has memory to follow.";
    return report;
}

}  // namespace

void queryCommand(QWidget* owner) {
    if (consulting) {
        bringToFront(questionWindow ? questionWindow : decisionWindow);
        return;
    }
    if (!requireModel(owner)) return;
    failedRule = 0;
    storeBuilderEdits();
    closeModelWindows();
    if (!compileRules(owner)) return;

    std::unique_ptr<ConsultationExchanges> dialogs = openConsultationExchanges(owner);
    consulting = 1;
    int16_t result = RESULT_OK;
    {
        ScopedExchanges serving(dialogs.get());
        runOnOwnStack([&result] { result = runConsultation(); }, kConsultationStack);
    }
    consulting = 0;

    messageBox(owner, "Report", reportText(result));
    // The quit message ended the consultation: the program ends once this
    // command returns, so an edited model gets its chance to be saved; Cancel
    // there takes the quit back, and the program goes on.
    if (quitPosted()) {
        if (!askToSaveChanges(owner)) clearQuitMessage();
        return;
    }
    if (failedRule != 0) showRuleInBuilder(owner, failedRule - 1);
}

}  // namespace infero

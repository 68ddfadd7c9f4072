// Query: compile every rule, run one consultation through the dialogs, report.
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "kb/model.h"
#include "rules/compiler.h"
#include "shell/commands.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {

namespace {

void showRuleInBuilder(QWidget* owner, int16_t ruleIndex) {
    openModelWindow(ModelWindow::Builder, owner);
    sendMessage(builderWindow, PM_SHOW_RULE, ruleIndex);
}

// Compiles the rules first to last; at the first failure the compiler's
// message and the Builder on that rule.
bool compileAllRules(QWidget* owner) {
    for (int16_t i = 0; i < ruleCount; ++i) {
        if (compileRule(rules[i])) continue;
        messageBox(owner, "Error", toWidgetText(errorText));
        showRuleInBuilder(owner, i);
        return false;
    }
    return true;
}

// The dialogs serve the engine for the length of one consultation.
class ScopedExchanges {
public:
    explicit ScopedExchanges(ConsultationExchanges* exchanges) : previous_(installedExchanges()) {
        installExchanges(exchanges);
    }
    ~ScopedExchanges() { installExchanges(previous_); }
    ScopedExchanges(const ScopedExchanges&) = delete;
    ScopedExchanges& operator=(const ScopedExchanges&) = delete;

private:
    ConsultationExchanges* previous_;
};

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
    if (!compileAllRules(owner)) return;

    std::unique_ptr<ConsultationExchanges> dialogs = openConsultationExchanges(owner);
    consulting = 1;
    {
        ScopedExchanges serving(dialogs.get());
        runConsultation();
    }
    consulting = 0;

    messageBox(owner, "Report", toWidgetText(errorText));
    // The quit message ended the consultation: the program ends once this
    // command returns, so an edited model gets its chance to be saved.
    if (quitPosted()) {
        askToSaveChanges(owner);
        return;
    }
    if (failedRule != 0) showRuleInBuilder(owner, failedRule - 1);
}

}  // namespace infero

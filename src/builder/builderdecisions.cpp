// The Decisions page: one decision text at a time; Add inserts a decision
// before the current one or at the end, Del deletes the current one, and the
// rule texts' decision references follow.
#include <QPointer>

#include "builder/builderdialogs.h"
#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "kb/model.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

namespace infero {

void BuilderWindow::showDecision() {
    fill(ID_DECISION_TEXT, decisions[currentDecision_].text);
}

void BuilderWindow::insertDecisionCommand() {
    storeEdits();
    QPointer<BuilderWindow> alive(this);
    const int choice = runInsertDialog(this);
    if (!alive || choice == INSERT_CANCELLED) return;
    std::optional<RecordEdit> edit =
        insertDecision(currentDecision_, choice == INSERT_BEFORE_CURRENT && decisionCount > 0);
    if (refuseFullList(edit.has_value(), "decisions")) return;
    currentDecision_ = edit->shownAfter;
    record(std::move(edit));
    setNumberBox(currentDecision_ + 1);
    fill(ID_DECISION_TEXT, nullptr);
    checkDisplay();
    numberEdited(BuilderPage::Decisions) = true;
}

void BuilderWindow::deleteDecisionCommand() {
    if (decisionCount == 0) return;
    storeEdits();
    record(deleteDecision(currentDecision_));
    currentDecision_ = 0;
    showDecision();
    setNumberBox(1);
}

bool BuilderWindow::refuseFullList(bool added, const char* what) {
    if (added) return false;
    messageBox(this, "Error",
               QString("The model already holds as many %1 as a file can (%2).").arg(what).arg(kMaxRecords));
    return true;
}

}  // namespace infero

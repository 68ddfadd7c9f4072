// The Builder's text fields: filled from the model, read back into it only
// when the user changed them, and watched for what the model cannot keep.
#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "ui/controls.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {

namespace {

bool isTextField(int id) {
    switch (id) {
        case ID_RULE_IF:
        case ID_RULE_THEN:
        case ID_RULE_WHY:
        case ID_QUESTION_TEXT:
        case ID_QUESTION_WHY:
        case ID_DECISION_TEXT:
        case ID_CONTEXT_TEXT:
            return true;
    }
    return false;
}

}  // namespace

void BuilderWindow::fill(int id, const char* modelText) {
    ++filling_;
    setControlText(this, id, toWidgetText(modelText));
    --filling_;
    edited_.erase(id);
    notices_.erase(id);
    showNotice();
}

QByteArray BuilderWindow::fieldText(int id) {
    return toModelText(controlText(this, id));
}

void BuilderWindow::storeField(int id, char*& target) {
    if (!edited(id)) return;
    replaceText(target, fieldText(id).constData());
    edited_.erase(id);
}

// A text changed by the user: the model is changed (it will be stored), and
// the List window no longer shows it.
void BuilderWindow::userChanged(int id) {
    if (!isTextField(id)) return;
    edited_.insert(id);
    markModelChanged();
    checkWhatAFieldKeeps(id);
    if (id == ID_RULE_IF || id == ID_RULE_THEN) showRuleStatus();
}

// Nothing is cut or changed silently: characters that Windows-1252 cannot
// hold (saved as "?") and a text at the longest a file holds are named at once.
void BuilderWindow::checkWhatAFieldKeeps(int id) {
    const QString text = controlText(this, id);
    const QString lost = unencodableCharacters(text);
    QString notice;
    if (!lost.isEmpty()) {
        notice = QString("Saved as \"?\": %1 (not in Windows-1252)").arg(lost);
    } else if (text.size() >= kMaxStoredText || fieldText(id).size() > kMaxStoredText) {
        notice = QString("This text is as long as a file can hold (%1 characters).").arg(kMaxStoredText);
    }
    if (notice.isEmpty()) {
        notices_.erase(id);
    } else {
        notices_[id] = notice;
    }
    showNotice();
}

void BuilderWindow::showNotice() {
    setControlText(this, ID_NOTICE, notices_.empty() ? QString() : notices_.begin()->second);
}

}  // namespace infero

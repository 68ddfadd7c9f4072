// The Answer dialog: one answer's text, added or edited.
#include "builder/builderdialogs.h"
#include "kb/kbfile.h"
#include "ui/controls.h"
#include "ui/dialogtemplate.h"
#include "ui/help.h"

namespace infero {

namespace {

constexpr int kAnswerEdit = 101;

// Ends with 1 on OK and 0 on Cancel; runAnswerDialog tells the two apart by that number alone.
class AnswerDialog : public TemplateDialog {
public:
    AnswerDialog(QWidget* owner, const QString& text) : TemplateDialog("ANSWER", owner) {
        setWindowModality(Qt::ApplicationModal);
        // An answer takes as much as any text of the file.
        setTextLimit(this, kAnswerEdit, kMaxStoredText);
        setControlText(this, kAnswerEdit, text);
        controlById(this, kAnswerEdit)->setFocus();
    }

    QString text() { return controlText(this, kAnswerEdit); }

protected:
    // Help returns true without calling done, so the dialog stays open with the typed text. False
    // reports an id not handled here.
    bool command(int id) override {
        switch (id) {
            case ID_OK:
                done(1);
                return true;
            case ID_CANCEL:
                done(0);
                return true;
            case ID_HELP:
                showHelp(this, HELP_BUILDER);
                return true;
        }
        return false;
    }
};

}  // namespace

bool runAnswerDialog(QWidget* owner, QString& text) {
    AnswerDialog dialog(owner, text);
    // Any result but 1 returns before text is touched, so the caller's string changes only on OK.
    // The edit can still be read after exec because the dialog lives until this function ends.
    if (dialog.exec() != 1) return false;
    text = dialog.text();
    return true;
}

}  // namespace infero

// The Add new decision dialog: before the current decision or at the end.
#include "builder/builderdialogs.h"
#include "builder/builderids.h"
#include "ui/controls.h"
#include "ui/dialogtemplate.h"
#include "ui/help.h"

namespace infero {

namespace {

enum : int { ID_INSERT_BEFORE = 101, ID_INSERT_AT_END = 102 };

class InsertDialog : public TemplateDialog {
public:
    explicit InsertDialog(QWidget* owner) : TemplateDialog("INSERT", owner) {
        setWindowModality(Qt::ApplicationModal);
        // OK does not look at the buttons but leaves choice as it stands, so the button checked
        // here must match the initial value of choice.
        setChecked(this, ID_INSERT_AT_END, true);
    }

    int choice = INSERT_AT_END;

protected:
    bool command(int id) override {
        switch (id) {
            case ID_INSERT_BEFORE:
                choice = INSERT_BEFORE_CURRENT;
                return true;
            case ID_INSERT_AT_END:
                choice = INSERT_AT_END;
                return true;
            case ID_OK:
                done(1);
                return true;
            case ID_CANCEL:
                // runInsertDialog already maps the result 0 to INSERT_CANCELLED; setting choice
                // too keeps the member in step with the outcome.
                choice = INSERT_CANCELLED;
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

int runInsertDialog(QWidget* owner) {
    InsertDialog dialog(owner);
    // Closing the dialog in a way that yields anything but 1 counts as cancelled, whatever button
    // was chosen before.
    return dialog.exec() == 1 ? dialog.choice : INSERT_CANCELLED;
}

}  // namespace infero

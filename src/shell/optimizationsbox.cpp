// The Optimizations box: the two evaluation-order options. A click takes
// effect at once and stays; there is nothing to cancel.
#include "kb/model.h"
#include "shell/commands.h"
#include "ui/controls.h"
#include "ui/dialogtemplate.h"
#include "ui/help.h"
#include "ui/placement.h"
#include "ui/windows.h"

namespace infero {

namespace {

enum : int { ID_SHORT_CIRCUIT = 101, ID_DECISION_DEPTH = 102 };

class OptimizationsBox : public TemplateDialog {
public:
    explicit OptimizationsBox(QWidget* owner) : TemplateDialog("OPTIMIZATIONS", owner) {
        setChecked(this, ID_SHORT_CIRCUIT, shortCircuit == 1);
        setChecked(this, ID_DECISION_DEPTH, depthOptimization == 1);
    }

protected:
    bool command(int id) override {
        switch (id) {
            // Each change of a box is one click: the option follows the box.
            case ID_SHORT_CIRCUIT:
                shortCircuit = isChecked(this, ID_SHORT_CIRCUIT) ? 1 : 0;
                return true;
            case ID_DECISION_DEPTH:
                depthOptimization = isChecked(this, ID_DECISION_DEPTH) ? 1 : 0;
                return true;
            case ID_OK:
            case ID_CANCEL:
                accept();
                return true;
            case ID_HELP:
                showHelp(mainWindow, HELP_OPTIMIZATIONS);
                return true;
        }
        return false;
    }
};

}  // namespace

void showOptimizationsBox(QWidget* owner) {
    OptimizationsBox box(owner);
    centreOver(&box, owner->window());
    // The box holds up only the window it belongs to, so that the help it
    // asks for is a window the user can read and use beside it.
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

}  // namespace infero

// The DECISION dialog: a decision the consultation has reached, with the
// choice to look for more or to stop, and "Why?".
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "ui/dialogtemplate.h"

namespace infero {

// Control ids of the DECISION template.
enum : int { DECISION_TEXT = 101, DECISION_WHY = 102 };

class DecisionDialog : public TemplateDialog {
public:
    // Called once with 0 (look for more) or RESULT_STOPPED.
    using ResultHandler = std::function<void(int16_t result)>;

    // explainRule (from 0) is the rule that reached the decision; the
    // explanation window opens with owner as its owner.
    DecisionDialog(QWidget* owner, const QString& decisionText, int16_t explainRule, ResultHandler onResult);

protected:
    bool command(int id) override;

private:
    void finish(int16_t result);

    QWidget* owner_;
    int16_t explainRule_;
    ResultHandler onResult_;
};

}  // namespace infero

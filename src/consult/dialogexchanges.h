// The consultation's exchanges with the user in the desktop program: the
// Question and Decision dialogs, each waited for in a loop of its own so
// that the other windows stay usable meanwhile.
#pragma once

#include <QWidget>

#include "engine/exchanges.h"

namespace infero {

class DialogExchanges : public ConsultationExchanges {
public:
    // The dialogs and the Explanation window belong to owner (the main window).
    explicit DialogExchanges(QWidget* owner);

    // The quit message, and a dialog closed by other means, count as Abort.
    int16_t runQuestionDialog(int16_t q) override;
    // The quit message, and a dialog closed by other means, count as stopping.
    int16_t runDecisionDialog(int16_t n) override;
    // Tells the Trail window, when open, to load trailText again.
    void refreshTrail() override;

private:
    QWidget* owner_;
};

}  // namespace infero

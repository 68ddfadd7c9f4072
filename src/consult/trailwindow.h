// The Trail window: the trail of the consultation, followed live. The engine
// tells it after every entry (CMD_RELOAD_TRAIL); only what was added since
// is put in, so a long consultation costs no more than its trail's length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/textwindow.h"

namespace infero {

class TrailWindow : public TextWindow {
public:
    // Shows trailText as it is now, scrolled to its end.
    explicit TrailWindow(QWidget* owner);

protected:
    bool command(int id) override;

private:
    void reload();

    uint32_t shownGeneration_ = 0;
    size_t shownLength_ = 0;  // the characters of trailText shown
};

// The opener of the Trail window, for the View menu.
QWidget* openTrailWindow(QWidget* owner);

}  // namespace infero

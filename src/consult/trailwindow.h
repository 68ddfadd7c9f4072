// The Trail window: the trail of the consultation, followed live. The engine
// tells it after every entry (CMD_RELOAD_TRAIL); the window takes the news
// in as soon as the program next waits for the user or paints, and then puts
// in only what was added since. So a consultation that runs thousands of
// entries between two questions costs one insertion, not thousands, and the
// text shown is always the trail's own.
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
    void scheduleReload();
    void reload();

    bool reloadPending_ = false;
    uint32_t shownGeneration_ = 0;
    size_t shownLength_ = 0;  // the characters of trailText shown
};

// The opener of the Trail window, for the View menu.
QWidget* openTrailWindow(QWidget* owner);

}  // namespace infero

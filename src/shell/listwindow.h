// The List window, "Display Entire Knowledge Base": the whole model as one
// plain text, built when the window opens. It is a snapshot: any change to
// the model closes it (see closeOnModelChange).
#pragma once

#include "ui/textwindow.h"

namespace infero {

class ListWindow : public TextWindow {
public:
    // Stores the Builder's edits, then shows the listing of the model; a
    // listing too large for its buffer leaves the window empty, with an
    // "Error" box owned by the window.
    explicit ListWindow(QWidget* owner);

protected:
    bool command(int id) override;
};

// The opener of the List window, for the View menu.
QWidget* openListWindow(QWidget* owner);

}  // namespace infero

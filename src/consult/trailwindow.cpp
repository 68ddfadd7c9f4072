/*
 * Keeps a text window in step with the growing trail. A reload command queues a single reload on
 * the event loop, however many commands arrive before it runs, while printing carries out a queued
 * reload at once. The reload compares generation and length with what was last shown, then either
 * appends the new tail or replaces the text.
 */
#include "consult/trailwindow.h"

#include <QScrollBar>
#include <string>

#include "engine/trail.h"
#include "ui/help.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero {

TrailWindow::TrailWindow(QWidget* owner) : TextWindow("TRAIL", owner, trailWindow, Escape::Ignored) {
    reload();
    edit()->verticalScrollBar()->setValue(edit()->verticalScrollBar()->maximum());
}

bool TrailWindow::command(int id) {
    switch (id) {
        case CMD_RELOAD_TRAIL:
            scheduleReload();
            return true;
        case EDIT_PRINT:
            if (reloadPending_) reload();
            print("Expert Trail");
            return true;
        case EDIT_CLOSE:
            dismiss();
            return true;
        case EDIT_HELP:
            showHelp(mainWindow, HELP_TRAIL);
            return true;
    }
    return TextWindow::command(id);
}

void TrailWindow::scheduleReload() {
    if (reloadPending_) return;
    reloadPending_ = true;
    QMetaObject::invokeMethod(this, &TrailWindow::reload, Qt::QueuedConnection);
}

// The same text as replacing the whole would show. A CR at the very end is
// held back until its LF arrives, so that the pair becomes one line break.
void TrailWindow::reload() {
    // A shown length of 0 never counts as up to date, so the constructor's call gets past this.
    // The queued call that still arrives after a print has reloaded ends here when the lengths
    // agree.
    if (!reloadPending_ && shownLength_ > 0 && shownGeneration_ == trailGeneration() &&
        shownLength_ == trailLength())
        return;
    reloadPending_ = false;
    const uint32_t generation = trailGeneration();
    size_t length = trailLength();
    if (length > 0 && trailText[length - 1] == '\r') --length;
    // With 30 characters shown and 50 in the same generation, the 20 from offset 30 are appended;
    // a new generation or a shorter trail replaces everything.
    const bool continues = generation == shownGeneration_ && length >= shownLength_ && shownLength_ > 0;
    const std::string added(trailText ? trailText + (continues ? shownLength_ : 0) : "",
                            trailText ? length - (continues ? shownLength_ : 0) : 0);
    if (continues) {
        appendText(added.c_str());
    } else {
        showText(added.c_str());
    }
    shownGeneration_ = generation;
    shownLength_ = length;
}

QWidget* openTrailWindow(QWidget* owner) {
    return new TrailWindow(owner);
}

}  // namespace infero

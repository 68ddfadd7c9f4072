/*
 * Shows the whole model as text in a window that fills itself during construction. The Builder's
 * edits are stored before the listing is built, so that the text includes them; commands not
 * handled here go on to TextWindow.
 */
#include "shell/listwindow.h"

#include <string>

#include "reports/listing.h"
#include "shell/commands.h"
#include "ui/help.h"
#include "ui/messagebox.h"
#include "ui/windows.h"

namespace infero {

ListWindow::ListWindow(QWidget* owner) : TextWindow("TEXT_EDIT", owner, listWindow, Escape::Ignored) {
    storeBuilderEdits();
    std::string listing;
    if (buildListing(listing)) {
        showText(listing.c_str());
        return;
    }
    // This path skips showText, so the window is shown here, ahead of the box it owns.
    show();
    messageBox(this, "Error", "The List buffer is too large to be displayed");
}

bool ListWindow::command(int id) {
    switch (id) {
        case EDIT_PRINT:
            print("Expert Text");
            return true;
        case EDIT_CLOSE:
            dismiss();
            return true;
        case EDIT_HELP:
            showHelp(mainWindow, HELP_LIST);
            return true;
    }
    return TextWindow::command(id);
}

QWidget* openListWindow(QWidget* owner) {
    return new ListWindow(owner);
}

}  // namespace infero

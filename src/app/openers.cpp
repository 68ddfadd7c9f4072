/*
 * Ties each kind of model window to the function that opens it, and gives the consultation a
 * factory that makes its dialogs for the owner window it is handed.
 */
#include "app/openers.h"

#include <memory>

#include "builder/builderwindow.h"
#include "consult/dialogexchanges.h"
#include "consult/trailwindow.h"
#include "shell/listwindow.h"
#include "ui/windows.h"

namespace infero {

void registerWindowOpeners() {
    // The Query command's consultation: the Question and Decision dialogs.
    registerConsultationExchanges([](QWidget* owner) { return std::make_unique<DialogExchanges>(owner); });

    registerWindowOpener(ModelWindow::Builder, openBuilder);
    registerWindowOpener(ModelWindow::List, openListWindow);
    registerWindowOpener(ModelWindow::Trail, openTrailWindow);
}

}  // namespace infero

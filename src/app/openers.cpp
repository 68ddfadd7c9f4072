#include "app/openers.h"

#include <memory>

#include "consult/dialogexchanges.h"
#include "ui/windows.h"

namespace infero {

void registerWindowOpeners() {
    // The Query command's consultation: the Question and Decision dialogs.
    registerConsultationExchanges([](QWidget* owner) { return std::make_unique<DialogExchanges>(owner); });

    // The Builder (ModelWindow::Builder), the List window (ModelWindow::List)
    // and the Trail window (ModelWindow::Trail) register their openers here,
    // each with registerWindowOpener.
}

}  // namespace infero

/*
 * Keeps one global reference per window and two sets of registered openers, so that a window can
 * be opened by kind without this code knowing its class. Opening a model window reuses the one its
 * reference points to, or else calls the opener for that kind and stores the result. Openers must
 * be registered before the first request, as a request without one yields null.
 */
#include "ui/windows.h"

#include <map>

#include "kb/model.h"

namespace infero {

QPointer<QWidget> mainWindow;
QPointer<QWidget> builderWindow;
QPointer<QWidget> listWindow;
QPointer<QWidget> trailWindow;
QPointer<QWidget> questionWindow;
QPointer<QWidget> explanationWindow;
QPointer<QWidget> decisionWindow;

namespace {

// Function-local, so that it is constructed at first use even when a registration runs during
// static initialisation.
ExchangesOpener& exchangesOpener() {
    static ExchangesOpener registered;
    return registered;
}

std::map<ModelWindow, WindowOpener>& openers() {
    static std::map<ModelWindow, WindowOpener> registered;
    return registered;
}

QPointer<QWidget>& referenceOf(ModelWindow kind) {
    switch (kind) {
        case ModelWindow::Builder:
            return builderWindow;
        case ModelWindow::List:
            return listWindow;
        case ModelWindow::Trail:
            return trailWindow;
    }
    return builderWindow;
}

}  // namespace

void bringToFront(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

void closeWindow(QPointer<QWidget>& window) {
    if (!window) return;
    // A window may refuse to close; its reference then stays, and later calls still find it.
    if (window->close()) window = nullptr;
}

void markModelChanged() {
    modelChanged = 1;
    closeWindow(listWindow);
}

void registerWindowOpener(ModelWindow kind, WindowOpener opener) {
    if (!opener) {
        // Erasing keeps empty functions out of the map, so an opener found there can be called.
        openers().erase(kind);
        return;
    }
    openers()[kind] = std::move(opener);
}

QWidget* openModelWindow(ModelWindow kind, QWidget* owner) {
    QPointer<QWidget>& reference = referenceOf(kind);
    if (reference) {
        bringToFront(reference);
        return reference;
    }
    auto found = openers().find(kind);
    if (found == openers().end()) return nullptr;
    reference = found->second(owner);
    bringToFront(reference);
    return reference;
}

void registerConsultationExchanges(ExchangesOpener opener) {
    exchangesOpener() = std::move(opener);
}

std::unique_ptr<ConsultationExchanges> openConsultationExchanges(QWidget* owner) {
    if (!exchangesOpener()) return nullptr;
    return exchangesOpener()(owner);
}

}  // namespace infero

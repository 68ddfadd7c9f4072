// References to the program's windows: null while the window is closed.
// Each modeless window is held by a QPointer, so its reference clears itself
// when the window is destroyed.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/exchanges.h"

namespace infero {

extern QPointer<QWidget> mainWindow;
extern QPointer<QWidget> builderWindow;
extern QPointer<QWidget> listWindow;
extern QPointer<QWidget> trailWindow;
extern QPointer<QWidget> questionWindow;
extern QPointer<QWidget> explanationWindow;
extern QPointer<QWidget> decisionWindow;

// Shows the window if hidden and makes it the active one; null does nothing.
void bringToFront(QWidget* window);

// Sends a close request. When the window accepts it the reference is cleared
// at once (the widget itself is deleted a moment later, after the current
// event). Null does nothing.
void closeWindow(QPointer<QWidget>& window);

// Every change to the model goes through here (a field edited, a record
// added, removed or moved, references renumbered): modelChanged is set and
// the List window, a snapshot of the model, closes.
void markModelChanged();

// The windows the main window opens on the model. Each is a room of its own,
// which registers how it opens: given the owner, a new window (deleted on
// close). An empty opener takes the registration back.
enum class ModelWindow { Builder, List, Trail };
using WindowOpener = std::function<QWidget*(QWidget* owner)>;
void registerWindowOpener(ModelWindow kind, WindowOpener opener);

// Opens the window into its reference and shows it, or brings it to the
// front when it is open already. Null when no opener is registered.
QWidget* openModelWindow(ModelWindow kind, QWidget* owner);

// The exchanges through which the Query command's consultation meets the
// user, registered at start-up by the room of the consultation's dialogs:
// given the owner, new exchanges for one consultation. Null when none is
// registered.
using ExchangesOpener = std::function<std::unique_ptr<ConsultationExchanges>(QWidget* owner)>;
void registerConsultationExchanges(ExchangesOpener opener);
std::unique_ptr<ConsultationExchanges> openConsultationExchanges(QWidget* owner);

}  // namespace infero

/*
 * Starts the whole program for a test behind a scripted click on its first modal window, and takes
 * the windows down before the model they show is released.
 */
#include "shell_support.h"

#include "app/openers.h"
#include "engine/trail.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {

void ProgramTest::SetUp() {
    ModelTest::SetUp();
    clearQuitMessage();
    Script script;
    // The click is scripted before startProgram, so it is ready whenever the modal window appears.
    clickInNextModal(script, ID_OK, [this](QWidget* modal) {
        firstModalCaption = modal->windowTitle();
        mainWindowShownUnderIt = window && window->isVisible();
    });
    registerWindowOpeners();
    window = startProgram();
    ASSERT_TRUE(waitFor([&] { return script.done() && !QApplication::activeModalWidget(); }));
}

void ProgramTest::TearDown() {
    window.reset();
    // Deleting through the QPointer also clears it; for a window that never opened this deletes
    // null, which does nothing.
    for (QPointer<QWidget>* reference : {&builderWindow, &listWindow, &trailWindow, &explanationWindow}) {
        delete reference->data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clearQuitMessage();
    ModelTest::TearDown();
}

void ProgramTest::command(int id) {
    sendCommand(window.get(), id);
}

}  // namespace infero::testing

/*
 * Prepares and clears the global state that consultation tests share: open windows, a pending quit
 * message, the installed exchanges and the rule stack. It also supplies the steps a script plays
 * on the dialogs.
 */
#include "consult_support.h"

#include <QCoreApplication>

#include "app/openers.h"
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {

// An open question comes before a decision. The second function breaks a dialog off with the
// button that its kind has.
ConsultationScript::ConsultationScript()
    : WindowSteps([]() -> QWidget* { return questionWindow ? questionWindow.data() : decisionWindow.data(); },
                  [](QWidget* open) { clickControl(open, open == questionWindow ? ID_ABORT : ID_CANCEL); }) {}

namespace {

void closeConsultWindows() {
    delete questionWindow.data();
    delete decisionWindow.data();
    delete explanationWindow.data();
    // Deferred deletions would otherwise wait for an event loop and reach into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void ConsultWindowsTest::SetUp() {
    ModelTest::SetUp();
    closeConsultWindows();
    clearQuitMessage();
    registerWindowOpeners();
}

void ConsultWindowsTest::TearDown() {
    closeConsultWindows();
    clearQuitMessage();
    // The exchanges may be a member of the test's fixture, which is destroyed after this; the
    // engine must not keep pointing to it.
    installExchanges(nullptr);
    ruleStack = nullptr;
    ruleStackTop = -1;
    ModelTest::TearDown();
}

WindowSteps::Step chooseAndConfirm(int answer) {
    return [answer](QWidget* dialog) {
        clickControl(dialog, 101 + answer);
        clickControl(dialog, ID_OK);
    };
}

WindowSteps::Step clickInOrder(std::vector<int> ids) {
    // The ids are copied because the step runs after this function has returned.
    return [ids](QWidget* dialog) {
        for (int id : ids) clickControl(dialog, id);
    };
}

QString explanationText() {
    return explanationWindow ? controlText(explanationWindow, 101) : QString();
}

}  // namespace infero::testing

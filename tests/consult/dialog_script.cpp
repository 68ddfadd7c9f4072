/*
 * Plays a user at the consultation's dialogs. A timer looks for an open dialog and hands it the
 * next queued step, while message boxes and help requests are recorded as they come. The fixture
 * clears windows and engine state around each test.
 */
#include "dialog_script.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {

DialogScript::DialogScript() : boxSeam_(this), helpSeam_(this) {
    // Polling by timer lets steps run from inside a dialog's own event loop, while the test is
    // still waiting for the call that opened it.
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(1);
}

DialogScript::~DialogScript() {
    timer_.stop();
}

int DialogScript::answer(QWidget*, const QString& title, const QString& text, Buttons) {
    boxes.push_back({title, text});
    return ANSWER_OK;
}

void DialogScript::showTopic(QWidget*, int context) {
    helpTopics.push_back(context);
}

void DialogScript::poll() {
    QWidget* open = questionWindow ? questionWindow.data() : decisionWindow.data();
    // A dialog gets one step only, and not before it is visible.
    if (!open || open == handled_ || !open->isVisible()) return;
    // Set before the step runs: a step that processes events can bring the timer back here.
    handled_ = open;
    if (steps_.empty()) {
        ADD_FAILURE() << "a dialog opened that the script did not expect: "
                      << open->windowTitle().toStdString();
        clickControl(open, open == questionWindow ? ID_ABORT : ID_CANCEL);
        return;
    }
    // Taken off the queue first, so a dialog opened during this step gets the following one.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(open);
}

namespace {

void closeConsultWindows() {
    delete questionWindow.data();
    delete decisionWindow.data();
    delete explanationWindow.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void ConsultWindowsTest::SetUp() {
    ModelTest::SetUp();
    closeConsultWindows();
    clearQuitMessage();
}

void ConsultWindowsTest::TearDown() {
    closeConsultWindows();
    clearQuitMessage();
    // Uninstalled before the fixture's members are destroyed, so the engine keeps no pointer to
    // them.
    installExchanges(nullptr);
    ruleStack = nullptr;
    ruleStackTop = -1;
    ModelTest::TearDown();
}

DialogScript::Step chooseAndConfirm(int answer) {
    return [answer](QWidget* dialog) {
        // Answers count from 1, so A1 is control 102.
        clickControl(dialog, 101 + answer);
        clickControl(dialog, ID_OK);
    };
}

DialogScript::Step clickInOrder(std::vector<int> ids) {
    return [ids](QWidget* dialog) {
        for (int id : ids) clickControl(dialog, id);
    };
}

QString explanationText() {
    return explanationWindow ? controlText(explanationWindow, 101) : QString();
}

}  // namespace infero::testing

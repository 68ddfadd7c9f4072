/*
 * Plays queued test steps from Qt timers, which also fire inside the event loop of an open modal
 * window. Script runs its front step once that step's condition holds, while WindowSteps hands
 * each newly opened window to the next step. Both take a step off the queue before running it,
 * because the step may enter another event loop where the timer fires again.
 */
#include "gui_support/script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ui/controls.h"

namespace infero::testing {

Script::Script() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    timer_.start(5);
}

void Script::then(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
}

void Script::step() {
    if (steps_.empty() || !steps_.front().ready()) return;
    Step current = steps_.front();
    steps_.pop_front();
    current.action();
}

void clickInNextModal(Script& script, int id, std::function<void(QWidget*)> inspect) {
    script.then([] { return QApplication::activeModalWidget() != nullptr; },
                [id, inspect] {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (inspect) inspect(modal);
                    clickControl(modal, id);
                });
}

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

WindowSteps::WindowSteps(std::function<QWidget*()> waiting, std::function<void(QWidget*)> dismiss)
    : waiting_(std::move(waiting)), dismiss_(std::move(dismiss)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(1);
}

WindowSteps::~WindowSteps() {
    timer_.stop();
}

void WindowSteps::poll() {
    QWidget* open = waiting_();
    // A window stays handled while it is open, so later polls do not spend another step on it. The
    // QPointer becomes null when the window is destroyed.
    if (!open || open == handled_ || !open->isVisible()) return;
    handled_ = open;
    if (steps_.empty()) {
        ADD_FAILURE() << "a window opened that the script did not expect: "
                      << open->windowTitle().toStdString();
        dismiss_(open);
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(open);
}

}  // namespace infero::testing

// Steps played from the event loop, so that a test can answer windows that
// wait in loops of their own.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace infero::testing {

// Steps run one after another from the event loop, each once its condition holds.
class Script {
public:
    Script();
    void then(std::function<bool()> ready, std::function<void()> action);
    bool done() const { return steps_.empty(); }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    void step();

    std::deque<Step> steps_;
    QTimer timer_;
};

// Clicks the control of that id in the next modal dialog, after inspecting it.
void clickInNextModal(Script& script, int id, std::function<void(QWidget*)> inspect = {});

// Runs the event loop until the condition holds (or a generous time has passed).
bool waitFor(const std::function<bool()>& condition);

// Steps for a kind of window that waits for the user: each such window that
// opens gets the next step. A window the steps did not expect fails the test
// and is dismissed.
class WindowSteps {
public:
    using Step = std::function<void(QWidget* window)>;

    // waiting: the window of that kind now open, or null; dismiss: ends an unexpected one.
    WindowSteps(std::function<QWidget*()> waiting, std::function<void(QWidget*)> dismiss);
    ~WindowSteps();

    void then(Step step) { steps_.push_back(std::move(step)); }
    bool finished() const { return steps_.empty(); }

private:
    void poll();

    std::function<QWidget*()> waiting_;
    std::function<void(QWidget*)> dismiss_;
    std::deque<Step> steps_;
    QPointer<QWidget> handled_;
    QTimer timer_;
};

}  // namespace infero::testing

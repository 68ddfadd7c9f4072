// Scripted people for the desktop program's tests: they answer message
// boxes, choose files, take help requests and click through windows that
// wait in loops of their own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/filedialogs.h"
#include "ui/help.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "shell/startup.h"
#include "support/model_fixture.h"

namespace infero::testing {

struct ShownBox {
    std::string title;
    std::string text;
    Buttons buttons;
};

// Answers boxes from a queue (OK when it runs dry) and keeps what was shown.
class ScriptedBoxes : public MessageBoxAnswerer {
public:
    int answer(QWidget*, const QString& title, const QString& text, Buttons buttons) override {
        shown.push_back({title.toStdString(), text.toStdString(), buttons});
        if (answers.empty()) return ANSWER_OK;
        int next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<int> answers;
    std::vector<ShownBox> shown;
};

// Chooses files from a queue (Cancel when it runs dry) and keeps what was proposed.
class ScriptedFiles : public FileDialogAnswerer {
public:
    std::optional<QString> askOpen(QWidget*, const QString& title, const QStringList& filters,
                                   const QString& extension) override {
        return next(title, filters, extension, QString());
    }
    std::optional<QString> askSave(QWidget*, const QString& title, const QStringList& filters,
                                   const QString& extension, const QString& proposed) override {
        return next(title, filters, extension, proposed);
    }
    // A null text is Cancel.
    std::deque<QString> choices;
    std::vector<QString> proposed;
    QStringList lastFilters;
    QString lastTitle;
    QString lastExtension;
    int asked = 0;

private:
    std::optional<QString> next(const QString& title, const QStringList& filters, const QString& extension,
                                const QString& proposal) {
        ++asked;
        lastTitle = title;
        lastFilters = filters;
        lastExtension = extension;
        proposed.push_back(proposal);
        if (choices.empty()) return std::nullopt;
        QString choice = choices.front();
        choices.pop_front();
        if (choice.isNull()) return std::nullopt;
        return choice;
    }
};

class RecordedHelp : public HelpViewer {
public:
    void showTopic(QWidget*, int context) override { contexts.push_back(context); }
    std::vector<int> contexts;
};

// Stands in for the Builder: keeps the private messages it is sent.
class FakeBuilder : public QWidget {
public:
    static inline std::vector<std::pair<int, intptr_t>> received;
    explicit FakeBuilder(QWidget* owner) : QWidget(owner, Qt::Window) { setAttribute(Qt::WA_DeleteOnClose); }

protected:
    bool event(QEvent* event) override {
        if (PrivateMessage* message = asPrivateMessage(event)) {
            received.push_back({message->msg, message->wParam});
            return true;
        }
        return QWidget::event(event);
    }
};

// Steps run one after another from the event loop, each once its condition
// holds: so that a test can answer a window that waits in a loop of its own.
class Script {
public:
    Script() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(5);
    }
    void then(std::function<bool()> ready, std::function<void()> action) {
        steps_.push_back({std::move(ready), std::move(action)});
    }
    bool done() const { return steps_.empty(); }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    void step() {
        if (steps_.empty() || !steps_.front().ready()) return;
        Step current = steps_.front();
        steps_.pop_front();
        current.action();
    }
    QTimer timer_;
    std::deque<Step> steps_;
};

// Clicks the control of that id in the next modal dialog, after inspecting it.
inline void clickInNextModal(Script& script, int id, std::function<void(QWidget*)> inspect = {}) {
    script.then([] { return QApplication::activeModalWidget() != nullptr; },
                [id, inspect] {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (inspect) inspect(modal);
                    clickControl(modal, id);
                });
}

// Runs the event loop until the condition holds (or a generous time has passed).
inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

// The program as start-up leaves it, with the About box it opens first
// closed, and scripted people at every seam.
class ProgramTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window's command, as the menu sends it.
    void command(int id);

    std::unique_ptr<MainWindow> window;
    ScriptedBoxes boxes;
    ScriptedFiles files;
    RecordedHelp help;
    // The caption of the first window the user saw, the main window shown.
    QString firstModalCaption;
    bool mainWindowShownUnderIt = false;

private:
    std::unique_ptr<ScopedMessageBoxAnswerer> boxSeam_;
    std::unique_ptr<ScopedFileDialogAnswerer> fileSeam_;
    std::unique_ptr<ScopedHelpViewer> helpSeam_;
};

}  // namespace infero::testing

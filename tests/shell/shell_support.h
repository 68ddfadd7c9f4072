// The desktop program in tests: started as the user sees it, with scripted
// people at every seam, and a stand-in for the Builder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "gui_support/script.h"
#include "gui_support/scripted_people.h"
#include "shell/startup.h"
#include "support/model_fixture.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {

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

// The program as start-up leaves it, with the real window openers, the About box it opens first
// closed, and scripted people at every seam.
class ProgramTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window's command, as the menu sends it.
    void command(int id);

    std::unique_ptr<MainWindow> window;
    ScriptedPeople people;
    ScriptedBoxes& boxes = people.boxes;
    ScriptedFiles& files = people.files;
    RecordedHelp& help = people.help;
    // The caption of the first window the user saw, the main window shown.
    QString firstModalCaption;
    bool mainWindowShownUnderIt = false;
};

// The program with the Builder's opener replaced by a FakeBuilder, whose
// messages start empty.
class ProgramWithFakeBuilderTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        FakeBuilder::received.clear();
        registerWindowOpener(ModelWindow::Builder, [](QWidget* owner) { return new FakeBuilder(owner); });
    }
    void TearDown() override {
        registerWindowOpener(ModelWindow::Builder, nullptr);
        ProgramTest::TearDown();
    }
};

}  // namespace infero::testing

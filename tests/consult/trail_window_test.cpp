// The Trail window following a consultation live.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "consult/trailwindow.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "engine/trail.h"
#include "shell/commands.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// The Trail window takes a reload in once the program next turns to its
// events: this is that moment.
void takeReloadsIn(QObject* trail) {
    QCoreApplication::sendPostedEvents(trail, QEvent::MetaCall);
}

// Compares the Trail window's text with trailText after every reload it is
// sent, as the user sees it: the event is handed on by hand so that the
// check comes after it.
class ReloadChecker : public QObject {
public:
    int reloads = 0;
    int mismatches = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        CommandEvent* command = asCommand(event);
        if (!command || command->id != CMD_RELOAD_TRAIL) return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        takeReloadsIn(watched);
        watched->installEventFilter(this);
        ++reloads;
        if (controlText(static_cast<QWidget*>(watched), 101) != toWidgetText(trailText)) ++mismatches;
        return true;
    }
};

class TrailWindowTest : public ConsultWindowsTest {
protected:
    void SetUp() override {
        ConsultWindowsTest::SetUp();
        installTestModel(
            {std::nullopt,
             {"Take an umbrella", "Wear a coat", "Stay in"},
             {{"Is the sky overcast?", {"Yes", "No"}, ""}, {"Is it cold?", {"Yes", "No"}, ""}},
             {{"if q1a1 then d1", ""}, {"if q2a1 then d2", ""}, {"if q1a2 and q2a2 then d3", ""}}});
        modelLoaded = 1;
        replaceTrail("The model is not running yet.", 100);
    }
    void TearDown() override {
        delete trailWindow.data();
        ConsultWindowsTest::TearDown();
    }

    QWidget owner;
    ConsultationScript script;
};

TEST_F(TrailWindowTest, FollowsEveryEntryOfTheConsultationAndKeepsTheViewAtTheEnd) {
    ReloadChecker checker;
    script.then([&](QWidget* dialog) {
        // Opened while the first question waits, it shows the trail so far.
        QWidget* trail = openModelWindow(ModelWindow::Trail, &owner);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(controlText(trail, 101), "***Starting model***\n\n");
        trail->installEventFilter(&checker);
        chooseAndConfirm(1)(dialog);
    });
    script.then(clickInOrder({ID_OK}));  // Take an umbrella
    script.then(chooseAndConfirm(1));
    script.then(clickInOrder({ID_OK}));  // Wear a coat
    queryCommand(&owner);
    // Query closed the window opened before it; the one opened during it stays.
    ASSERT_NE(trailWindow, nullptr);
    EXPECT_TRUE(script.finished());
    // Two answers, two decisions reached, one not, the finish.
    EXPECT_EQ(checker.reloads, 6);
    EXPECT_EQ(checker.mismatches, 0);
    EXPECT_TRUE(controlText(trailWindow, 101).endsWith("***Finished!***\nAll the rules have been evaluated"));
    QScrollBar* bar = static_cast<QPlainTextEdit*>(controlById(trailWindow, 101))->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(TrailWindowTest, ANewTrailReplacesTheTextAndAClosedWindowOpensOnTheTrailAsItIs) {
    QWidget* trail = openModelWindow(ModelWindow::Trail, &owner);
    EXPECT_EQ(controlText(trail, 101), "The model is not running yet.");
    appendTrail("\r\nmore\r");
    sendCommand(trail, CMD_RELOAD_TRAIL);
    takeReloadsIn(trail);
    // The CR waits for its LF, so that the pair is one line break.
    EXPECT_EQ(controlText(trail, 101), "The model is not running yet.\nmore");
    appendTrail("\nend");
    sendCommand(trail, CMD_RELOAD_TRAIL);
    takeReloadsIn(trail);
    EXPECT_EQ(controlText(trail, 101), "The model is not running yet.\nmore\nend");
    replaceTrail("No model is loaded.", 100);
    sendCommand(trail, CMD_RELOAD_TRAIL);
    takeReloadsIn(trail);
    EXPECT_EQ(controlText(trail, 101), "No model is loaded.");
    closeWindow(trailWindow);
    appendTrail(" Still.");
    EXPECT_EQ(controlText(openModelWindow(ModelWindow::Trail, &owner), 101), "No model is loaded. Still.");
}

TEST_F(TrailWindowTest, OpensScrolledToTheEndOfALongTrail) {
    for (int i = 0; i < 300; ++i) appendTrail("\r\nan entry");
    QWidget* trail = openModelWindow(ModelWindow::Trail, &owner);
    QCoreApplication::processEvents();
    QScrollBar* bar = static_cast<QPlainTextEdit*>(controlById(trail, 101))->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
}  // namespace infero::testing

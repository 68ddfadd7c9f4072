// The Trail and List windows as the user meets them from the main window:
// the View commands, their menus (whose ids must not reach the main window),
// printing, and when they close.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <string>

#include "engine/trail.h"
#include "kb/model.h"
#include "reports/listing.h"
#include "shell_support.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/textwindow.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

class TextWindowsTest : public ProgramWithFakeBuilderTest {
protected:
    // Puts a small model and a known trail text straight into the globals, without a file dialog,
    // so that the commands that need a model open their windows and the Trail's text can be
    // compared exactly.
    void loadPetModel() {
        installTestModel(
            {"Choosing a pet",
             {"Get a cat", "Get a dog"},
             {{"Is there a garden?", {"Yes", "No"}, "A dog needs room to run"}},
             {{"IF q1a1 THEN D2", "A garden suits a dog"}, {"IF q1a2 THEN D1", "A flat suits a cat"}}});
        modelLoaded = 1;
        replaceTrail("The model is not running yet.", 100);
    }

    // Triggers the action in the window's own menu bar, as a user's choice does; the window must
    // have a menu bar with that id in it.
    static void choose(QWidget* window, int id) { menuAction(window->findChild<QMenuBar*>(), id)->trigger(); }

    ScriptedPrint& print = people.print;
};

TEST_F(TextWindowsTest, BothNeedAModelAndOpenOnceAtTheirTexts) {
    command(CMD_TRAIL);
    command(CMD_LIST);
    EXPECT_EQ(trailWindow, nullptr);
    EXPECT_EQ(listWindow, nullptr);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "You must either load or create a model");

    loadPetModel();
    command(CMD_TRAIL);
    command(CMD_LIST);
    ASSERT_NE(trailWindow, nullptr);
    ASSERT_NE(listWindow, nullptr);
    EXPECT_EQ(trailWindow->windowTitle(), "Trail");
    EXPECT_EQ(controlText(trailWindow, 101), "The model is not running yet.");
    EXPECT_EQ(listWindow->windowTitle(), "Display Entire Knowledge Base");
    // The listing is built again from the same model, so the window is compared with what
    // buildListing gives now and not with a copied text.
    std::string listing;
    ASSERT_EQ(buildListing(listing), 1);
    EXPECT_EQ(controlText(listWindow, 101), toWidgetText(listing.c_str()));
    // The plain pointers keep the first windows' addresses: repeating the commands must leave the
    // same windows in place and show no further box.
    QWidget* trail = trailWindow;
    QWidget* list = listWindow;
    command(CMD_TRAIL);
    command(CMD_LIST);
    EXPECT_EQ(trailWindow, trail);
    EXPECT_EQ(listWindow, list);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(TextWindowsTest, TheListStoresTheBuildersEditsFirstAndATooLargeListingLeavesItEmpty) {
    loadPetModel();
    command(CMD_BUILDER);
    command(CMD_LIST);
    // The listing is made from the model in the globals, so an open Builder must be told to store
    // its edits there; FakeBuilder just keeps the message.
    ASSERT_EQ(FakeBuilder::received.size(), 1u);
    EXPECT_EQ(FakeBuilder::received[0].first, PM_STORE_EDITS);
    // An open List window would be kept as it is, so it is closed to make the next CMD_LIST build
    // a new listing.
    closeWindow(listWindow);

    // The context alone, 60000 characters, is more than the listing can hold. The window still
    // opens, empty, and owns the error box.
    installTestModel({std::string(60000, 'x'), {"One"}, {}, {}});
    command(CMD_LIST);
    ASSERT_NE(listWindow, nullptr);
    EXPECT_TRUE(listWindow->isVisible());
    EXPECT_EQ(controlText(listWindow, 101), "");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    EXPECT_EQ(boxes.shown[0].text, "The List buffer is too large to be displayed");
    EXPECT_EQ(boxes.shown[0].owner, listWindow.data());
}

// Help! is 301 (Query in the main window), Print... 203 (Trail) and the
// refresh 201 (Builder): each window keeps its own.
TEST_F(TextWindowsTest, EachWindowHandlesItsOwnMenuAndForwardsNothing) {
    loadPetModel();
    command(CMD_TRAIL);
    command(CMD_LIST);
    QWidget* trail = trailWindow;
    QWidget* list = listWindow;
    struct Case {
        QWidget* window;
        int helpContext;
        const char* printTitle;
    };
    for (const Case& c :
         {Case{trail, HELP_TRAIL, "Trail"}, Case{list, HELP_LIST, "Display Entire Knowledge Base"}}) {
        help.contexts.clear();
        choose(c.window, EDIT_HELP);
        EXPECT_EQ(help.contexts, std::vector<int>{c.helpContext});
        RecordedPrint record;
        print.answers.push_back(ScriptedPrint::record(record, {10, 80, 60}));
        choose(c.window, EDIT_PRINT);
        EXPECT_EQ(record.documentName, c.printTitle);
        ASSERT_EQ(record.pages.size(), 1u);
        // Sections 0 to 59 are the first 60 lines, as many as a page of this scripted print takes;
        // these short texts fill a single page.
        EXPECT_EQ(record.pages[0].join('\n'), controlText(c.window, 101).section('\n', 0, 59));
        // If the window passed this id on, the main window would open a FakeBuilder and
        // builderWindow would not be null below.
        sendCommand(c.window, CMD_BUILDER);
    }
    EXPECT_EQ(consulting, 0);
    EXPECT_EQ(questionWindow, nullptr);
    EXPECT_EQ(builderWindow, nullptr);
    EXPECT_TRUE(boxes.shown.empty());  // no Report: no Query ran
    EXPECT_EQ(trailWindow, trail);
    EXPECT_EQ(listWindow, list);
    EXPECT_EQ(print.asked, 2);

    // Escape closes a QDialog, but these windows must stay until their Close item or the window's
    // own close.
    for (QWidget* shown : {trail, list}) {
        QTest::keyClick(shown, Qt::Key_Escape);
        EXPECT_TRUE(shown->isVisible());
    }
    choose(trail, EDIT_CLOSE);
    EXPECT_EQ(trailWindow, nullptr);
    list->close();
    EXPECT_EQ(listWindow, nullptr);
}

TEST_F(TextWindowsTest, NewLoadAndQueryCloseBothAndAnyModelChangeClosesTheList) {
    loadPetModel();
    command(CMD_TRAIL);
    command(CMD_LIST);
    boxes.answers = {ANSWER_OK};
    files.choices = {QString()};  // New: OK to the warning, then Cancel in the file dialog
    command(CMD_NEW);
    // Both windows are gone although the file dialog was cancelled, and the old model is still
    // there for the next two commands.
    EXPECT_EQ(trailWindow, nullptr);
    EXPECT_EQ(listWindow, nullptr);

    command(CMD_TRAIL);
    command(CMD_LIST);
    markModelChanged();
    // A change makes the open listing out of date, so that window goes while the Trail stays.
    EXPECT_EQ(listWindow, nullptr);
    EXPECT_NE(trailWindow, nullptr);
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(TextWindowsTest, AWindowBeingPrintedClosesOnlyOnceItsPrintHasEnded) {
    loadPetModel();
    command(CMD_TRAIL);
    // A second QPointer is needed because closeWindow clears trailWindow at once, while the widget
    // itself lives on until the print ends.
    QPointer<QWidget> trail = trailWindow.data();
    RecordedPrint record;
    bool aliveAfterClose = false;
    // With one line to a page, the two lines of the trail make two pages, so the end of page 1
    // falls in the middle of the print.
    print.answers.push_back(ScriptedPrint::record(record, {10, 80, 1}, 1, true, [&](RecordingTarget& target) {
        target.onEndPage = [&](int page) {
            if (page != 1) return;
            closeWindow(trailWindow);  // as Query, New and Load do
            // This would destroy the window in mid-print if closing it had already queued a
            // deletion; being still alive and visible shows that the closing was held back.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveAfterClose = trail && trail->isVisible();
            EXPECT_EQ(trailWindow, nullptr);
        };
    }));
    appendTrail("\r\nsecond line");
    // Brings the added line into the open window, which gives the print its second page.
    sendCommand(trail, CMD_RELOAD_TRAIL);
    choose(trail, EDIT_PRINT);
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_TRUE(record.ended);
    EXPECT_EQ(record.pages.size(), 2u);
    // With the print over, the held-back deletion is due and this carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(trail, nullptr);
}

}  // namespace
}  // namespace infero::testing

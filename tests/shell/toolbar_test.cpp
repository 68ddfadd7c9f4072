#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <vector>

#include "shell/mainwindow.h"
#include "shell/toolbar.h"
#include "shell_support.h"
#include "ui/controls.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero {
namespace {

// Stands in for the main window: records the commands and hints that reach it.
class RecordingWindow : public QWidget {
public:
    std::vector<int> commands;
    std::vector<intptr_t> hints;

protected:
    bool event(QEvent* event) override {
        if (CommandEvent* command = asCommand(event)) {
            commands.push_back(command->id);
            return true;
        }
        if (PrivateMessage* message = asPrivateMessage(event)) {
            // A hint is recorded only with a zero lParam; any other private message is swallowed
            // without a trace, so a hint sent in another form shows up as a missing one.
            if (message->msg == PM_STATUS_HINT && message->lParam == 0) hints.push_back(message->wParam);
            return true;
        }
        return QWidget::event(event);
    }
};

// The hints a fresh toolbar posts as the pointer goes over these buttons (-1: the bare strip).
std::vector<intptr_t> hintsFor(const std::vector<int>& pointerOn) {
    // Each call gets its own window and toolbar, so the button last pointed at in one case cannot
    // suppress a hint in the next.
    RecordingWindow window;
    auto* toolbar = new Toolbar(new QWidget(&window), {8, 16});
    // Calling pointerOver directly spares these cases a shown window and a real mouse.
    for (int id : pointerOn) toolbar->pointerOver(id == -1 ? toolbar : toolbar->button(id));
    QCoreApplication::sendPostedEvents();
    return window.hints;
}

class ToolbarTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so window exists before client takes
    // it as its parent; client is then deleted along with window.
    ToolbarTest() : client(new QWidget(&window)), toolbar(new Toolbar(client, {8, 16})) {
        window.resize(640, 400);
        client->resize(640, 400);
    }

    RecordingWindow window;
    QWidget* client;
    Toolbar* toolbar;
};

TEST_F(ToolbarTest, NineButtonsCentredInAStripOfTwoAndAHalfCharacters) {
    // 2.5 x 16 is 40, and (40 - 30) / 2 puts the buttons at y 5.
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 6000, 40));
    // The row starts one character width in, at x 8, and steps by 45, a button of 40 and a gap of
    // 5: the ninth is at 8 + 8 x 45 = 368.
    const struct {
        int id;
        int x;
    } leftToRight[] = {{2206, 8},   {2207, 53},  {2212, 98},  {2213, 143}, {2214, 188},
                       {2200, 233}, {2210, 278}, {2208, 323}, {2211, 368}};
    for (const auto& button : leftToRight) {
        SCOPED_TRACE(button.id);
        ASSERT_NE(toolbar->button(button.id), nullptr);
        EXPECT_EQ(toolbar->button(button.id)->geometry(), QRect(button.x, 5, 40, 30));
    }

    // 2.5 x 15 is 37.5: the strip is 37 high and (37 - 30) / 2 puts the buttons at y 3.
    Toolbar odd(client, {7, 15});
    EXPECT_EQ(odd.height(), 37);
    EXPECT_EQ(odd.button(2206)->geometry(), QRect(7, 3, 40, 30));
}

TEST_F(ToolbarTest, ButtonsAreCreatedInTheTablesOrderWithTheirPictures) {
    std::vector<int> ids;
    // Children are listed in the order they were added, which is not their order on the strip:
    // 2200 comes first here but stands sixth from the left.
    for (QWidget* child : toolbar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ids.push_back(controlId(child));
    EXPECT_EQ(ids, (std::vector<int>{2200, 2206, 2207, 2210, 2208, 2211, 2212, 2213, 2214}));
    for (int id : ids) {
        SCOPED_TRACE(id);
        // The two faces are found by adding an offset to the button's id, and both must have the
        // button's own size to fill it.
        EXPECT_EQ(controlBitmap(id + kNormalFaceOffset).size(), QSize(40, 30));
        EXPECT_EQ(controlBitmap(id + kPressedFaceOffset).size(), QSize(40, 30));
    }
}

TEST_F(ToolbarTest, PressingAButtonPostsItsMenuCommand) {
    const struct {
        int button;
        int command;
    } cases[] = {{2200, CMD_BUILDER}, {2206, CMD_LOAD}, {2207, CMD_SAVE}, {2210, CMD_LIST}, {2208, CMD_QUERY},
                 {2211, CMD_TRAIL},   {2212, CMD_CUT},  {2213, CMD_COPY}, {2214, CMD_PASTE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Starting each case empty lets the comparison also show that one click posts exactly one
        // command.
        window.commands.clear();
        clickControl(toolbar, c.button);
        EXPECT_TRUE(window.commands.empty()) << "handled later, not during the click";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(window.commands, std::vector<int>{c.command});
    }
}

TEST_F(ToolbarTest, AnIdNotInTheTableDoesNothing) {
    // CMD_SAVE is what button 2207 posts, not a button's id, and 2209 is the gap in the run from
    // 2206 to 2214; the toolbar must drop both.
    sendCommand(toolbar, CMD_SAVE);
    sendCommand(toolbar, 2209);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window.commands.empty());
}

TEST(ToolbarHints, FollowThePointerFromButtonToButton) {
    // A hint goes out when the button under the pointer changes. The bare strip makes the toolbar
    // forget the last button, so 2207, strip, 2207 gives two hints, while 2207 twice in a row
    // gives one.
    const struct {
        const char* name;
        std::vector<int> pointerOn;
        std::vector<intptr_t> hints;
    } cases[] = {
        {"one button", {2207}, {2207}},
        {"the same button twice gives one hint", {2207, 2207}, {2207}},
        {"the bare strip gives none", {-1}, {}},
        {"back onto the same button after the strip", {2207, -1, 2207}, {2207, 2207}},
        {"clipboard buttons give their commands", {2212, 2213, 2214}, {CMD_CUT, CMD_COPY, CMD_PASTE}},
        {"builder, list, query and trail", {2200, 2210, 2208, 2211}, {2200, 2210, 2208, 2211}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hintsFor(c.pointerOn), c.hints);
    }
}

TEST_F(ToolbarTest, MovingThePointerOntoAButtonPostsItsHint) {
    window.show();
    // Real mouse moves need a window that is on the screen, so the test stops here if it is not
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(toolbar->button(2206), QPoint(20, 15));
    // This point is on the bare strip, since the buttons start at x 8 and y 5, and it must add no
    // hint.
    QTest::mouseMove(toolbar, QPoint(2, 2));
    QTest::mouseMove(toolbar->button(2207), QPoint(20, 15));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.hints, (std::vector<intptr_t>{2206, 2207}));
}

// The buttons of the real main window, which runs the commands they post.
class ProgramToolbarTest : public testing::ProgramTest {
protected:
    void press(int buttonId) {
        clickControl(window->toolbar(), buttonId);
        // The click only posts the command; sending the events here means it has run by the time
        // press returns.
        QCoreApplication::sendPostedEvents();
    }

    void loadModelNamed(const QString& fileName) {
        testing::installTestModel(
            {"Weather", {"Sunny"}, {{"Sky?", {"blue", "gray"}, "why"}}, {{"IF q1a1 THEN D1", ""}}});
        modelLoaded = 1;
        // Marked as changed so that a successful save can be seen by the flag falling back to 0.
        modelChanged = 1;
        std::strcpy(modelFileName, QFile::encodeName(fileName).constData());
    }

    // Both ways of saving start from the same model under a file name of their own, so their bytes
    // can differ only if the saving does. A file that cannot be opened reads as empty.
    QByteArray savedBy(const std::function<void()>& save, const char* name) {
        loadModelNamed(folder.filePath(name));
        save();
        EXPECT_EQ(modelChanged, 0);
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(ProgramToolbarTest, SaveButtonWritesTheFileAsTheMenuItemDoes) {
    const QByteArray byButton = savedBy([&] { press(2207); }, "button.rkb");
    const QByteArray byMenu = savedBy([&] { command(CMD_SAVE); }, "menu.rkb");
    // Two missing files would compare as equal, so an empty result is ruled out first.
    EXPECT_FALSE(byButton.isEmpty());
    EXPECT_EQ(byButton, byMenu);
}

TEST_F(ProgramToolbarTest, BuilderButtonNeedsAModelAndWaitsOutAConsultation) {
    press(2200);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    EXPECT_EQ(boxes.shown[0].text, "You must either load or create a model");

    loadModelNamed(folder.filePath("consulting.rkb"));
    consulting = 1;
    press(2200);
    // A model is loaded now, so the running consultation is what keeps the Builder shut, and it
    // does so without a second box.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(builderWindow, nullptr);
}

}  // namespace
}  // namespace infero

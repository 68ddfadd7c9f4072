// The shared text window, the menu statement of the dialog templates and
// items that stand in the menu bar itself.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "ui/controls.h"
#include "ui/dialogtemplate.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/textwindow.h"

namespace infero {
namespace {

// Each CommandLog hands this pointer to its base, and the Escape test reads it to learn whether a
// window still counts as shown.
QPointer<QWidget> shownWindow;

class CommandLog : public TextWindow {
public:
    explicit CommandLog(Escape escape = Escape::Ignored) : TextWindow("TRAIL", nullptr, shownWindow, escape) {
        // Set once the base part is built, so the pointer names the newest window until its close
        // clears it.
        shownWindow = this;
    }
    std::vector<int> commands;

protected:
    bool command(int id) override {
        // The base gets each command first. What it handles itself stays out of the list, which
        // therefore holds just the commands left to a subclass.
        if (TextWindow::command(id)) return true;
        commands.push_back(id);
        return true;
    }
};

TEST(Menus, AnItemOutsideAnyPopupStandsInTheBarAndSendsItsCommand) {
    const MenuTemplate& menu = menuTemplate("EDIT_MENU");
    ASSERT_EQ(menu.popups.size(), 2u);
    EXPECT_EQ(menu.popups[0].text, "File");
    EXPECT_EQ(menu.popups[0].id, 0);
    EXPECT_EQ(menu.popups[1].text, "Help!");
    // An item in the bar is kept among the popups but carries a command id, where a real popup has
    // 0.
    EXPECT_EQ(menu.popups[1].id, EDIT_HELP);

    CommandLog window;
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList inBar;
    for (QAction* action : bar->actions()) inBar << action->text();
    EXPECT_EQ(inBar, (QStringList{"File", "Help!"}));
    EXPECT_EQ(bar->actions()[1]->menu(), nullptr);
    for (int id : {EDIT_PRINT, EDIT_CLOSE, EDIT_HELP}) menuAction(bar, id)->trigger();
    EXPECT_EQ(window.commands, (std::vector<int>{EDIT_PRINT, EDIT_CLOSE, EDIT_HELP}));
}

TEST(DialogTemplates, AMenuSitsAboveTheControlsAndTheDialogGrowsByIt) {
    DialogTemplate plain;
    ASSERT_TRUE(parseDialogTemplate("dialog P\nplace 0 0 100 50\ncontrol edit 101 \"\" 3 3 90 40 multiline\n",
                                    plain, nullptr));
    DialogTemplate withMenu = plain;
    ASSERT_TRUE(parseDialogTemplate(
        "dialog P\nplace 0 0 100 50\nmenu EDIT_MENU\ncontrol edit 101 \"\" 3 3 90 40 multiline\n", withMenu,
        nullptr));
    EXPECT_EQ(withMenu.menu, "EDIT_MENU");
    QDialog a, b;
    populateDialog(&a, plain);
    populateDialog(&b, withMenu);
    auto* bar = b.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The bar's height is added to the dialog and the edit moves down by the same amount, so the
    // layout below the menu stays as the template places it.
    EXPECT_EQ(b.height(), a.height() + bar->height());
    EXPECT_EQ(controlById(&b, 101)->y(), controlById(&a, 101)->y() + bar->height());
    EXPECT_EQ(bar->width(), b.width());
    QString error;
    // The menu's name is written bare. In quotes the statement is refused, and the error counts
    // lines from 1.
    EXPECT_FALSE(parseDialogTemplate("dialog P\nmenu \"EDIT_MENU\"\n", withMenu, &error));
    EXPECT_EQ(error, "line 2: cannot read the \"menu\" line");
}

TEST(TextWindow, KeepsItsMarginsAtEveryResize) {
    CommandLog window;
    window.show();
    QWidget* edit = controlById(&window, 101);
    // Measured once, after show. The steps below build on each other: the window stands at
    // +150,+80, then +90,+60, then +390,+70 from its first size, so shrinking is tried too.
    const QSize margins = window.size() - edit->size();
    for (QSize grow : {QSize(150, 80), QSize(-60, -20), QSize(300, 10)}) {
        window.resize(window.size() + grow);
        EXPECT_EQ(window.size() - edit->size(), margins);
    }
    EXPECT_EQ(edit->pos(), controlById(&window, 101)->pos());
}

TEST(TextWindow, ShowsModelTextsAndAppendsKeepingTheViewAtTheEndUnlessScrolledAway) {
    CommandLog window;
    window.show();
    window.showText("first\r\nsecond");
    EXPECT_EQ(window.text(), "first\nsecond");
    std::string many;
    for (int i = 0; i < 200; ++i) many += "\r\nline " + std::to_string(i);
    window.appendText(many.c_str());
    QScrollBar* bar = static_cast<QPlainTextEdit*>(controlById(&window, 101))->verticalScrollBar();
    // With nothing to scroll, value and maximum would both be 0 and the comparisons below would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());  // two lines fit: the view was at their end
    bar->setValue(3);
    window.appendText(many.c_str());
    EXPECT_EQ(bar->value(), 3);
    bar->setValue(bar->maximum());
    window.appendText("\r\nlast");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(window.text().startsWith("first\nsecond\nline 0\n"));
    // One break in the first text, 200 from each long append and one before "last" make 402.
    EXPECT_EQ(window.text().count('\n'), 402);
    EXPECT_TRUE(window.text().endsWith("line 199\nlast"));
}

TEST(TextWindow, ShowsEveryLineOfALongTextOfEntriesAsItIs) {
    CommandLog window;
    std::string entries;
    for (int i = 0; i < 300; ++i) entries += "Q" + std::to_string(i) + ": asked\r\nA1: yes\r\n\r\n";
    // Entries 0 to 128 take 2986 characters, so the cut at 3000 falls inside entry 129, right
    // after the "A" of "A1: yes". The append must go on in the middle of that line without adding
    // a break.
    window.showText(entries.substr(0, 3000).c_str());
    window.appendText(entries.substr(3000).c_str());
    window.appendText("\r\n\r\n\r\nend");
    EXPECT_EQ(window.text(), toWidgetText((entries + "\r\n\r\n\r\nend").c_str()));
}

TEST(TextWindow, EscapeClosesOnlyWhereAskedAndACloseRequestAlwaysClosesAndClearsTheReference) {
    for (auto escape : {TextWindow::Escape::Ignored, TextWindow::Escape::Closes}) {
        // Made with new and not deleted here, because a closed window deletes itself.
        auto* window = new CommandLog(escape);
        window->show();
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_EQ(shownWindow == nullptr, escape == TextWindow::Escape::Closes);
        if (shownWindow) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->close());
            EXPECT_EQ(shownWindow, nullptr);
        }
        QPointer<QWidget> alive(window);
        // Deletion is deferred to the event loop, and none runs here, so the pending deletes are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(alive, nullptr);
    }
}

}  // namespace
}  // namespace infero

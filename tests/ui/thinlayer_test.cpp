// The layer over Qt: text conversion, templates, controls, messages, waits,
// file dialogs, menus and help.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <cstring>
#include <functional>

#include "gui_support/scripted_people.h"
#include "ui/controls.h"
#include "ui/dialogtemplate.h"
#include "ui/menu.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/textconvert.h"

namespace infero {
namespace {

using testing::ScriptedBoxes;
using testing::ScriptedFiles;

TEST(TextConvert, ModelTextsReadAsWidgetTexts) {
    struct Case {
        const char* model;
        QString widget;
    };
    // The model side is Windows-1252 with CR LF line ends, the widget side Unicode with LF. A CR
    // or LF standing alone passes to the widget unchanged.
    const Case cases[] = {
        {"caf\xe9\r\nline two", QString::fromUtf8("café\nline two")},
        {"\x80 \x93quoted\x94 \x9f", QString::fromUtf8("€ “quoted” Ÿ")},
        {"lone\rreturn\nand feed", "lone\rreturn\nand feed"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toWidgetText(c.model), c.widget) << c.model;
        // Starts as the opposite of the expected answer, so the call must really write it.
        bool lossless = false;
        // On the way back each LF becomes CR LF, so the third row returns with a CR that its model
        // text did not have. The replace adds it to the expected bytes and leaves the other rows
        // as they are.
        EXPECT_EQ(toModelText(c.widget, &lossless),
                  QByteArray(c.model).replace("\rreturn\n", "\rreturn\r\n"));
        EXPECT_TRUE(lossless);
    }
    EXPECT_EQ(toWidgetText(nullptr), QString());
}

TEST(TextConvert, TheFiveUndefinedBytesSurviveTheRoundTrip) {
    // Windows-1252 assigns no characters to these bytes. They must still come back unchanged and
    // count as lossless, or a text holding them would be altered just by being shown and stored.
    const char bytes[] = "\x81\x8d\x8f\x90\x9d";
    bool lossless = false;
    EXPECT_EQ(toModelText(toWidgetText(bytes), &lossless), QByteArray(bytes));
    EXPECT_TRUE(lossless);
}

TEST(TextConvert, CharactersOutsideTheCodePageBecomeQuestionMarksAndAreReported) {
    QString text = QString::fromUtf8("Ω ok 日本 \U0001F600 ΩΩ");
    bool lossless = true;
    // One question mark stands for one character, not for one QChar: the emoji is a surrogate pair
    // in the QString and still gives a single "?".
    EXPECT_EQ(toModelText(text, &lossless), QByteArray("? ok ?? ? ??"));
    EXPECT_FALSE(lossless);
    // Each character is listed once, in the order of first appearance, though the omega occurs
    // three times.
    EXPECT_EQ(unencodableCharacters(text), QString::fromUtf8("Ω日本\U0001F600"));
    EXPECT_EQ(unencodableCharacters(QString::fromUtf8("plain é €")), QString());
    // A zero character would end the model's text early.
    EXPECT_EQ(toModelText(QString("a") + QChar(0) + "b", &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
}

TEST(DialogTemplates, AllShippedTemplatesParse) {
    QDirIterator it(":/dialogs");
    int count = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        DialogTemplate dialog;
        QString error;
        EXPECT_TRUE(parseDialogTemplate(file.readAll(), dialog, &error))
            << qPrintable(file.fileName()) << ": " << qPrintable(error);
        // The file's base name and the name on its dialog line must agree.
        EXPECT_EQ(QFileInfo(file.fileName()).baseName(), dialog.name);
        ++count;
    }
    // An empty resource directory would skip the loop and pass, so a least number of templates is
    // required.
    EXPECT_GE(count, 5);
}

TEST(DialogTemplates, ReadsEveryField) {
    DialogTemplate dialog;
    QString error;
    // The sample also has a comment line, escaped quotes inside a text and a control with the
    // negative id -1, all of which the parser must accept.
    ASSERT_TRUE(parseDialogTemplate(R"(# comment
dialog SAMPLE
caption "Say \"hi\""
font "Courier" 10
place 1 2 30 40
class bordlg
style popup caption sizable
control static -1 "Title" 2 3 4 5 center
control custom:AboutSurface 2021 "" 85 41 63 63 hidden
control edit 101 "" 5 15 204 41 multiline readonly vscroll
)",
                                    dialog, &error))
        << qPrintable(error);
    EXPECT_EQ(dialog.name, "SAMPLE");
    EXPECT_EQ(dialog.caption, "Say \"hi\"");
    EXPECT_EQ(dialog.fontName, "Courier");
    EXPECT_EQ(dialog.fontSize, 10);
    EXPECT_EQ(QRect(dialog.x, dialog.y, dialog.w, dialog.h), QRect(1, 2, 30, 40));
    // The words after style combine into one set of flags, and the same holds for the words after
    // a control's four numbers.
    EXPECT_EQ(dialog.style, unsigned(DIALOG_POPUP | DIALOG_CAPTION | DIALOG_SIZABLE));
    ASSERT_EQ(dialog.controls.size(), 3u);
    const ControlTemplate& custom = dialog.controls[1];
    // The kind "custom:AboutSurface" is split at the colon: the first part selects the kind, the
    // rest becomes the class name.
    EXPECT_EQ(custom.kind, ControlKind::Custom);
    EXPECT_EQ(custom.className, "AboutSurface");
    EXPECT_EQ(custom.id, 2021);
    EXPECT_EQ(custom.style, unsigned(STYLE_HIDDEN));
    EXPECT_EQ(dialog.controls[2].style, unsigned(STYLE_MULTILINE | STYLE_READONLY | STYLE_VSCROLL));
}

TEST(DialogTemplates, DamagedTemplatesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"caption \"x\"", "line 1: the template must begin with \"dialog NAME\""},
        {"dialog A\ncontrol knob 1 \"\" 1 2 3 4", "line 2: unknown control kind \"knob\""},
        {"dialog A\ncontrol button 1 \"OK 1 2 3 4", "line 2: a text without its closing quote"},
        {"dialog A\ncontrol button one \"\" 1 2 3 4",
         "line 2: the control's id, place and size must be numbers"},
        {"dialog A\ncontrol button 1 \"\" 1 2 3",
         "line 2: a control needs a kind, an id, a text and four numbers"},
        {"dialog A\n\ncontrol button 1 \"\" 1 2 3 4 shiny", "line 3: unknown control flag \"shiny\""},
        {"dialog A\nstyle wobbly", "line 2: unknown dialog flag \"wobbly\""},
        {"dialog A\nsize 1 2", "line 2: cannot read the \"size\" line"},
        {"# nothing", "the template has no \"dialog NAME\" line"},
    };
    for (const Case& c : cases) {
        DialogTemplate dialog;
        QString error;
        EXPECT_FALSE(parseDialogTemplate(c.text, dialog, &error)) << c.text;
        EXPECT_EQ(error.toStdString(), c.error);
    }
}

// A dialog that keeps the commands and notifications of its controls.
class RecordingDialog : public TemplateDialog {
public:
    // The name picks a shipped template; the other constructor takes one parsed by the test
    // itself.
    explicit RecordingDialog(const char* name) : TemplateDialog(name, nullptr) {}
    explicit RecordingDialog(const DialogTemplate& dialog) : TemplateDialog(dialog, nullptr) {}
    std::vector<int> commands;
    std::vector<std::pair<int, Notification>> notifications;

protected:
    bool command(int id) override {
        // Recording a command and returning true claims it as handled. Nothing here closes the
        // dialog, so OK and Cancel show up in the list and the dialog stays usable for further
        // steps.
        commands.push_back(id);
        return true;
    }
    bool notification(int id, Notification what) override {
        notifications.push_back({id, what});
        return true;
    }
};

// Supplies a one-line edit (301), a multiline edit (502) and a list (305), so the edit tests can
// run the same steps on both kinds of edit.
DialogTemplate fieldsTemplate() {
    DialogTemplate dialog;
    QString error;
    bool parsed = parseDialogTemplate(R"(dialog FIELDS
place 0 0 200 120
control edit 301 "" 5 5 100 12
control edit 502 "" 5 20 100 40 multiline vscroll
control list 305 "" 5 65 100 40
)",
                                      dialog, &error);
    // An ASSERT cannot be used here, since it returns without a value and this function must
    // return the template.
    EXPECT_TRUE(parsed) << qPrintable(error);
    return dialog;
}

TEST(Controls, TheOptimizationsTemplateBuildsInDialogUnits) {
    RecordingDialog dialog("OPTIMIZATIONS");
    const QFont font = dialog.font();
    EXPECT_EQ(dialog.windowTitle(), "Optimization Options");
    // Place and size in a template are dialog units that depend on the font, so expected pixels
    // are computed from the dialog's own font rather than written as numbers.
    EXPECT_EQ(dialog.size(), dialogUnitsToPixels(font, 0, 0, 174, 96).size());
    struct Expected {
        int id;
        QRect units;
        const char* text;
    };
    const Expected controls[] = {{101, {9, 9, 147, 10}, "Short Circuit Optimization"},
                                 {102, {9, 23, 150, 10}, "Decision Depth Optimization"},
                                 {ID_OK, {30, 64, 37, 25}, "OK"},
                                 {ID_HELP, {101, 64, 37, 25}, "Help"}};
    for (const Expected& e : controls) {
        QWidget* control = controlById(&dialog, e.id);
        ASSERT_NE(control, nullptr) << e.id;
        EXPECT_EQ(control->geometry(),
                  dialogUnitsToPixels(font, e.units.x(), e.units.y(), e.units.width(), e.units.height()));
        EXPECT_EQ(controlText(&dialog, e.id), e.text);
    }
    // Four units across are the average of the letters, to the nearest
    // pixel; eight down are the font's height.
    QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters are averaged with rounding in integers: a total of 364 gives 14, then 15 / 2
    // = 7, while 390, an average of 7.5, gives 15, then 16 / 2 = 8.
    const int across = (letters / 26 + 1) / 2;
    EXPECT_EQ(dialogUnitsToPixels(font, 4, 8, 4, 8),
              QRect(across, metrics.height(), across, metrics.height()));
    // The id -1, which the sample template gives to its static text, cannot be used to look up a
    // control.
    EXPECT_EQ(controlById(&dialog, -1), nullptr);
    EXPECT_EQ(controlById(&dialog, 4242), nullptr);
}

TEST(Controls, ClicksReachTheDialogAsCommands) {
    RecordingDialog dialog("OPTIMIZATIONS");
    dialog.show();
    clickControl(&dialog, 101);
    // The other clicks go through clickControl. This one is a real mouse event, and both ways must
    // toggle the box and send its command.
    QTest::mouseClick(static_cast<QCheckBox*>(controlById(&dialog, 102)), Qt::LeftButton);
    clickControl(&dialog, ID_HELP);
    clickControl(&dialog, ID_OK);
    EXPECT_EQ(dialog.commands, (std::vector<int>{101, 102, ID_HELP, ID_OK}));
    EXPECT_TRUE(isChecked(&dialog, 101));
    EXPECT_TRUE(isChecked(&dialog, 102));
}

TEST(Controls, EscapeAndCloseSendCancelAndAnUnhandledCancelKeepsTheDialog) {
    // Has no command override, so the cancel reaches the base class unhandled.
    struct Unhandling : TemplateDialog {
        Unhandling() : TemplateDialog("OPTIMIZATIONS", nullptr) {}
    } quiet;
    quiet.show();
    QTest::keyClick(&quiet, Qt::Key_Escape);
    // A close request becomes a cancel as well. Since nobody acts on it, the window stays, and the
    // visibility check below covers both Escape and this call.
    quiet.close();
    EXPECT_TRUE(quiet.isVisible());

    RecordingDialog dialog("OPTIMIZATIONS");
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.commands, std::vector<int>{ID_CANCEL});
}

TEST(Controls, CloseRequestIsToldApartFromEscape) {
    // Ignores Escape and still closes on a close request, as the Builder does.
    struct ClosesOnRequest : RecordingDialog {
        ClosesOnRequest() : RecordingDialog("OPTIMIZATIONS") {}
        int closeRequests = 0;
        // Returning true lets the window close without a cancel command. That is why commands
        // still holds just the one from Escape after close().
        bool closeRequest() override {
            ++closeRequests;
            return true;
        }
    } dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.commands, std::vector<int>{ID_CANCEL});
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.closeRequests, 1);
    EXPECT_EQ(dialog.commands, std::vector<int>{ID_CANCEL});

    RecordingDialog plain("OPTIMIZATIONS");
    plain.show();
    // Without the override a close request is turned into ID_CANCEL, and close() returns false
    // because the window stays open.
    EXPECT_FALSE(plain.close());
    EXPECT_EQ(plain.commands, std::vector<int>{ID_CANCEL});
}

TEST(Controls, EditsNotifyEverySetAndEveryChangeTheUserMakes) {
    RecordingDialog dialog(fieldsTemplate());
    dialog.show();
    for (int id : {301, 502}) {
        // Both edits share one dialog, so what the first one sent is dropped before the second is
        // counted.
        dialog.notifications.clear();
        setControlText(&dialog, id, "same");
        setControlText(&dialog, id, "same");
        setControlText(&dialog, id, "");
        controlById(&dialog, id)->setFocus();
        QTest::keyClicks(controlById(&dialog, id), "ab");
        using Got = std::vector<std::pair<int, Notification>>;
        // Three sets and two typed characters make five. Setting "same" over "same" counts too, so
        // a dialog cannot take a notification as proof that the text differs.
        EXPECT_EQ(dialog.notifications, Got(5, {id, Notification::Changed})) << id;
        EXPECT_EQ(controlText(&dialog, id), "ab");
    }
    EXPECT_TRUE(dialog.commands.empty());
}

TEST(Controls, EditsCutTypedAndSetTextsAtTheirLimit) {
    RecordingDialog dialog(fieldsTemplate());
    dialog.show();
    for (int id : {301, 502}) {
        setControlText(&dialog, id, "abcdefgh");
        // The limit applies at once to the text already there: eight characters become "abcde".
        setTextLimit(&dialog, id, 5);
        EXPECT_EQ(controlText(&dialog, id), "abcde") << id;
        setControlText(&dialog, id, "1234567");
        EXPECT_EQ(controlText(&dialog, id), "12345") << id;
        setControlText(&dialog, id, "abc");
        QWidget* edit = controlById(&dialog, id);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, "xyz");
        // At the limit typing is refused and nothing is pushed off the end: "abc" has room for x
        // and y, and z is dropped.
        EXPECT_EQ(controlText(&dialog, id), "xyabc") << id;
        setTextLimit(&dialog, id, 7);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, "123");
        // Raising the limit from 5 to 7 makes room for two more characters, so 1 and 2 go in and 3
        // does not.
        EXPECT_EQ(controlText(&dialog, id), "12xyabc") << id;
    }
    setControlText(&dialog, 502, "1\n\n4567890");  // a line break counts as one
    // The seven are 1, two breaks and 4567. Counted as CR LF, the breaks would leave room for 45
    // alone.
    EXPECT_EQ(controlText(&dialog, 502), "1\n\n4567");
}

TEST(Controls, ADoubleClickOnAListLineNotifiesItsDialog) {
    RecordingDialog dialog(fieldsTemplate());
    dialog.show();
    auto* list = qobject_cast<QListWidget*>(controlById(&dialog, 305));
    ASSERT_NE(list, nullptr);
    list->addItems({"[1] Yes", "[2] No"});
    // The line's position is asked for after the window is on screen, so that the list has been
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A double click is a press, a release and the double-click event on the same line.
    QPoint line = list->visualItemRect(list->item(1)).center();
    // Item rectangles are in viewport coordinates, so the mouse events go to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
    using Got = std::vector<std::pair<int, Notification>>;
    // The single click before it notifies nobody; the whole sequence gives one notification.
    EXPECT_EQ(dialog.notifications, (Got{{305, Notification::DoubleClicked}}));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(dialog.commands.empty());
}

TEST(Controls, RadioButtonsAreExclusiveWithinTheirGroup) {
    RecordingDialog dialog("QUESTION");
    dialog.show();
    clickControl(&dialog, 104);
    // The second click must clear 104 without sending a command for it, so the list holds one
    // command for each click.
    clickControl(&dialog, 102);
    EXPECT_TRUE(isChecked(&dialog, 102));
    EXPECT_FALSE(isChecked(&dialog, 104));
    EXPECT_EQ(dialog.commands, (std::vector<int>{104, 102}));
}

TEST(Controls, BitmapButtonsTakeTheirFacesByIdAndFallBackToText) {
    QWidget parent;
    QWidget* pictured = createBitmapButton(2207, "save", &parent);
    EXPECT_EQ(controlId(pictured), 2207);
    // A button's faces are looked up by its id plus an offset for the normal or the pressed state.
    // An id without a picture gives a null bitmap, and that leads to the text button below.
    EXPECT_EQ(controlBitmap(2207 + kNormalFaceOffset).size(), QSize(40, 30));
    EXPECT_FALSE(controlBitmap(2207 + kPressedFaceOffset).isNull());
    EXPECT_TRUE(controlBitmap(4242).isNull());
    QWidget* plain = createBitmapButton(113, "Why?", &parent);
    EXPECT_EQ(controlText(&parent, 113), "Why?");
    EXPECT_EQ(controlId(plain), 113);
    // The Builder's buttons without a text: add and remove answer, previous and next.
    for (int id : {306, 308, 708, 710}) {
        EXPECT_FALSE(controlBitmap(id + kNormalFaceOffset).isNull()) << id;
        EXPECT_FALSE(controlBitmap(id + kPressedFaceOffset).isNull()) << id;
        // With an empty text a fallback button would show nothing, so the result must be something
        // other than a QPushButton.
        EXPECT_EQ(qobject_cast<QPushButton*>(createBitmapButton(id, "", &parent)), nullptr) << id;
    }
}

TEST(MessageBoxes, YesNoBoxesAnswerYesOrNoAndEscapeIsNo) {
    ScriptedBoxes boxes;
    boxes.answers = {ANSWER_YES};
    {
        // The scripted answers hold until the end of this block. The cases further down need the
        // real QMessageBox, so the block must close before them.
        ScopedMessageBoxAnswerer seam(&boxes);
        EXPECT_EQ(messageBox(nullptr, "Warning", "Are you sure?", Buttons::YesNo), ANSWER_YES);
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, Buttons::YesNo);

    struct Case {
        std::function<void(QMessageBox*)> act;
        int answer;
    };
    const Case cases[] = {
        {[](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, ANSWER_YES},
        {[](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, ANSWER_NO},
        {[](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, ANSWER_NO},
    };
    for (const Case& c : cases) {
        // messageBox blocks until it is answered, so the action is queued first and runs inside
        // the box's own event loop. Capturing c by reference is fine because the call returns
        // before the loop moves on.
        QTimer::singleShot(0, [&c] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->buttons().size(), 2);
            c.act(box);
        });
        EXPECT_EQ(messageBox(nullptr, "Warning", "Are you sure?", Buttons::YesNo), c.answer);
    }
}

// Keeps the private messages and commands it receives, and answers messages with 7.
class Receiver : public QObject {
public:
    // Messages and commands share one list to keep their order of arrival. A command is stored as
    // its negated id with 0, so CMD_LOAD appears as {-CMD_LOAD, 0}.
    std::vector<std::pair<int, intptr_t>> received;

protected:
    bool event(QEvent* event) override {
        if (PrivateMessage* message = asPrivateMessage(event)) {
            received.push_back({message->msg, message->wParam});
            // The result travels back in the event, and sendMessage returns it to its caller.
            message->result = 7;
            return true;
        }
        if (CommandEvent* command = asCommand(event)) {
            received.push_back({-command->id, 0});
            return true;
        }
        // Events of other kinds go on to QObject, which needs them for its own work such as
        // deferred deletion.
        return QObject::event(event);
    }
};

TEST(Messages, SentArriveBeforeTheCallReturnsAndPostedAfterTheCurrentOperation) {
    Receiver receiver;
    // Posted before the two sends and still received after them. The posted ones keep their own
    // order, the message before the command.
    postMessage(&receiver, PM_STATUS_HINT, 2200);
    postCommand(&receiver, CMD_SAVE);
    EXPECT_EQ(sendMessage(&receiver, PM_SHOW_RULE, 4), 7);
    sendCommand(&receiver, CMD_LOAD);
    using Got = std::vector<std::pair<int, intptr_t>>;
    EXPECT_EQ(receiver.received, (Got{{PM_SHOW_RULE, 4}, {-CMD_LOAD, 0}}));
    // No event loop runs here, so the queue is emptied by hand for this receiver.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.received,
              (Got{{PM_SHOW_RULE, 4}, {-CMD_LOAD, 0}, {PM_STATUS_HINT, 2200}, {-CMD_SAVE, 0}}));
    // A null receiver is allowed: sending returns 0, and the post below has no effect.
    EXPECT_EQ(sendMessage(nullptr, PM_STORE_EDITS), 0);
    postCommand(nullptr, CMD_SAVE);
}

TEST(Messages, AWaitEndsOnFinishOrOnTheQuitMessage) {
    // The quit state is shared by all waits, so one left over from elsewhere would end the first
    // wait with false.
    clearQuitMessage();
    UserWait finished;
    // Queued before run(), which blocks and returns true when ended by finish().
    QTimer::singleShot(0, [&] { finished.finish(); });
    EXPECT_TRUE(finished.run());

    UserWait quit;
    QTimer::singleShot(0, [] { postQuitMessage(0); });
    EXPECT_FALSE(quit.run());
    EXPECT_TRUE(quitPosted());

    // The quit message stays in force after ending a wait. This one starts later and has no timer
    // to end it, so it must return false by itself; clearing the state afterwards keeps it from
    // reaching other waits.
    UserWait late;
    EXPECT_FALSE(late.run());
    clearQuitMessage();
}

TEST(FileDialogs, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(qtFilters("Expert Knowledge base^*.rkb^"), QStringList{"Expert Knowledge base (*.rkb)"});
    EXPECT_EQ(qtFilters("Expert Text^*.txt^"), QStringList{"Expert Text (*.txt)"});
    // Name and pattern alternate, each closed by "^", and the semicolons between patterns become
    // the spaces Qt expects. Two pairs thus give two filters.
    EXPECT_EQ(qtFilters("Models^*.rkb;*.bak^All^*.*^"), (QStringList{"Models (*.rkb *.bak)", "All (*.*)"}));
    EXPECT_EQ(qtFilters(""), QStringList{});
}

TEST(FileDialogs, TheChoiceFillsTheBufferWithItsDefaultExtensionAndCancelLeavesIt) {
    ScriptedFiles files;
    ScriptedBoxes boxes;
    ScopedFileDialogAnswerer fileSeam(&files);
    ScopedMessageBoxAnswerer boxSeam(&boxes);
    // The buffer supplies the proposed name and receives the chosen one. Its 40 bytes include the
    // closing zero, which leaves 39 characters for a name.
    char name[40] = "proposed.rkb";

    // Each call takes the next choice: a cancel, a name without an extension, one with its own,
    // and one of 45 characters that does not fit.
    files.choices = {QString(), QString("/tmp/model"), QString("/tmp/other.bak"),
                     QString("/tmp/" + QString(40, 'x'))};
    EXPECT_EQ(
        askSaveFileName(nullptr, "Expert Knowledge base^*.rkb^", "rkb", name, sizeof name, "Expert System"),
        0);
    EXPECT_STREQ(name, "proposed.rkb");
    EXPECT_EQ(files.proposed.back(), "proposed.rkb");
    EXPECT_EQ(files.lastTitle, "Expert System");
    EXPECT_EQ(files.lastExtension, "rkb");

    EXPECT_EQ(askSaveFileName(nullptr, "Expert Knowledge base^*.rkb^", "rkb", name, sizeof name, "T"), 1);
    EXPECT_STREQ(name, "/tmp/model.rkb");
    EXPECT_EQ(askOpenFileName(nullptr, "Expert Knowledge base^*.rkb^", "rkb", name, sizeof name, "T"), 1);
    // A chosen extension is kept, so "rkb" is added just where the name has none, as with
    // /tmp/model above.
    EXPECT_STREQ(name, "/tmp/other.bak");

    EXPECT_EQ(askOpenFileName(nullptr, "Expert Knowledge base^*.rkb^", "rkb", name, sizeof name, "T"), 0);
    // A name that is too long is not cut: the call returns 0 like a cancel, the previous name
    // stays, and an error box tells the user.
    EXPECT_STREQ(name, "/tmp/other.bak");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    // Searching from position 0 and expecting 0 tests how the text begins and leaves its ending
    // open.
    EXPECT_EQ(boxes.shown[0].text.rfind("The file name is too long (at most 39 characters)", 0), 0u);
}

TEST(Menus, TheMainMenuHoldsEveryItemWithItsIdAndAccelerator) {
    const MenuTemplate& menu = menuTemplate("MENU");
    QStringList popups;
    for (const MenuPopup& popup : menu.popups) popups << popup.text;
    EXPECT_EQ(popups, (QStringList{"&File", "&Edit", "&View", "&Run", "&Options", "&Help"}));
    QMenuBar bar;
    Receiver receiver;
    buildMenuBar(&bar, menu, &receiver);
    struct Item {
        int id;
        const char* text;
    };
    const Item items[] = {
        {101, "&New..."},          {108, "&Load..."},       {109, "&Save..."},  {104, "Save &As..."},
        {120, "&Export CGIKB..."}, {107, "&Quit"},          {601, "C&ut"},      {602, "&Copy"},
        {603, "&Paste"},           {201, "&Builder..."},    {202, "&List..."},  {203, "&Trail..."},
        {301, "&Query"},           {501, "&Optimizations"}, {401, "&About..."}, {402, "&Main Index"}};
    for (const Item& item : items) {
        QAction* action = menuAction(&bar, item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), item.text);
        action->trigger();
        // The command is there as soon as trigger() returns, so menu actions send their commands
        // rather than post them. Receiver stores them negated.
        EXPECT_EQ(receiver.received.back().first, -item.id);
    }
    EXPECT_EQ(menu.popups[0].items.size(), 8u);  // with its two separators
}

TEST(Menus, DamagedMenusNameTheLine) {
    // A separator needs an open popup and an item needs a numeric id. An unclosed popup is noticed
    // at the end of the text, so that error names no line.
    const std::pair<const char*, const char*> cases[] = {
        {"popup \"&File\"", "line 1: the menu must begin with \"menu NAME\""},
        {"menu M\nseparator", "line 2: a \"separator\" line out of place"},
        {"menu M\npopup \"a\"\nitem x \"b\"", "line 3: cannot read the line"},
        {"menu M\npopup \"a\"", "a popup without its \"end\""},
    };
    for (const auto& [text, expected] : cases) {
        MenuTemplate menu;
        QString error;
        EXPECT_FALSE(parseMenuTemplate(text, menu, &error)) << text;
        EXPECT_EQ(error.toStdString(), expected);
    }
}

TEST(Help, TheHelpWindowOpensAtTheAskedTopicAndClosesWhenTheProgramIsDone) {
    for (int context = 1; context <= 7; ++context) {
        showHelp(nullptr, context);
        auto* browser = qobject_cast<QTextBrowser*>(QApplication::activeWindow());
        if (!browser) {
            // The platform may not have made the help window active, so a visible text browser
            // among the top-level windows will do as well.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QTextBrowser*>(top); b && b->isVisible()) browser = b;
        }
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->source().fragment(), QString("topic%1").arg(context));
        // The fragment in the source shows what was asked for; the anchor in the page shows that
        // the topic exists to be jumped to.
        EXPECT_TRUE(browser->toHtml().contains(QString("name=\"topic%1\"").arg(context)));
    }
    quitHelp();
    // Carries out deferred deletes before the windows are searched. The check then accepts a
    // browser that is gone as well as one that is hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QTextBrowser*>(top) && top->isVisible());
}

}  // namespace
}  // namespace infero

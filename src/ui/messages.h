// The program's private messages and command ids, carried as Qt events.
// "Sent" is handled before the call returns (QCoreApplication::sendEvent);
// "posted" is handled later, after the current operation (postEvent).
#pragma once

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <cstdint>

namespace infero {

// Private messages between the program's windows.
enum : int {
    PM_STATUS_HINT = 1124,       // toolbar -> main window: show the hint of wParam (posted)
    PM_STORE_EDITS = 1125,       // -> Builder: write every page's fields back into the model (sent)
    PM_SHOW_EXPLANATION = 1126,  // -> Explanation window: show the text lParam points to (sent)
    PM_SHOW_RULE = 1127,         // main window -> Builder: show the rule of index wParam (sent)
    PM_REFRESH_RULE = 1128       // renumbering -> Builder: show the current rule again (posted)
};

// Menu command ids; the toolbar posts the same ids.
enum : int {
    CMD_NEW = 101,
    CMD_SAVE_AS = 104,
    CMD_QUIT = 107,
    CMD_LOAD = 108,
    CMD_SAVE = 109,
    CMD_EXPORT = 120,
    CMD_BUILDER = 201,
    CMD_LIST = 202,
    CMD_TRAIL = 203,
    CMD_QUERY = 301,
    CMD_ABOUT = 401,
    CMD_MAIN_INDEX = 402,
    CMD_OPTIMIZATIONS = 501,
    CMD_CUT = 601,
    CMD_COPY = 602,
    CMD_PASTE = 603
};

// Sent to the Trail window only: load trailText into its text field again.
constexpr int CMD_RELOAD_TRAIL = 201;

// A private message (PM_...), with its two parameters and the receiver's answer.
class PrivateMessage : public QEvent {
public:
    static const QEvent::Type kType;
    PrivateMessage(int message, intptr_t first, intptr_t second);
    int msg;
    intptr_t wParam;
    intptr_t lParam;
    intptr_t result = 0;
};

// What a control tells its window with a command besides being clicked.
enum class Notification {
    None,          // a click, a menu item, or a command sent to the window
    Changed,       // an edit's text was set or altered: every time, also when set to the same text
    DoubleClicked  // a line of a list was double-clicked
};

// A command (the id of a menu item, a button or another control), or a
// control's notification.
class CommandEvent : public QEvent {
public:
    static const QEvent::Type kType;
    explicit CommandEvent(int commandId, Notification what = Notification::None);
    int id;
    Notification notification;
};

// The event as a private message or a command, or null when it is neither.
PrivateMessage* asPrivateMessage(QEvent* event);
CommandEvent* asCommand(QEvent* event);

// A null receiver is a closed window: nothing happens and 0 comes back.
intptr_t sendMessage(QObject* receiver, int msg, intptr_t wParam = 0, intptr_t lParam = 0);
void postMessage(QObject* receiver, int msg, intptr_t wParam = 0, intptr_t lParam = 0);
void sendCommand(QObject* receiver, int id);
void postCommand(QObject* receiver, int id);

// The quit message ends the program's message loop and every wait for the
// user inside it (a consultation's dialogs count it as abort or stop).
class QuitNotifier : public QObject {
    Q_OBJECT
signals:
    void quitPosted(int exitCode);
};
QuitNotifier& quitNotifier();
void postQuitMessage(int exitCode);
bool quitPosted();
// Forgets an earlier quit message (a test that walked through the quit flow).
void clearQuitMessage();

// A wait for the user inside an operation, like the program's own message
// loops: every other window stays usable meanwhile. run() returns true when
// finish() was called, false when the quit message ended the wait (also one
// posted before run()).
class UserWait {
public:
    bool run();
    void finish();

private:
    bool finished_ = false;
    QEventLoop* loop_ = nullptr;
};

}  // namespace infero

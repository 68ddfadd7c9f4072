/*
 * Carries messages and commands to objects as Qt events, and lets code wait for the user in a
 * nested event loop. Sent events live on the stack for the length of the call; posted ones are
 * allocated and queued. Posting quit sets a lasting flag and signals the waits already running, so
 * waits begun before and after it both end.
 */
#include "ui/messages.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace infero {

const QEvent::Type PrivateMessage::kType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type CommandEvent::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

PrivateMessage::PrivateMessage(int message, intptr_t first, intptr_t second)
    : QEvent(kType), msg(message), wParam(first), lParam(second) {}

CommandEvent::CommandEvent(int commandId, Notification what)
    : QEvent(kType), id(commandId), notification(what) {}

PrivateMessage* asPrivateMessage(QEvent* event) {
    if (event->type() != PrivateMessage::kType) return nullptr;
    return static_cast<PrivateMessage*>(event);
}

CommandEvent* asCommand(QEvent* event) {
    if (event->type() != CommandEvent::kType) return nullptr;
    return static_cast<CommandEvent*>(event);
}

intptr_t sendMessage(QObject* receiver, int msg, intptr_t wParam, intptr_t lParam) {
    if (!receiver) return 0;
    PrivateMessage message(msg, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &message);
    return message.result;
}

void postMessage(QObject* receiver, int msg, intptr_t wParam, intptr_t lParam) {
    if (!receiver) return;
    // The event queue takes ownership of the event and deletes it, so it must be on the heap.
    QCoreApplication::postEvent(receiver, new PrivateMessage(msg, wParam, lParam));
}

void sendCommand(QObject* receiver, int id) {
    if (!receiver) return;
    CommandEvent command(id);
    QCoreApplication::sendEvent(receiver, &command);
}

void postCommand(QObject* receiver, int id) {
    if (!receiver) return;
    QCoreApplication::postEvent(receiver, new CommandEvent(id));
}

namespace {
bool quitMessagePosted = false;
}

QuitNotifier& quitNotifier() {
    static QuitNotifier notifier;
    return notifier;
}

void postQuitMessage(int exitCode) {
    // Set before the signal, so that slots it runs already see quitPosted() as true.
    quitMessagePosted = true;
    emit quitNotifier().quitPosted(exitCode);
}

bool quitPosted() {
    return quitMessagePosted;
}

void clearQuitMessage() {
    quitMessagePosted = false;
}

// finished_ is never reset, so one object serves one wait; if finish() came first, run() returns
// true at once, even after a quit.
bool UserWait::run() {
    if (finished_) return true;
    if (quitPosted()) return false;
    QEventLoop loop;
    loop_ = &loop;
    QObject::connect(&quitNotifier(), &QuitNotifier::quitPosted, &loop, [&loop] { loop.exit(); });
    loop.exec();
    // loop is about to go out of scope; a later finish() must not reach it.
    loop_ = nullptr;
    return finished_;
}

void UserWait::finish() {
    finished_ = true;
    if (loop_) loop_->exit();
}

}  // namespace infero

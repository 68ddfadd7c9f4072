// Message boxes: one function for every box the program shows, with a seam
// through which a test answers in place of a person.
#pragma once

#include <QString>
#include <QWidget>

namespace infero {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// The answers, numbered as the program has always numbered them.
enum : int { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

// Answers a box instead of the user. Installed by tests.
class MessageBoxAnswerer {
public:
    virtual ~MessageBoxAnswerer() = default;
    virtual int answer(QWidget* owner, const QString& title, const QString& text, Buttons buttons) = 0;
};

// Shows a modal box titled title ("Error", "Warning", "Quit", "Report") and
// returns the answer. Closing a box without a button counts as Cancel (as
// OK for a box with only OK, as No for a Yes/No box).
int messageBox(QWidget* owner, const QString& title, const QString& text, Buttons buttons = Buttons::Ok);

// Routes every box to answerer for the lifetime of this object.
class ScopedMessageBoxAnswerer {
public:
    explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer* answerer);
    ~ScopedMessageBoxAnswerer();
    ScopedMessageBoxAnswerer(const ScopedMessageBoxAnswerer&) = delete;
    ScopedMessageBoxAnswerer& operator=(const ScopedMessageBoxAnswerer&) = delete;

private:
    MessageBoxAnswerer* previous_;
};

}  // namespace infero

/*
 * Shows a modal box and reduces whatever ended it to one of the four answer numbers. An installed
 * answerer is asked first and its number is returned as it is, with no box created. Otherwise the
 * title picks the icon, the button set picks Qt's buttons, and the result is translated back.
 */
#include "ui/messagebox.h"

#include <QMessageBox>

namespace infero {

namespace {

MessageBoxAnswerer* installedAnswerer = nullptr;

QMessageBox::StandardButtons standardButtons(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Titles are compared exactly, so a changed or translated title falls back to the information
// icon.
QMessageBox::Icon iconFor(const QString& title) {
    if (title == "Error") return QMessageBox::Critical;
    if (title == "Warning") return QMessageBox::Warning;
    if (title == "Quit") return QMessageBox::Question;
    return QMessageBox::Information;
}

int answerOf(int clicked, Buttons buttons) {
    switch (clicked) {
        case QMessageBox::Ok:
            return ANSWER_OK;
        case QMessageBox::Yes:
            return ANSWER_YES;
        case QMessageBox::No:
            return ANSWER_NO;
        case QMessageBox::Cancel:
            return ANSWER_CANCEL;
    }
    // Reached when the result is none of the four buttons: the box counts as declined, or as OK
    // when OK was the only choice.
    switch (buttons) {
        case Buttons::Ok:
            return ANSWER_OK;
        case Buttons::YesNo:
            return ANSWER_NO;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            break;
    }
    return ANSWER_CANCEL;
}

}  // namespace

int messageBox(QWidget* owner, const QString& title, const QString& text, Buttons buttons) {
    if (installedAnswerer) return installedAnswerer->answer(owner, title, text, buttons);
    QMessageBox box(iconFor(title), title, text, standardButtons(buttons), owner);
    if (buttons == Buttons::OkCancel) box.setEscapeButton(QMessageBox::Cancel);
    if (buttons == Buttons::YesNo) box.setEscapeButton(QMessageBox::No);
    return answerOf(box.exec(), buttons);
}

// Restoring the saved pointer lets scopes nest; they must end in reverse order, and answerer must
// outlive its scope.
ScopedMessageBoxAnswerer::ScopedMessageBoxAnswerer(MessageBoxAnswerer* answerer)
    : previous_(installedAnswerer) {
    installedAnswerer = answerer;
}

ScopedMessageBoxAnswerer::~ScopedMessageBoxAnswerer() {
    installedAnswerer = previous_;
}

}  // namespace infero

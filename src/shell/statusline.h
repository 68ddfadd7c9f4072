// The one-line status line along the bottom of the main window, showing the
// hint of the toolbar button last under the pointer. It is made anew at every
// change of the main window's size, which clears the hint.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/systemfont.h"

namespace infero {

// Place of the status line in a client area of that height: its top edge is
// 1.5 character heights above the bottom, and it is 1.5 character heights high.
QRect statusLinePlace(const CharMetrics& metrics, int clientHeight);

// White text on the gray of button shadows, like a static text whose colours
// the main window supplies.
class StatusText : public QWidget {
public:
    StatusText(const QString& text, QWidget* parent);
    void setText(const QString& text);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

class StatusLine {
public:
    // The line will be a child of parent (the main window's client area).
    StatusLine(QWidget* parent, const CharMetrics& metrics);

    // Destroys the old line, if any, and creates a new one holding " " at the
    // bottom of a client area of that height.
    void recreate(int clientHeight);
    // Shows the hint for a hint id (PM_STATUS_HINT); an id without a hint
    // changes nothing.
    void showHint(int hintId);

    // Null until the first recreate.
    StatusText* widget() const { return line_; }
    QString text() const;

private:
    QWidget* parent_;
    CharMetrics metrics_;
    QPointer<StatusText> line_;
};

}  // namespace infero

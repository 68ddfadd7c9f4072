// A window that shows a text read-only in its edit control 101, which keeps
// the window's margins at every resize: the Explanation, Trail and List
// windows are each one of these with a template and a procedure of its own.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QSize>
#include <QString>

#include "ui/dialogtemplate.h"

namespace infero {

// The commands of the EDIT_MENU that the text windows share.
enum : int { EDIT_PRINT = 203, EDIT_CLOSE = 204, EDIT_HELP = 301 };

class TextWindow : public TemplateDialog {
public:
    // Escape closes the window, or does nothing.
    enum class Escape { Closes, Ignored };

    // reference is the window's global reference (trailWindow, ...): it is
    // cleared as soon as the window closes.
    TextWindow(const char* templateName, QWidget* owner, QPointer<QWidget>& reference, Escape escape);

    // The text, 8-bit with CR LF line breaks, replaces what is shown.
    void showText(const char* modelText);
    // The text is added at the end. A view that was at the end stays there;
    // one the user scrolled away from stays where it is.
    void appendText(const char* modelText);
    // What the window shows, as the widget holds it.
    QString text() const;

    // Prints what the window shows under title (printText with this window
    // as the owner).
    void print(const QString& title);

    // Closes the window: its reference is cleared at once; while a print of
    // it runs, the window itself stays until the print ends.
    void dismiss();

protected:
    QPlainTextEdit* edit() const { return edit_; }

    // Escape (ID_CANCEL) closes the window or does nothing; a window of
    // its own calls this for the commands it does not handle.
    bool command(int id) override;
    bool closeRequest() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget>& reference_;
    Escape escape_;
    QPlainTextEdit* edit_;
    QSize margins_;  // the window's size less the edit control's
    bool printing_ = false;
    bool closeAfterPrint_ = false;
};

}  // namespace infero

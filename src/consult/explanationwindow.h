// The shared "Why" window: the explanation of the last "Why?" button
// pressed in the Question or Decision dialog.
#pragma once

#include <QSize>

#include "ui/dialogtemplate.h"

namespace infero {

class ExplanationWindow : public TemplateDialog {
public:
    explicit ExplanationWindow(QWidget* owner);

protected:
    bool command(int id) override;
    bool message(PrivateMessage& message) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* edit_;
    QSize margins_;  // the window's size less the edit control's
};

// Opens the Explanation window (or brings the open one to the front) and
// shows text, 8-bit with CR LF line breaks, in it.
void showExplanation(QWidget* owner, const char* text);

}  // namespace infero

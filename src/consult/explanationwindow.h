// The shared "Why" window: the explanation of the last "Why?" button
// pressed in the Question or Decision dialog.
#pragma once

#include "ui/textwindow.h"

namespace infero {

class ExplanationWindow : public TextWindow {
public:
    explicit ExplanationWindow(QWidget* owner);

protected:
    bool message(PrivateMessage& message) override;
};

// Opens the Explanation window beside the asking dialog (or brings the open
// one to the front) and shows text, 8-bit with CR LF line breaks, in it.
void showExplanation(QWidget* owner, QWidget* asking, const char* text);

}  // namespace infero

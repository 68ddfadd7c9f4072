// The toolbar's nine buttons: what each shows, where it sits, the command it
// posts and the hint the status line shows for it.
#pragma once

#include <span>

namespace infero {

struct ToolbarButton {
    int id;            // control id; its faces are the bitmaps id + 1000 and id + 3000
    const char* text;  // the button's window text
    int offset;        // pixels right of one character width
    int command;       // the menu command it posts
    int hintId;        // the button id, except for the clipboard buttons: their command
    const char* hint;  // the status line's text for hintId
};

// In the order of creation (not of their places from left to right).
std::span<const ToolbarButton> toolbarButtons();

// The button with that id, or null.
const ToolbarButton* toolbarButton(int id);
// The hint text for a hint id, or null when no button has that hint id.
const char* toolbarHint(int hintId);

}  // namespace infero

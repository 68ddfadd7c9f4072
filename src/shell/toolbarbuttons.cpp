/*
 * Keeps the toolbar's buttons in one constant table and finds entries by control id or by hint id.
 * The table lasts as long as the program, so the span and pointers handed out stay valid.
 */
#include "shell/toolbarbuttons.h"

#include <array>

#include "ui/messages.h"

namespace infero {

namespace {

// Offsets are multiples of 45 from 0 to 360; with buttons 40 pixels wide, that leaves 5 pixels
// between neighbours.
constexpr std::array<ToolbarButton, 9> kButtons = {{
    {2200, "spatial", 225, CMD_BUILDER, 2200, "Show expert knowledge base builder..."},
    {2206, "retrieve", 0, CMD_LOAD, 2206, "Retrieve expert knowledge base from disk..."},
    {2207, "save", 45, CMD_SAVE, 2207, "Save expert knowledge base to disk..."},
    {2210, "global", 270, CMD_LIST, 2210, "Display complete expert system..."},
    {2208, "global_mod", 315, CMD_QUERY, 2208, "Query the expert system..."},
    {2211, "frame", 360, CMD_TRAIL, 2211, "Show the trail..."},
    {2212, "frame_mod", 90, CMD_CUT, CMD_CUT, "Cut text and copy to clipboard..."},
    {2213, "frame_mod", 135, CMD_COPY, CMD_COPY, "Copy text to clipboard..."},
    {2214, "frame_mod", 180, CMD_PASTE, CMD_PASTE, "Paste text from clipboard..."},
}};

}  // namespace

std::span<const ToolbarButton> toolbarButtons() {
    return kButtons;
}

const ToolbarButton* toolbarButton(int id) {
    for (const ToolbarButton& button : kButtons) {
        if (button.id == id) return &button;
    }
    return nullptr;
}

const char* toolbarHint(int hintId) {
    // Compared by hintId, not id, because the clipboard buttons carry their command there.
    for (const ToolbarButton& button : kButtons) {
        if (button.hintId == hintId) return button.hint;
    }
    return nullptr;
}

}  // namespace infero

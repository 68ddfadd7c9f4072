// The measures of the fixed-pitch system font, which the toolbar and the
// status line are laid out with. The main window takes them once, when it is
// created.
#pragma once

namespace infero {

struct CharMetrics {
    int charWidth = 0;   // average character width, in pixels
    int charHeight = 0;  // character height plus external leading, in pixels
};

CharMetrics measureSystemFont();

}  // namespace infero

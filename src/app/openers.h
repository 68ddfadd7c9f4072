// The one place that knows every room of the desktop program: start-up
// registers here how each window the rooms meet through is opened.
#pragma once

namespace infero {

// Registers the consultation's exchanges and the openers of the Builder,
// List and Trail windows. Start-up calls it before the main window opens.
void registerWindowOpeners();

}  // namespace infero

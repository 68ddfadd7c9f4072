// Where the program's windows appear: centred where the user looks, beside
// the window that asked for them, and never over the main window's menu bar
// and toolbar, which the user needs next.
#pragma once

#include <QRect>
#include <QWidget>
#include <functional>

namespace infero {

// The screen area that placed windows keep clear of: the main window
// registers its menu bar and toolbar at start-up. None while unregistered.
void registerKeptClearArea(std::function<QRect()> area);
QRect keptClearArea();

// Centres window on the whole screen that owner (or, without one, the
// primary screen) is on: left = (screen width - width) / 2, and the same for top.
void centreOnScreen(QWidget* window, const QWidget* owner);

// Centres window over over's frame, kept on that screen and below the kept
// clear area.
void centreOver(QWidget* window, const QWidget* over);

// True when the two windows' frames overlap on the screen.
bool framesOverlap(const QWidget* a, const QWidget* b);

// Places window beside anchor, on the screen and below the kept clear area:
// to its right where it fits whole, else to its left, below it or above it;
// where it fits nowhere whole, on the side with the most room, made smaller
// to fit there when it is a window the user may size. Beside it, its top is
// level with anchor's; above or below, its left edge.
void placeBeside(QWidget* window, const QWidget* anchor);

}  // namespace infero

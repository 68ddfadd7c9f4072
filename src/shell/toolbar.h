// The strip of nine picture buttons along the top of the main window. The
// buttons do nothing themselves: each posts its menu command to the main
// window, and the pointer on a button posts its hint (PM_STATUS_HINT).
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/systemfont.h"

namespace infero {

constexpr int kToolbarButtonWidth = 40;
constexpr int kToolbarButtonHeight = 30;
// Wider than any screen, so that the strip always spans the window.
constexpr int kChromeWidth = 6000;

// The strip's height: 2.5 character heights.
int toolbarHeight(const CharMetrics& metrics);

class Toolbar : public QWidget {
public:
    // A child of the main window's client area, at its top-left corner, with
    // its buttons laid out by the measures of the fixed system font. Commands
    // and hints go to the window the strip is in.
    Toolbar(QWidget* parent, const CharMetrics& metrics);

    // The window under the pointer has changed (a button or the strip itself).
    // The same window twice in a row gives one hint only; the bare strip none.
    void pointerOver(QWidget* underPointer);

    // The button of that id, or null.
    QWidget* button(int id) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::vector<QWidget*> buttons_;
    QPointer<QWidget> lastHintWindow_;
};

}  // namespace infero

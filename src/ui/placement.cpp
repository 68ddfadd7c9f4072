#include "ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <array>
#include <utility>

namespace infero {

namespace {

constexpr int kGap = 8;

std::function<QRect()> keptClear;

QScreen* screenOf(const QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The frame around a window's contents: the window manager's decorations,
// known once a window has been shown. A window about to be shown is taken to
// get the same frame as the one it is placed by.
QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The size a window takes on the screen, its frame included.
QSize frameSize(const QWidget* window, const QWidget* placedBy) {
    return window->size().grownBy(frameMargins(window->isVisible() ? window : placedBy));
}

// A top that keeps a frame of that height on the screen.
int topOnScreen(int top, int height, const QRect& screen) {
    return std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() + 1 - height));
}

// The lowest top a window may have: below the kept clear area when it would
// lie across it.
int topBelowKeptClear(int top, int left, int width) {
    const QRect area = keptClearArea();
    if (area.isNull()) return top;
    const bool across = left < area.right() && left + width > area.left() && top <= area.bottom();
    return across ? area.bottom() + 1 + kGap : top;
}

}  // namespace

void registerKeptClearArea(std::function<QRect()> area) {
    keptClear = std::move(area);
}

QRect keptClearArea() {
    return keptClear ? keptClear() : QRect();
}

void centreOnScreen(QWidget* window, const QWidget* owner) {
    const QSize display = screenOf(owner)->geometry().size();
    window->move((display.width() - window->width()) / 2, (display.height() - window->height()) / 2);
}

void centreOver(QWidget* window, const QWidget* over) {
    // move() places a window's frame, so the frames are centred on each other.
    const QRect screen = screenOf(over)->availableGeometry();
    const QSize frame = frameSize(window, over);
    const QRect target = over->frameGeometry();
    int left = target.left() + (target.width() - frame.width()) / 2;
    left = std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width()));
    const int top =
        topBelowKeptClear(target.top() + (target.height() - frame.height()) / 2, left, frame.width());
    window->move(left, topOnScreen(top, frame.height(), screen));
}

bool framesOverlap(const QWidget* a, const QWidget* b) {
    return a->frameGeometry().intersects(b->frameGeometry());
}

void placeBeside(QWidget* window, const QWidget* anchor) {
    const QRect beside = anchor->frameGeometry();
    const QMargins margins = frameMargins(window->isVisible() ? window : anchor);
    QRect usable = screenOf(anchor)->availableGeometry();
    const QRect area = keptClearArea();
    if (!area.isNull() && area.intersects(usable))
        usable.setTop(std::max(usable.top(), area.bottom() + 1 + kGap));

    // The free room on each side of the anchor, in the order they are tried.
    enum class Side { Right, Left, Below, Above };
    const std::array<std::pair<Side, QRect>, 4> rooms = {{
        {Side::Right, QRect(QPoint(beside.right() + 1 + kGap, usable.top()), usable.bottomRight())},
        {Side::Left, QRect(usable.topLeft(), QPoint(beside.left() - 1 - kGap, usable.bottom()))},
        {Side::Below, QRect(QPoint(usable.left(), beside.bottom() + 1 + kGap), usable.bottomRight())},
        {Side::Above, QRect(usable.topLeft(), QPoint(usable.right(), beside.top() - 1 - kGap))},
    }};
    QSize frame = frameSize(window, anchor);
    const auto fits = [&frame](const QRect& room) {
        return room.width() >= frame.width() && room.height() >= frame.height();
    };
    auto chosen =
        std::find_if(rooms.begin(), rooms.end(), [&](const auto& room) { return fits(room.second); });
    if (chosen == rooms.end()) {
        // Nowhere whole: the side with the most room, the window (when the
        // user may size it anyway) made to fit there; else it overlaps.
        const auto shown = [&frame](const QRect& room) {
            return std::max(0, std::min(room.width(), frame.width())) *
                   std::max(0, std::min(room.height(), frame.height()));
        };
        chosen = std::max_element(rooms.begin(), rooms.end(), [&](const auto& a, const auto& b) {
            return shown(a.second) < shown(b.second);
        });
        if (window->minimumSize() != window->maximumSize() && shown(chosen->second) > 0) {
            const QSize fitted = frame.boundedTo(chosen->second.size());
            window->resize(fitted.shrunkBy(margins).expandedTo(window->minimumSize()));
            frame = frameSize(window, anchor);
        }
    }
    const QRect room = chosen->second;
    const auto within = [](int value, int low, int high) {
        return std::clamp(value, low, std::max(low, high));
    };
    QPoint place;
    switch (chosen->first) {
        case Side::Right:
        case Side::Left:
            place.setX(chosen->first == Side::Right ? room.left() : room.right() + 1 - frame.width());
            place.setY(within(beside.top(), usable.top(), usable.bottom() + 1 - frame.height()));
            break;
        case Side::Below:
        case Side::Above:
            place.setX(within(beside.left(), usable.left(), usable.right() + 1 - frame.width()));
            place.setY(chosen->first == Side::Below ? room.top() : room.bottom() + 1 - frame.height());
            break;
    }
    window->move(place);
}

}  // namespace infero

#include "ui/textfit.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>
#include <algorithm>

#include "ui/controls.h"

namespace infero {

namespace {

// The text's width on one line in whole pixels, never less than the line
// that Qt lays out, which would wrap or cut a text a fraction too wide.
int lineWidth(const QWidget* control, const QString& text, int flags) {
    return qCeil(QFontMetricsF(control->font()).size(flags, text).width());
}

// The pixels the text lacks on its line; 0 or less when it fits.
int shortfall(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        // A static text with room for several lines wraps by design.
        const bool oneLine = label->contentsRect().height() < 2 * label->fontMetrics().lineSpacing();
        if (label->text().isEmpty() || !oneLine) return 0;
        return lineWidth(label, label->text(), 0) - label->contentsRect().width();
    }
    QStyle::SubElement contents;
    if (qobject_cast<const QRadioButton*>(control)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(control)) {
        contents = QStyle::SE_CheckBoxContents;
    } else {
        return 0;
    }
    auto* button = static_cast<const QAbstractButton*>(control);
    if (button->text().isEmpty()) return 0;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return lineWidth(button, button->text(), Qt::TextShowMnemonic) - room.width();
}

Qt::Alignment horizontalAlignment(const QWidget* control) {
    auto* label = qobject_cast<const QLabel*>(control);
    return label ? label->alignment() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
}

// The span [left, right] the control may take on its row: up to the nearest
// control beside it on each side, within the dialog. A control the template
// already lays over this one does not bound it.
std::pair<int, int> freeSpan(const QWidget* control) {
    const QWidget* dialog = control->parentWidget();
    const QRect place = control->geometry();
    int left = 0;
    int right = dialog->width() - 1;
    for (const QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == control || other->isWindow() || isDecoration(other)) continue;
        const QRect there = other->geometry();
        if (there.intersects(place) || there.bottom() < place.top() || there.top() > place.bottom()) continue;
        if (there.left() > place.right()) right = std::min(right, there.left() - 1);
        if (there.right() < place.left()) left = std::max(left, there.right() + 1);
    }
    return {left, right};
}

}  // namespace

void fitControlText(QWidget* control) {
    const int missing = shortfall(control);
    if (missing <= 0 || !control->parentWidget()) return;
    const QRect place = control->geometry();
    const auto [left, right] = freeSpan(control);
    const int roomLeft = std::max(0, place.left() - left);
    const int roomRight = std::max(0, right - place.right());
    int growLeft = 0;
    int growRight = 0;
    const Qt::Alignment alignment = horizontalAlignment(control);
    if (alignment & Qt::AlignHCenter) {
        // Evenly to both sides where there is room, the rest to the other side.
        growLeft = std::min(roomLeft, (missing + 1) / 2);
        growRight = std::min(roomRight, missing - growLeft);
        growLeft = std::min(roomLeft, missing - growRight);
    } else if (alignment & Qt::AlignRight) {
        growLeft = std::min(roomLeft, missing);
        growRight = std::min(roomRight, missing - growLeft);
    } else {
        // A text beside a field it names gives way to the field, leftwards.
        growRight = std::min(roomRight, missing);
        growLeft = std::min(roomLeft, missing - growRight);
    }
    control->setGeometry(place.adjusted(-growLeft, 0, growRight, 0));
}

}  // namespace infero

// Every text a dialog template puts on a control fits that control as the
// dialog is built: no text is cut at an edge, and a one-line text stays on
// one line.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>
#include <algorithm>
#include <cstdlib>

#include "ui/controls.h"
#include "ui/dialogtemplate.h"

namespace infero {
namespace {

// The room a control gives its text, and what the text needs of it.
struct TextFit {
    QSize needed;
    QSize room;
};

// A text's width on one line, to the pixel above, as Qt lays it out with
// fractional advances; its height as Qt gives a line.
QSize oneLine(const QWidget* control, const QString& text) {
    return {qCeil(QFontMetricsF(control->font()).horizontalAdvance(text)), control->fontMetrics().height()};
}

// A static text wraps at its width: a text for one line must fit its width
// on one line, a longer one its lines the room's height.
TextFit staticFit(const QLabel* label) {
    const QRect room = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    if (room.height() < 2 * metrics.lineSpacing()) return {oneLine(label, label->text()), room.size()};
    const int flags = int(label->alignment()) | Qt::TextWordWrap;
    const QSize laidOut = metrics.boundingRect(room, flags, label->text()).size();
    return {laidOut - QSize(0, std::max(0, metrics.leading())), room.size()};
}

// A check box's or radio button's text, beside its indicator.
TextFit indicatorFit(const QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return {oneLine(button, button->text()), room.size()};
}

// A push button's face, its picture and text together, kept off the
// button's edges by the style's margin.
TextFit pushButtonFit(const QPushButton* button) {
    const QStyle* style = button->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const QFontMetrics metrics = button->fontMetrics();
    int width = metrics.horizontalAdvance(button->text());
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    return {QSize(width, metrics.height()), button->size() - QSize(2 * (frame + margin), 2 * frame)};
}

bool fits(const TextFit& fit) {
    return fit.needed.width() <= fit.room.width() && fit.needed.height() <= fit.room.height();
}

bool textFit(const QWidget* control, TextFit& fit, QString& text) {
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        fit = staticFit(label);
        text = label->text();
    } else if (auto* radio = qobject_cast<const QRadioButton*>(control)) {
        fit = indicatorFit(radio, QStyle::SE_RadioButtonContents);
        text = radio->text();
    } else if (auto* check = qobject_cast<const QCheckBox*>(control)) {
        fit = indicatorFit(check, QStyle::SE_CheckBoxContents);
        text = check->text();
    } else if (auto* push = qobject_cast<const QPushButton*>(control)) {
        fit = pushButtonFit(push);
        text = push->text();
    } else {
        return false;
    }
    return !text.isEmpty();
}

TEST(TemplateTexts, EveryTextFitsItsControl) {
    QDirIterator templates(":/dialogs");
    while (templates.hasNext()) {
        QFile file(templates.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        DialogTemplate parsed;
        ASSERT_TRUE(parseDialogTemplate(file.readAll(), parsed, nullptr)) << qPrintable(file.fileName());
        QDialog dialog;
        populateDialog(&dialog, parsed);
        for (const QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            TextFit fit;
            QString text;
            if (!textFit(control, fit, text)) continue;
            EXPECT_TRUE(fits(fit)) << qPrintable(parsed.name) << " \"" << qPrintable(text) << "\" needs "
                                   << fit.needed.width() << "x" << fit.needed.height() << " pixels, has "
                                   << fit.room.width() << "x" << fit.room.height();
        }
    }
}

// Where the template leaves a text too little room, the text takes what it
// needs beside it, but never a neighbour's place.
TEST(TemplateTexts, ATextTooWideForItsPlaceWidensUpToItsNeighbours) {
    DialogTemplate parsed;
    ASSERT_TRUE(parseDialogTemplate(R"(dialog NARROW
place 0 0 200 60
control panel -1 "" 0 0 200 60
control static 10 "Widened to its whole text" 10 4 20 8
control static 11 "Stopped short by the field beside it" 10 16 20 8
control edit 12 "" 40 14 50 12
control static 13 "Centred where it was placed" 90 32 20 8 center
)",
                                    parsed, nullptr));
    QDialog dialog;
    populateDialog(&dialog, parsed);
    auto* free = static_cast<QLabel*>(controlById(&dialog, 10));
    auto* stopped = static_cast<QLabel*>(controlById(&dialog, 11));
    auto* centred = static_cast<QLabel*>(controlById(&dialog, 13));
    const QRect field = controlById(&dialog, 12)->geometry();
    const auto placed = [&](int x, int y) { return dialogUnitsToPixels(dialog.font(), x, y, 20, 8); };

    EXPECT_TRUE(fits(staticFit(free)));
    EXPECT_EQ(free->x(), placed(10, 4).x());
    EXPECT_FALSE(fits(staticFit(stopped)));
    EXPECT_EQ(stopped->geometry().right() + 1, field.left());
    EXPECT_EQ(stopped->x(), 0);
    EXPECT_TRUE(fits(staticFit(centred)));
    EXPECT_LE(std::abs(centred->geometry().center().x() - placed(90, 32).center().x()), 1);

    // A longer text set later widens again.
    setControlText(&dialog, 10, "Widened to its whole text, and then to a longer one");
    EXPECT_TRUE(fits(staticFit(free)));
}

}  // namespace
}  // namespace infero

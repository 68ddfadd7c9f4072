/*
 * Draws the one-line hint strip and makes it readable to assistive technology. StatusLine builds a
 * StatusText as a child of its parent in recreate; showHint looks the id up in the toolbar's table
 * and hands the text to setText, which repaints the line and announces its new name. Until
 * recreate has run there is no line, and hints are dropped.
 */
#include "shell/statusline.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "shell/toolbar.h"
#include "shell/toolbarbuttons.h"

namespace infero {

namespace {

const QColor kGrayBrush(128, 128, 128);

// The line draws its own text, so assistive technology is told what it says:
// a status bar whose name is the hint shown.
class StatusTextAccessible : public QAccessibleWidget {
public:
    explicit StatusTextAccessible(StatusText* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const StatusText*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// Qt offers this factory objects of other classes too; null tells it that this one is not handled
// here.
QAccessibleInterface* statusTextAccessible(const QString&, QObject* object) {
    if (auto* line = dynamic_cast<StatusText*>(object)) return new StatusTextAccessible(line);
    return nullptr;
}

}  // namespace

// Both values are cut to whole pixels: a character height of 16 in a client height of 600 gives
// top 576 and height 24.
QRect statusLinePlace(const CharMetrics& metrics, int clientHeight) {
    const double lineHeight = metrics.charHeight * 1.5;
    return QRect(0, static_cast<int>(clientHeight - lineHeight), kChromeWidth, static_cast<int>(lineHeight));
}

StatusText::StatusText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    // The initializer of the static runs once, so the factory is installed with the first line
    // built and not again at each recreate.
    static const bool accessible = (QAccessible::installFactory(statusTextAccessible), true);
    Q_UNUSED(accessible);
}

void StatusText::setText(const QString& text) {
    text_ = text;
    update();
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void StatusText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kGrayBrush);
    // The text sits on the colour of button shadows, the rest of the line on the gray brush.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(palette().color(QPalette::Dark));
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

StatusLine::StatusLine(QWidget* parent, const CharMetrics& metrics) : parent_(parent), metrics_(metrics) {}

void StatusLine::recreate(int clientHeight) {
    // Deleting null is harmless, so the first call needs no check.
    delete line_;
    line_ = new StatusText(" ", parent_);
    line_->setGeometry(statusLinePlace(metrics_, clientHeight));
    line_->show();
}

void StatusLine::showHint(int hintId) {
    const char* hint = toolbarHint(hintId);
    if (hint == nullptr || line_ == nullptr) return;
    line_->setText(hint);
}

QString StatusLine::text() const {
    return line_ ? line_->text() : QString();
}

}  // namespace infero

#include "shell/toolbar.h"

#include <QEvent>
#include <algorithm>

#include "shell/toolbarbuttons.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace infero {

namespace {

// "&Load..." -> "Load": the menu item a button stands for names it.
QString commandName(int command) {
    for (const MenuPopup& popup : menuTemplate("MENU").popups) {
        for (const MenuItem& item : popup.items) {
            if (item.id != command) continue;
            QString name = item.text;
            name.remove('&');
            if (name.endsWith("...")) name.chop(3);
            return name;
        }
    }
    return {};
}

// A picture says nothing to a screen reader, and its window text is the
// picture's name: the button is called after its command and described by
// its hint, which also shows beside the pointer.
void describe(QWidget* button, const ToolbarButton& entry) {
    const QString hint = QString::fromLatin1(toolbarHint(entry.hintId));
    button->setAccessibleName(commandName(entry.command));
    button->setAccessibleDescription(hint);
    button->setToolTip(hint);
}

}  // namespace

int toolbarHeight(const CharMetrics& metrics) {
    return static_cast<int>(metrics.charHeight * 2.5);
}

Toolbar::Toolbar(QWidget* parent, const CharMetrics& metrics) : QWidget(parent) {
    const int height = toolbarHeight(metrics);
    setGeometry(0, 0, kChromeWidth, height);
    setAutoFillBackground(true);
    // Moves over the bare strip count as the pointer leaving the buttons.
    setMouseTracking(true);
    const int y = (height - kToolbarButtonHeight) / 2;
    for (const ToolbarButton& entry : toolbarButtons()) {
        QWidget* button = createBitmapButton(entry.id, entry.text, this);
        describe(button, entry);
        button->setGeometry(metrics.charWidth + entry.offset, y, kToolbarButtonWidth, kToolbarButtonHeight);
        button->installEventFilter(this);
        buttons_.push_back(button);
    }
    show();
}

void Toolbar::pointerOver(QWidget* underPointer) {
    if (underPointer == lastHintWindow_) return;
    lastHintWindow_ = underPointer;
    if (std::find(buttons_.begin(), buttons_.end(), underPointer) == buttons_.end()) return;
    postMessage(window(), PM_STATUS_HINT, toolbarButton(controlId(underPointer))->hintId, 0);
}

QWidget* Toolbar::button(int id) const {
    for (QWidget* button : buttons_) {
        if (controlId(button) == id) return button;
    }
    return nullptr;
}

bool Toolbar::event(QEvent* event) {
    if (CommandEvent* command = asCommand(event)) {
        if (const ToolbarButton* entry = toolbarButton(command->id)) postCommand(window(), entry->command);
        return true;
    }
    return QWidget::event(event);
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) pointerOver(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

void Toolbar::mouseMoveEvent(QMouseEvent*) {
    pointerOver(this);
}

}  // namespace infero

/*
 * Builds the widgets of a dialog from control templates and gives access to them by id.
 * createControl lets createWidget choose the widget, then sets its id, place and state. Clicks,
 * toggles and edits travel to the widget's parent as commands or notifications. The ids, text
 * limits and radio groups are kept as dynamic properties on the widgets themselves, so they last
 * as long as these do. A custom control class has to be registered before a template that names it
 * is created.
 */
#include "ui/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>

#include "ui/messages.h"
#include "ui/textfit.h"

namespace infero {

namespace {

constexpr const char* kIdProperty = "inferoControlId";
constexpr const char* kGroupProperty = "inferoRadioGroup";
constexpr const char* kLimitProperty = "inferoTextLimit";
constexpr const char* kLimiterProperty = "inferoTextLimiter";
constexpr const char* kDecorationProperty = "inferoDecoration";

// The map is made on the first call, so a class can be registered even while static objects are
// still being set up.
std::map<QString, ControlFactory>& controlClasses() {
    static std::map<QString, ControlFactory> classes;
    return classes;
}

// A push button drawn from two pictures, the pressed one while it is held down.
class BitmapButton : public QAbstractButton {
public:
    BitmapButton(QPixmap normal, QPixmap pressed, QWidget* parent)
        : QAbstractButton(parent), normal_(std::move(normal)), pressed_(std::move(pressed)) {
        // The button can be reached with the Tab key, but a click does not take the focus away
        // from the control that has it.
        setFocusPolicy(Qt::TabFocus);
    }

    QSize sizeHint() const override { return normal_.size(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Without a pressed picture the normal one stays while the button is held down. Either is
        // stretched to the size of the button.
        const QPixmap& face = isDown() && !pressed_.isNull() ? pressed_ : normal_;
        if (isEnabled()) {
            painter.drawPixmap(rect(), face);
            return;
        }
        QPixmap disabled = style()->generatedIconPixmap(QIcon::Disabled, face, nullptr);
        painter.drawPixmap(rect(), disabled);
    }

private:
    QPixmap normal_;
    QPixmap pressed_;
};

// The parent is looked up at the time of the click, so a button that was moved to another parent
// reports to the new one. With the button as context, the connection ends when the button is
// destroyed.
void sendClicksAsCommands(QAbstractButton* button, int id) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, id] { sendCommand(button->parentWidget(), id); });
}

// A check box or radio button tells its dialog of every change the user makes,
// however it is made: a click, a key, or an accessibility action (which
// toggles without clicking). A radio button tells only of being chosen.
void sendTogglesAsCommands(QAbstractButton* button, int id) {
    // Choosing a radio button toggles two of them, the new one on and the old one off. Only the
    // new one sends a command, while a check box sends one for both directions.
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    QObject::connect(button, &QAbstractButton::toggled, button, [button, id, radio](bool checked) {
        if (checked || !radio) sendCommand(button->parentWidget(), id);
    });
}

QWidget* createStandardButton(int id, QWidget* parent) {
    struct Face {
        const char* text;
        QStyle::StandardPixmap icon;
    };
    static const std::map<int, Face> faces = {{ID_OK, {"OK", QStyle::SP_DialogOkButton}},
                                              {ID_CANCEL, {"Cancel", QStyle::SP_DialogCancelButton}},
                                              {ID_ABORT, {"Abort", QStyle::SP_BrowserStop}},
                                              {ID_HELP, {"Help", QStyle::SP_DialogHelpButton}}};
    // at throws for an id without a face, so callers test isStandardButton first. An id added to
    // that test needs an entry in this map as well.
    const Face& face = faces.at(id);
    auto* button = new QPushButton(parent->style()->standardIcon(face.icon), face.text, parent);
    // In a dialog a push button is auto-default from the start and would take over the Enter key
    // when focused. Turned off, it leaves the choice to the STYLE_DEFAULT flag.
    button->setAutoDefault(false);
    return button;
}

bool isStandardButton(int id) {
    return id == ID_OK || id == ID_CANCEL || id == ID_ABORT || id == ID_HELP;
}

// Radio buttons after a "group" flag form a group of their own; the others of
// a dialog share its first group, as the program's dialogs expect.
void joinRadioGroup(QRadioButton* radio, QWidget* parent, bool startsGroup) {
    auto* group = parent->property(kGroupProperty).value<QButtonGroup*>();
    if (!group || startsGroup) {
        group = new QButtonGroup(parent);
        parent->setProperty(kGroupProperty, QVariant::fromValue(group));
    }
    // The group keeps its buttons exclusive; the buttons stay auto-exclusive
    // too, which is what makes them radio buttons to assistive technology.
    group->addButton(radio);
}

// Keeps a multi-line edit within its limit: what an insertion brings beyond
// it is taken out again, so the text typed or pasted last is the one cut.
// The limit is kept on the edit, so that a new one replaces the old.
class PlainTextLimit : public QObject {
public:
    // The limiter is a child of the edit and is destroyed with it. It listens to the document the
    // edit has now, so the edit must keep that document.
    explicit PlainTextLimit(QPlainTextEdit* edit) : QObject(edit), edit_(edit) {
        connect(edit->document(), &QTextDocument::contentsChange, this, &PlainTextLimit::cut);
    }

    // With a limit of 10 and 8 characters, pasting 5 at position 3 makes 13, an excess of 3. The
    // insertion ends at 8, so 5 to 8 is removed and the first two pasted characters stay.
    void cut(int position, int, int added) {
        QTextDocument* document = edit_->document();
        // characterCount includes the closing paragraph mark, which is not part of the text, hence
        // the 1 taken off.
        int excess = document->characterCount() - 1 - edit_->property(kLimitProperty).toInt();
        if (excess <= 0 || cutting_) return;
        cutting_ = true;
        int last = document->characterCount() - 1;
        int end = std::min(position + added, last);
        // When the insertion is shorter than the excess, as after a lowered limit, the cut is made
        // at the end of the text instead.
        if (end - position < excess) end = last;
        QTextCursor cursor(document);
        cursor.setPosition(std::max(0, end - excess));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Removing text makes the document report a change, which calls cut again; cutting_ makes
        // that inner call return at once.
        cursor.removeSelectedText();
        cutting_ = false;
    }

private:
    QPlainTextEdit* edit_;
    bool cutting_ = false;
};

QWidget* createEdit(const ControlTemplate& control, QWidget* parent) {
    bool readOnly = control.style & STYLE_READONLY;
    if (!(control.style & STYLE_MULTILINE)) {
        auto* edit = new QLineEdit(control.text, parent);
        edit->setReadOnly(readOnly);
        // The layer's own sets notify in setControlText; textEdited is the user's alone.
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [edit] { sendNotification(edit, Notification::Changed); });
        return edit;
    }
    auto* edit = new QPlainTextEdit(control.text, parent);
    edit->setReadOnly(readOnly);
    edit->setVerticalScrollBarPolicy((control.style & STYLE_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    // This signal also comes when the program sets the text, so setControlText blocks it and
    // notifies by itself. Connecting after construction keeps the template's own text from being
    // reported.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                     [edit] { sendNotification(edit, Notification::Changed); });
    return edit;
}

QWidget* createList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [list] { sendNotification(list, Notification::DoubleClicked); });
    return list;
}

QFrame* createDecoration(ControlKind kind, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(kind == ControlKind::Line ? (QFrame::HLine | QFrame::Sunken)
                                                   : (QFrame::StyledPanel | QFrame::Sunken));
    // Decorations lie under the controls they frame and never take a click.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setProperty(kDecorationProperty, true);
    return frame;
}

Qt::Alignment textAlignment(unsigned style) {
    if (style & STYLE_CENTER) return Qt::AlignHCenter | Qt::AlignTop;
    if (style & STYLE_RIGHT) return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

QWidget* createCustom(const ControlTemplate& control, QWidget* parent) {
    auto found = controlClasses().find(control.className);
    if (found != controlClasses().end()) return found->second(parent);
    // An unknown class leaves an empty widget in its place, which still gets its id and geometry,
    // so the rest of the dialog can be built.
    qWarning("No control class %s is registered.", qPrintable(control.className));
    return new QWidget(parent);
}

QWidget* createWidget(const ControlTemplate& control, QWidget* parent) {
    switch (control.kind) {
        case ControlKind::Button: {
            QWidget* button = isStandardButton(control.id)
                                  ? createStandardButton(control.id, parent)
                                  : createBitmapButton(control.id, control.text, parent);
            // A button drawn from pictures is no QPushButton, so the default flag has no effect on
            // it.
            if (auto* push = qobject_cast<QPushButton*>(button); push && (control.style & STYLE_DEFAULT))
                push->setDefault(true);
            // createBitmapButton has already connected its button. Connecting it here too would
            // send every click twice.
            if (isStandardButton(control.id))
                sendClicksAsCommands(static_cast<QAbstractButton*>(button), control.id);
            return button;
        }
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(control.text, parent);
            joinRadioGroup(radio, parent, control.style & STYLE_GROUP);
            sendTogglesAsCommands(radio, control.id);
            return radio;
        }
        case ControlKind::Check: {
            auto* check = new QCheckBox(control.text, parent);
            sendTogglesAsCommands(check, control.id);
            return check;
        }
        case ControlKind::Panel:
        case ControlKind::Line:
            return createDecoration(control.kind, parent);
        case ControlKind::Static: {
            auto* label = new QLabel(control.text, parent);
            label->setAlignment(textAlignment(control.style));
            label->setWordWrap(true);
            return label;
        }
        case ControlKind::Edit:
            return createEdit(control, parent);
        case ControlKind::List:
            return createList(parent);
        case ControlKind::Custom:
            return createCustom(control, parent);
    }
    return new QWidget(parent);
}

}  // namespace

// The width the button needs to show its text and picture uncut. A text of 40 pixels, a 16 pixel
// icon, a margin of 6 and a frame of 2 give 40 + 20 + 16 = 76.
int faceWidth(const QPushButton* button) {
    const QStyle* style = button->style();
    const int edges = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                           style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return button->fontMetrics().horizontalAdvance(button->text()) + picture + edges;
}

QWidget* createControl(const ControlTemplate& control, QWidget* parent) {
    QWidget* widget = createWidget(control, parent);
    setControlId(widget, control.id);
    // Dialog units are scaled by the parent's font, so the dialog must have its final font before
    // its controls are created.
    widget->setGeometry(dialogUnitsToPixels(parent->font(), control.x, control.y, control.w, control.h));
    // A panel created after the controls it frames would otherwise lie on top of them.
    if (control.kind == ControlKind::Panel || control.kind == ControlKind::Line) widget->lower();
    if (control.style & STYLE_DISABLED) widget->setEnabled(false);
    // An explicit hide lasts when the dialog is shown. The other controls appear together with
    // their parent; one added to a parent that is already visible needs a show of its own.
    if (control.style & STYLE_HIDDEN) widget->hide();
    return widget;
}

// Where one standard face has no room for its picture beside its text, the
// dialog's standard faces all show their text alone, clear of the edges and
// alike, rather than squeezed or mixed.
void fitStandardFaces(QWidget* dialog) {
    // The faces must have their final widths by now. Only direct children that still have a
    // picture are collected, so a second call after the pictures are gone changes nothing, and
    // widening the buttons later does not bring them back.
    std::vector<QPushButton*> faces;
    for (QPushButton* button : dialog->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (isStandardButton(controlId(button)) && !button->icon().isNull()) faces.push_back(button);
    }
    const bool crowded = std::any_of(faces.begin(), faces.end(),
                                     [](const QPushButton* face) { return faceWidth(face) > face->width(); });
    if (!crowded) return;
    for (QPushButton* face : faces) face->setIcon(QIcon());
}

QPixmap controlBitmap(int number) {
    QString path = QString(":/bitmaps/%1.bmp").arg(number);
    // A null pixmap tells the caller that there is no picture: createBitmapButton then makes a
    // text button, and BitmapButton shows its normal face when pressed.
    if (!QFile::exists(path)) return QPixmap();
    return QPixmap(path);
}

QWidget* createBitmapButton(int id, const QString& text, QWidget* parent) {
    QPixmap normal = controlBitmap(id + kNormalFaceOffset);
    QAbstractButton* button = nullptr;
    if (normal.isNull()) {
        auto* push = new QPushButton(text, parent);
        push->setAutoDefault(false);
        button = push;
    } else {
        button = new BitmapButton(normal, controlBitmap(id + kPressedFaceOffset), parent);
        // The text is not painted, but controlText returns it and assistive technology can read
        // it.
        button->setText(text);
    }
    setControlId(button, id);
    sendClicksAsCommands(button, id);
    return button;
}

bool isDecoration(const QWidget* widget) {
    return widget->property(kDecorationProperty).toBool();
}

// Gives -1 for a null widget and for one that was never given an id.
int controlId(const QWidget* widget) {
    QVariant id = widget ? widget->property(kIdProperty) : QVariant();
    return id.isValid() ? id.toInt() : -1;
}

void setControlId(QWidget* widget, int id) {
    widget->setProperty(kIdProperty, id);
}

void registerControlClass(const QString& className, ControlFactory factory) {
    // Registering a name again replaces its factory for controls created from then on.
    controlClasses()[className] = std::move(factory);
}

bool controlClassRegistered(const QString& className) {
    return controlClasses().count(className) > 0;
}

bool isChecked(QWidget* dialog, int id) {
    // The cast turns a missing control into null just like one that is no button, so both count as
    // not checked.
    auto* button = qobject_cast<QAbstractButton*>(controlById(dialog, id));
    return button && button->isCheckable() && button->isChecked();
}

void setChecked(QWidget* dialog, int id, bool checked) {
    auto* button = qobject_cast<QAbstractButton*>(controlById(dialog, id));
    if (!button || !button->isCheckable()) return;
    // The program setting a state is not the user changing it: no command.
    const QSignalBlocker quiet(button);
    // Checking a radio button unchecks the old one, whose signals are not blocked, but
    // sendTogglesAsCommands ignores a radio button going off. The chosen button of a group cannot
    // be unchecked this way; another has to be chosen.
    button->setChecked(checked);
}

void setControlText(QWidget* dialog, int id, const QString& text) {
    QWidget* control = controlById(dialog, id);
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
    // The fitting comes after a label or button has its new text, since it is that text which has
    // to fit.
    if (control) fitControlText(control);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
        // setText does not emit textEdited, so the notification is sent by hand.
        sendNotification(line, Notification::Changed);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        {
            // The set notifies once, in the same way for both kinds of edit.
            QSignalBlocker quiet(edit);
            // Only the edit's own signals are blocked. Its document still reports to
            // PlainTextLimit, so a text that is too long is cut before the parent hears of the
            // change.
            edit->setPlainText(text);
        }
        sendNotification(edit, Notification::Changed);
    }
}

QString controlText(QWidget* dialog, int id) {
    QWidget* control = controlById(dialog, id);
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) return edit->toPlainText();
    return QString();
}

void setTextLimit(QWidget* dialog, int id, int maxChars) {
    QWidget* control = controlById(dialog, id);
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->setMaxLength(maxChars);
    auto* edit = qobject_cast<QPlainTextEdit*>(control);
    if (!edit) return;
    // The property holds a plain QObject pointer, and the cast relies on this function being the
    // one that sets it. Reusing the limiter avoids a second connection to the document.
    auto* limit = static_cast<PlainTextLimit*>(edit->property(kLimiterProperty).value<QObject*>());
    if (!limit) {
        limit = new PlainTextLimit(edit);
        edit->setProperty(kLimiterProperty, QVariant::fromValue<QObject*>(limit));
    }
    // The limit has to be stored before cut runs, because a property that is not set reads as 0
    // and the whole text would go.
    edit->setProperty(kLimitProperty, maxChars);
    // Applies the limit to the text already there. With 8 characters and a limit of 5, the empty
    // insertion is shorter than the excess of 3, so the last three are removed.
    limit->cut(0, 0, 0);
}

void sendNotification(QWidget* control, Notification notification) {
    if (!control || !control->parentWidget()) return;
    CommandEvent command(controlId(control), notification);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the parent has handled it when this returns.
    QCoreApplication::sendEvent(control->parentWidget(), &command);
}

void clickControl(QWidget* dialog, int id) {
    // click does nothing on a disabled button. On others it emits the same signals as a user's
    // click, so the parent gets its command in the usual way.
    if (auto* button = qobject_cast<QAbstractButton*>(controlById(dialog, id))) button->click();
}

}  // namespace infero

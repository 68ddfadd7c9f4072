/*
 * Turns template text into live dialogs. The text is cut into lines, the lines into tokens and the
 * tokens into a DialogTemplate, which dialogTemplate keeps by name for the rest of the run.
 * populateDialog then works in a fixed order: font, size, controls, text fitting and, last, the
 * shift down for a menu bar, since each step measures what the one before it set. TemplateDialog
 * hands incoming command and message events to virtual hooks, and turns both Escape and a close
 * request into ID_CANCEL.
 */
#include "ui/dialogtemplate.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QList>
#include <QMenuBar>
#include <QPointer>
#include <map>

#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/textfit.h"

namespace infero {

namespace {

// One line split into words and quoted texts.
struct Token {
    QString text;
    // Tells "8" from 8: numbers and menu names must be bare words, while captions, font names and
    // control texts must be quoted.
    bool quoted = false;
};

// Quotes count only at the start of a token: ab"c is one word, while "a"b gives two tokens. An
// empty "" still yields a token, so a control without text keeps its numbers in their places.
bool tokenize(const QString& line, QList<Token>& tokens, QString& error) {
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // The character after a backslash is taken as it stands, so \" does not end the
                // text and \n gives a plain n, not a line break.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                token.text.append(line[i++]);
            }
            if (i >= line.size()) {
                error = "a text without its closing quote";
                return false;
            }
            ++i;
        } else {
            while (i < line.size() && !line[i].isSpace()) token.text.append(line[i++]);
        }
        tokens.append(token);
    }
    return true;
}

// Base 0 reads numbers as C does: 0x10 is 16 and 010 is 8. On failure value is overwritten all the
// same, which does no harm because parseDialogTemplate then drops the whole template.
bool toNumber(const Token& token, int& value) {
    bool ok = false;
    value = token.text.toInt(&ok, 0);
    return ok && !token.quoted;
}

// Words are matched with their case. A bare "custom:" has exactly 7 characters, so it falls
// through to the table and is refused as unknown. Whether the class is registered is not checked
// here.
bool controlKind(const QString& word, ControlTemplate& control) {
    static const std::map<QString, ControlKind> kinds = {
        {"button", ControlKind::Button}, {"radio", ControlKind::Radio}, {"check", ControlKind::Check},
        {"panel", ControlKind::Panel},   {"line", ControlKind::Line},   {"static", ControlKind::Static},
        {"edit", ControlKind::Edit},     {"list", ControlKind::List}};
    if (word.startsWith("custom:") && word.size() > 7) {
        control.kind = ControlKind::Custom;
        control.className = word.mid(7);
        return true;
    }
    auto found = kinds.find(word);
    if (found == kinds.end()) return false;
    control.kind = found->second;
    return true;
}

// Adds to the flags already set, so their order does not matter and a repeated flag changes
// nothing. Any flag is accepted on any kind of control.
bool controlFlag(const QString& word, unsigned& style) {
    static const std::map<QString, unsigned> flags = {
        {"default", STYLE_DEFAULT},     {"center", STYLE_CENTER},     {"right", STYLE_RIGHT},
        {"multiline", STYLE_MULTILINE}, {"readonly", STYLE_READONLY}, {"vscroll", STYLE_VSCROLL},
        {"hidden", STYLE_HIDDEN},       {"disabled", STYLE_DISABLED}, {"group", STYLE_GROUP}};
    auto found = flags.find(word);
    if (found == flags.end()) return false;
    style |= found->second;
    return true;
}

bool dialogFlag(const QString& word, unsigned& style) {
    static const std::map<QString, unsigned> flags = {{"caption", DIALOG_CAPTION},
                                                      {"sysmenu", DIALOG_SYSMENU},
                                                      {"sizable", DIALOG_SIZABLE},
                                                      {"popup", DIALOG_POPUP},
                                                      {"modalframe", DIALOG_MODAL}};
    auto found = flags.find(word);
    if (found == flags.end()) return false;
    style |= found->second;
    return true;
}

// tokens[0] is the word "control" itself, so the four numbers end at index 7 and flags start at 8:
// in control static -1 "Question" 2 3 210 8 center, tokens[8] is center.
bool parseControl(const QList<Token>& tokens, ControlTemplate& control, QString& error) {
    if (tokens.size() < 8) {
        error = "a control needs a kind, an id, a text and four numbers";
        return false;
    }
    if (!controlKind(tokens[1].text, control)) {
        error = QString("unknown control kind \"%1\"").arg(tokens[1].text);
        return false;
    }
    // Catches a forgotten text: control edit 101 5 15 204 41 multiline also has 8 tokens, but with
    // 5 where the text belongs.
    if (!tokens[3].quoted) {
        error = "the control's text must be in double quotes";
        return false;
    }
    control.text = tokens[3].text;
    if (!toNumber(tokens[2], control.id) || !toNumber(tokens[4], control.x) ||
        !toNumber(tokens[5], control.y) || !toNumber(tokens[6], control.w) ||
        !toNumber(tokens[7], control.h)) {
        error = "the control's id, place and size must be numbers";
        return false;
    }
    for (qsizetype i = 8; i < tokens.size(); ++i) {
        if (!controlFlag(tokens[i].text, control.style)) {
            error = QString("unknown control flag \"%1\"").arg(tokens[i].text);
            return false;
        }
    }
    return true;
}

// Needs at least one token, which the caller ensures by skipping blank lines. A known keyword with
// the wrong count or quoting matches no branch and ends at the "cannot read" error. A repeated
// caption, font, place or menu line replaces the earlier one, while style flags and controls add
// up.
bool parseStatement(const QList<Token>& tokens, DialogTemplate& dialog, bool& named, QString& error) {
    const QString& keyword = tokens[0].text;
    if (keyword == "dialog") {
        if (named || tokens.size() != 2) {
            error = "one \"dialog NAME\" line, first";
            return false;
        }
        dialog.name = tokens[1].text;
        named = true;
        return true;
    }
    if (!named) {
        error = "the template must begin with \"dialog NAME\"";
        return false;
    }
    if (keyword == "caption" && tokens.size() == 2 && tokens[1].quoted) {
        dialog.caption = tokens[1].text;
        return true;
    }
    if (keyword == "font" && tokens.size() == 3 && tokens[1].quoted && toNumber(tokens[2], dialog.fontSize)) {
        dialog.fontName = tokens[1].text;
        return true;
    }
    if (keyword == "place" && tokens.size() == 5 && toNumber(tokens[1], dialog.x) &&
        toNumber(tokens[2], dialog.y) && toNumber(tokens[3], dialog.w) && toNumber(tokens[4], dialog.h))
        return true;
    // Accepted so that the line does not end in the error below; its name is not kept in the
    // template.
    if (keyword == "class" && tokens.size() == 2) return true;
    if (keyword == "menu" && tokens.size() == 2 && !tokens[1].quoted) {
        dialog.menu = tokens[1].text;
        return true;
    }
    if (keyword == "style") {
        for (qsizetype i = 1; i < tokens.size(); ++i) {
            if (!dialogFlag(tokens[i].text, dialog.style)) {
                error = QString("unknown dialog flag \"%1\"").arg(tokens[i].text);
                return false;
            }
        }
        return true;
    }
    if (keyword == "control") {
        ControlTemplate control;
        if (!parseControl(tokens, control, error)) return false;
        dialog.controls.push_back(control);
        return true;
    }
    error = QString("cannot read the \"%1\" line").arg(keyword);
    return false;
}

// Keeps the menu bar as wide as its dialog.
class MenuBarWidth : public QObject {
public:
    // Being the bar's child, the filter is deleted with it and needs no other owner.
    explicit MenuBarWidth(QMenuBar* bar, QWidget* dialog) : QObject(bar), bar_(bar) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A resize event arrives after the geometry has changed, so width() is already the new
        // one. Returning false lets the dialog handle the event too.
        if (event->type() == QEvent::Resize)
            bar_->resize(static_cast<QWidget*>(watched)->width(), bar_->height());
        return false;
    }

private:
    QMenuBar* bar_;
};

// The menu bar at the top; returns its height.
int addMenuBar(QDialog* target, const QString& name) {
    auto* bar = new QMenuBar(target);
    // The items must be in the bar before sizeHint() is asked for its height.
    buildMenuBar(bar, menuTemplate(qPrintable(name)), target);
    bar->setGeometry(0, 0, target->width(), bar->sizeHint().height());
    new MenuBarWidth(bar, target);
    return bar->height();
}

// CustomizeWindowHint turns off the default decorations, so a dialog with "caption" but no
// "sysmenu" gets a title without a close button. DIALOG_SIZABLE is not read here; populateDialog
// acts on it.
Qt::WindowFlags windowFlags(unsigned style) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (style & DIALOG_CAPTION) flags |= Qt::WindowTitleHint;
    if (style & DIALOG_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// units * base / perBase to the nearest pixel, halves away from zero, so
// that a dialog and its controls scale together without drifting apart.
int scaleUnits(int units, int base, int perBase) {
    const long long scaled = static_cast<long long>(units) * base;
    // Division cuts toward zero, so the half must carry the sign of the product. With base 7 and
    // perBase 4, 210 units give (1470 + 2) / 4 = 368 for 367.5; with base 6, -1 gives (-6 - 2) / 4
    // = -2 for -1.5.
    const long long half = scaled < 0 ? -perBase / 2 : perBase / 2;
    return static_cast<int>((scaled + half) / perBase);
}

}  // namespace

bool parseDialogTemplate(const QByteArray& text, DialogTemplate& result, QString* error) {
    // Filled apart from result, which stays untouched when a line fails.
    DialogTemplate dialog;
    bool named = false;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        // Trimming also removes the carriage return of files with CRLF line ends. A '#' further
        // along a line is an ordinary character.
        QString line = QString::fromUtf8(lines[number]).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        QList<Token> tokens;
        QString problem;
        if (!tokenize(line, tokens, problem) || !parseStatement(tokens, dialog, named, problem)) {
            if (error) *error = QString("line %1: %2").arg(number + 1).arg(problem);
            return false;
        }
    }
    // Reached only by a text with nothing but blank and comment lines; parseStatement refuses
    // other statements before the name.
    if (!named) {
        if (error) *error = "the template has no \"dialog NAME\" line";
        return false;
    }
    result = std::move(dialog);
    return true;
}

const DialogTemplate& dialogTemplate(const char* name) {
    // Entries of a std::map keep their address when others are added, so the references handed out
    // stay valid while more templates load.
    static std::map<QString, DialogTemplate> loaded;
    QString key = QString::fromLatin1(name);
    auto found = loaded.find(key);
    if (found != loaded.end()) return found->second;
    QFile file(QString(":/dialogs/%1.dlg").arg(key));
    if (!file.open(QIODevice::ReadOnly)) qFatal("The dialog template %s is missing from the program.", name);
    DialogTemplate dialog;
    QString error;
    if (!parseDialogTemplate(file.readAll(), dialog, &error))
        qFatal("The dialog template %s is damaged: %s", name, qPrintable(error));
    return loaded.emplace(key, std::move(dialog)).first->second;
}

// When the named family is not installed Qt picks a substitute, and the base units are then
// measured on that one.
QFont dialogFont(const DialogTemplate& dialog) {
    QFont font(dialog.fontName);
    font.setPointSize(dialog.fontSize);
    return font;
}

QSize dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // letters / 26 is twice the average width; adding 1 and halving rounds it. 338 pixels for the
    // 52 letters give 13, then 14 / 2 = 7 for an average of 6.5.
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

// With base units of 6 by 13, a size of 280 by 265 units becomes 420 by 431 pixels.
QRect dialogUnitsToPixels(const QFont& font, int x, int y, int w, int h) {
    const QSize base = dialogBaseUnits(font);
    return QRect(scaleUnits(x, base.width(), 4), scaleUnits(y, base.height(), 8),
                 scaleUnits(w, base.width(), 4), scaleUnits(h, base.height(), 8));
}

void populateDialog(QDialog* target, const DialogTemplate& dialog) {
    target->setWindowTitle(dialog.caption);
    // Must come before any measuring: the place below is converted with this font, and the
    // controls inherit it from the dialog.
    target->setFont(dialogFont(dialog));
    target->setWindowFlags(windowFlags(dialog.style));
    QRect place = dialogUnitsToPixels(target->font(), dialog.x, dialog.y, dialog.w, dialog.h);
    if (dialog.style & DIALOG_SIZABLE) {
        target->resize(place.size());
    } else {
        target->setFixedSize(place.size());
    }
    // The template's place counts from the top left of the owner's window. Without an owner the
    // position is left unset.
    if (QWidget* owner = target->parentWidget())
        target->move(owner->window()->geometry().topLeft() + place.topLeft());
    std::vector<QWidget*> controls;
    for (const ControlTemplate& control : dialog.controls) controls.push_back(createControl(control, target));
    // Looks at all the buttons of the dialog, so it waits until they exist, and it settles their
    // faces before the texts are fitted.
    fitStandardFaces(target);
    // Fitted once all are placed, so that none widens over one placed after it.
    for (QWidget* control : controls) fitControlText(control);
    if (dialog.menu.isEmpty()) return;
    const int menuHeight = addMenuBar(target, dialog.menu);
    // Moves only what the template made, so the bar itself stays at the top.
    for (QWidget* control : controls) control->move(control->pos() + QPoint(0, menuHeight));
    if (dialog.style & DIALOG_SIZABLE) {
        target->resize(place.width(), place.height() + menuHeight);
    } else {
        // The size has to be fixed anew, as a plain resize would be held to the limits set above.
        target->setFixedSize(place.width(), place.height() + menuHeight);
    }
}

QDialog* buildDialog(const DialogTemplate& dialog, QWidget* parent) {
    auto* result = new QDialog(parent);
    result->setAttribute(Qt::WA_DeleteOnClose);
    populateDialog(result, dialog);
    return result;
}

// -1 is what widgets without an id report, so searching for it would find an arbitrary one. The
// search covers all descendants, and of controls sharing an id the first found is returned.
QWidget* controlById(QWidget* dialog, int id) {
    if (!dialog || id == -1) return nullptr;
    const QList<QWidget*> children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (controlId(child) == id) return child;
    }
    return nullptr;
}

TemplateDialog::TemplateDialog(const char* templateName, QWidget* parent)
    : TemplateDialog(dialogTemplate(templateName), parent) {}

// Runs before a derived class is constructed, so an event delivered while the controls are made
// reaches the hooks of this class, not their overrides. Unlike buildDialog it does not set
// WA_DeleteOnClose.
TemplateDialog::TemplateDialog(const DialogTemplate& dialog, QWidget* parent) : QDialog(parent) {
    populateDialog(this, dialog);
}

bool TemplateDialog::command(int) {
    return false;
}

bool TemplateDialog::notification(int, Notification) {
    return false;
}

bool TemplateDialog::message(PrivateMessage&) {
    return false;
}

bool TemplateDialog::closeRequest() {
    sendCommand(this, ID_CANCEL);
    return false;
}

// Commands and private messages end here whatever the hooks return; everything else goes on to
// QDialog.
bool TemplateDialog::event(QEvent* event) {
    if (CommandEvent* commandEvent = asCommand(event)) {
        if (commandEvent->notification == Notification::None) {
            command(commandEvent->id);
        } else {
            notification(commandEvent->id, commandEvent->notification);
        }
        return true;
    }
    if (PrivateMessage* privateMessage = asPrivateMessage(event)) {
        message(*privateMessage);
        return true;
    }
    return QDialog::event(event);
}

// QDialog calls this on Escape. As the base version is not called, nothing is hidden here, and a
// handler of ID_CANCEL that calls reject() would only get the command again; done() ends the
// dialog.
void TemplateDialog::reject() {
    sendCommand(this, ID_CANCEL);
}

void TemplateDialog::closeEvent(QCloseEvent* event) {
    // An already hidden dialog has had its answer; asking again would send a second ID_CANCEL.
    if (!isVisible()) {
        event->accept();
        return;
    }
    // A hook may delete the dialog while it runs. The pointer then turns null, and no member may
    // be touched any more.
    QPointer<TemplateDialog> alive(this);
    bool closes = closeRequest();
    if (!alive) return;
    event->setAccepted(closes || !isVisible());
}

}  // namespace infero

// Dialog templates as data: a dialog's caption, font, size and controls in
// dialog units, read from resources/dialogs/<NAME>.dlg.
//
// The format, one statement a line ('#' starts a comment line; texts are in
// double quotes, with \" and \\ as escapes; names and flags are words):
//
//   dialog QUESTION
//   caption "Question"
//   font "MS Sans Serif" 8
//   place 0 0 280 265                 x y width height
//   style popup caption               dialog flags, see DialogStyle
//   menu EDIT_MENU                    a menu bar above the controls (resources/menus/)
//   control static -1 "Question" 2 3 210 8 center
//   control edit 101 "" 5 15 204 41 multiline readonly
//   control custom:AboutSurface 2021 "" 85 41 63 63
//
// A control line is: control KIND ID "TEXT" X Y WIDTH HEIGHT [FLAGS...],
// KIND being one of the words of ControlKind below.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/messages.h"

namespace infero {

enum class ControlKind {
    Button,  // "button": push button; ids 1, 2, 3, 998 standard faces, others bitmap faces
    Radio,   // "radio": automatic radio button
    Check,   // "check": automatic check box
    Panel,   // "panel": shaded framed panel (decoration)
    Line,    // "line": shaded horizontal line (decoration)
    Static,  // "static": static text
    Edit,    // "edit": text field
    List,    // "list": list of texts, one selectable
    Custom   // "custom:ClassName": a control class registered by the program
};

// Control flags ("default", "center", ...), or-ed together.
enum ControlStyle : unsigned {
    STYLE_DEFAULT = 1u << 0,    // "default": the default push button (Enter)
    STYLE_CENTER = 1u << 1,     // "center": centred text
    STYLE_RIGHT = 1u << 2,      // "right": right-aligned text
    STYLE_MULTILINE = 1u << 3,  // "multiline": a text field of several lines
    STYLE_READONLY = 1u << 4,   // "readonly": a text field the user cannot change
    STYLE_VSCROLL = 1u << 5,    // "vscroll": a vertical scroll bar
    STYLE_HIDDEN = 1u << 6,     // "hidden": created hidden
    STYLE_DISABLED = 1u << 7,   // "disabled": created disabled
    STYLE_GROUP = 1u << 8       // "group": starts a new group of radio buttons
};

// Dialog flags, or-ed together.
enum DialogStyle : unsigned {
    DIALOG_CAPTION = 1u << 0,  // "caption": a title bar
    DIALOG_SYSMENU = 1u << 1,  // "sysmenu": a system menu with Close
    DIALOG_SIZABLE = 1u << 2,  // "sizable": the user can resize it
    DIALOG_POPUP = 1u << 3,    // "popup": a window of its own, owned by its parent
    DIALOG_MODAL = 1u << 4     // "modalframe": a modal dialog's frame
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    QString text;
    int x = 0, y = 0, w = 0, h = 0;
    unsigned style = 0;
    QString className;  // ControlKind::Custom only
};

struct DialogTemplate {
    QString name;
    QString caption;
    QString fontName = "MS Sans Serif";
    int fontSize = 8;
    int x = 0, y = 0, w = 0, h = 0;
    unsigned style = 0;
    QString menu;  // the name of the dialog's menu; empty for none
    std::vector<ControlTemplate> controls;
};

// Parses one template's text. True on success; false with a message naming
// the line in *error.
bool parseDialogTemplate(const QByteArray& text, DialogTemplate& result, QString* error);

// The template of that name from the program's resources. A missing or
// damaged template is a fault of the build: the program stops with a
// message naming it.
const DialogTemplate& dialogTemplate(const char* name);

// The dialog's font and the conversion of dialog units to pixels with it.
// A horizontal dialog unit is a quarter of the font's average letter width,
// a vertical one an eighth of its height; see dialogBaseUnits.
QFont dialogFont(const DialogTemplate& dialog);
QRect dialogUnitsToPixels(const QFont& font, int x, int y, int w, int h);

// The font's base units in pixels: the average width of the 52 letters A-Z
// and a-z, to the nearest pixel, and the font's height. Templates were laid
// out with texts measured this way. A font's own average character width is
// taken over other characters (all its glyphs, or a weighted sample) and is
// narrower than its letters in many fonts, which leaves texts too wide for
// their controls.
QSize dialogBaseUnits(const QFont& font);

// A new dialog (deleted on close) with every control of the template.
QDialog* buildDialog(const DialogTemplate& dialog, QWidget* parent);

// Fills a dialog of the program's own class (which handles the CommandEvents
// of its controls in event()) with the template's caption, font, size and
// controls. A menu bar, when the template names one, sits above the controls
// and sends its items' ids to the dialog as commands; the dialog grows by its
// height, as a window's menu lies outside the client area the controls fill.
void populateDialog(QDialog* target, const DialogTemplate& dialog);

// The control with that id among the dialog's descendants, or null.
QWidget* controlById(QWidget* dialog, int id);

// A dialog of the program built from a template, with the dialog procedure
// as hooks. As in the program's dialogs, Escape sends ID_CANCEL (2) as a
// command, and so does a close request unless the dialog answers it in
// closeRequest(); a dialog that does not handle ID_CANCEL stays open.
class TemplateDialog : public QDialog {
public:
    TemplateDialog(const char* templateName, QWidget* parent);
    TemplateDialog(const DialogTemplate& dialog, QWidget* parent);

protected:
    // A control's click, a menu command or a command sent to the dialog;
    // true when handled.
    virtual bool command(int id);
    // A control's notification (an edit changed, a list double-clicked);
    // true when handled.
    virtual bool notification(int id, Notification what);
    // A private message; true when handled (answer in message.result).
    virtual bool message(PrivateMessage& message);
    // A close request (the window's close box, closeWindow): true lets the
    // dialog close. By default it is Escape's ID_CANCEL, and the dialog
    // closes when that hid it.
    virtual bool closeRequest();

    bool event(QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace infero

// The program's control kinds over Qt widgets: push buttons with standard or
// bitmap faces, radio buttons, check boxes, shaded panels and lines, static
// texts, text fields, lists and registered control classes.
//
// A click on a button, radio button or check box sends a CommandEvent with
// the control's id to the control's parent, as the program's dialogs expect.
// Edits and lists tell their parent of changes and double clicks the same
// way, with a Notification in the command.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

#include "ui/dialogtemplate.h"
#include "ui/messages.h"

class QPushButton;

namespace infero {

// Ids of the standard buttons.
enum : int { ID_OK = 1, ID_CANCEL = 2, ID_ABORT = 3, ID_HELP = 998 };

// Offsets of a bitmap button's faces from its id: resources/bitmaps/<id + offset>.bmp.
constexpr int kNormalFaceOffset = 1000;
constexpr int kPressedFaceOffset = 3000;

// A new control of the template's kind, child of parent, placed at the
// template's place in pixels (converted with the parent's font). Its id is
// kept on the widget (see controlId).
QWidget* createControl(const ControlTemplate& control, QWidget* parent);

// A bitmap push button with the faces numbered after id, or a text button
// when the program has no such bitmaps.
QWidget* createBitmapButton(int id, const QString& text, QWidget* parent);

// The picture resources/bitmaps/<number>.bmp; null when there is none.
QPixmap controlBitmap(int number);

// Whether the widget is a shaded panel or line, which lies under the
// controls it frames.
bool isDecoration(const QWidget* widget);

// The id a control was created with; -1 for any other widget.
int controlId(const QWidget* widget);
void setControlId(QWidget* widget, int id);

// Control classes of the program's own ("AboutSurface"), for custom:Name controls.
using ControlFactory = std::function<QWidget*(QWidget* parent)>;
void registerControlClass(const QString& className, ControlFactory factory);
bool controlClassRegistered(const QString& className);

// The width a push button's face needs: its text, its picture if it has
// one, and the style's margins and frame.
int faceWidth(const QPushButton* button);

// Once a dialog's controls are made: where a standard face (OK, Cancel,
// Abort, Help) is wider than its button, every standard face of the dialog
// shows its text without its picture.
void fitStandardFaces(QWidget* dialog);

// Checked state of a radio button or check box (false for other controls).
// A radio button sends its id as a command when the user chooses it, a check
// box at every change the user makes, by mouse, key or accessibility action;
// setChecked, the program's own setting, sends nothing.
bool isChecked(QWidget* dialog, int id);
void setChecked(QWidget* dialog, int id, bool checked);

// Text of a control, as the widget holds it. Setting an edit's text
// notifies its parent with Notification::Changed, even when the text stays
// the same; so does every change the user makes.
void setControlText(QWidget* dialog, int id, const QString& text);
QString controlText(QWidget* dialog, int id);

// The most characters an edit holds (a line break counts as one). A longer
// text, typed, pasted or set, is cut at the limit.
void setTextLimit(QWidget* dialog, int id, int maxChars);

// Sends the control's notification to its parent as a command with its id.
void sendNotification(QWidget* control, Notification notification);

// Clicks a control as the user would (tests, and keyboard shortcuts).
void clickControl(QWidget* dialog, int id);

}  // namespace infero

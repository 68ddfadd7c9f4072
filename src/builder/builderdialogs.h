// The Builder's two small dialogs. Both are modal to the whole program: while
// one waits, no other window (the main window's New, Load or Query among
// them) can change the model under it.
#pragma once

#include <QString>
#include <QWidget>
#include <initializer_list>

namespace infero {

// The Add new decision dialog: INSERT_BEFORE_CURRENT, INSERT_AT_END ("Add to
// end of list", preselected) or INSERT_CANCELLED.
int runInsertDialog(QWidget* owner);

// Widens the controls to their whole text where the font is wider than the
// one the template was laid out for (the page buttons, the dialogs' choices).
void widenToItsText(QWidget* dialog, std::initializer_list<int> ids);

// The Answer dialog, opened with text; true on OK, with the typed text in text.
bool runAnswerDialog(QWidget* owner, QString& text);

}  // namespace infero

// The Builder's two small dialogs. Both are modal to the whole program: while
// one waits, no other window (the main window's New, Load or Query among
// them) can change the model under it.
#pragma once

#include <QString>
#include <QWidget>

namespace infero {

// The Add new decision dialog: INSERT_BEFORE_CURRENT, INSERT_AT_END ("Add to
// end of list", preselected) or INSERT_CANCELLED.
int runInsertDialog(QWidget* owner);

// The Answer dialog, opened with text; true on OK, with the typed text in text.
bool runAnswerDialog(QWidget* owner, QString& text);

}  // namespace infero

#include "ui/textwindow.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>

#include "ui/controls.h"
#include "ui/print.h"
#include "ui/textconvert.h"

namespace infero {

namespace {

constexpr int kTextEdit = 101;

// The text as the edit holds it: lines separated by line separators, and a
// new paragraph only at an empty line that ends at least kParagraphLines
// lines. A trail of a hundred thousand lines is then a couple of thousand
// paragraphs, which the edit takes in many times faster than one paragraph
// a line; it shows the same lines and gives them back with '\n'
// (toPlainText, copying).
constexpr int kParagraphLines = 64;

QString paragraphed(QString text) {
    int lines = 0;
    QChar* c = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (c[i] != '\n') continue;
        ++lines;
        const bool endsEmptyLine = i > 0 && c[i - 1] == QChar::LineSeparator;
        if (endsEmptyLine && lines >= kParagraphLines) {
            lines = 0;
        } else {
            c[i] = QChar::LineSeparator;
        }
    }
    return text;
}

}  // namespace

TextWindow::TextWindow(const char* templateName, QWidget* owner, QPointer<QWidget>& reference, Escape escape)
    : TemplateDialog(templateName, owner),
      reference_(reference),
      escape_(escape),
      edit_(qobject_cast<QPlainTextEdit*>(controlById(this, kTextEdit))) {
    if (!edit_) qFatal("The text window %s has no multi-line edit %d.", templateName, kTextEdit);
    margins_ = size() - edit_->size();
    // Nothing typed into a read-only text is ever undone.
    edit_->setUndoRedoEnabled(false);
}

void TextWindow::showText(const char* modelText) {
    edit_->setPlainText(paragraphed(toWidgetText(modelText)));
}

void TextWindow::appendText(const char* modelText) {
    QScrollBar* bar = edit_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor end(edit_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(paragraphed(toWidgetText(modelText)));
    if (atEnd) bar->setValue(bar->maximum());
}

QString TextWindow::text() const {
    return edit_->toPlainText();
}

void TextWindow::print(const QString& title) {
    printing_ = true;
    printText(this, text(), title);
    printing_ = false;
    if (closeAfterPrint_) deleteLater();
}

void TextWindow::dismiss() {
    if (reference_ == this) reference_ = nullptr;
    if (printing_) {
        closeAfterPrint_ = true;
        return;
    }
    hide();
    deleteLater();
}

void TextWindow::resizeEvent(QResizeEvent* event) {
    TemplateDialog::resizeEvent(event);
    edit_->resize(event->size() - margins_);
    edit_->show();
}

bool TextWindow::command(int id) {
    if (id != ID_CANCEL) return false;
    if (escape_ == Escape::Closes) dismiss();
    return true;
}

// A window being printed stays on the screen until its print ends.
bool TextWindow::closeRequest() {
    dismiss();
    return !printing_;
}

}  // namespace infero

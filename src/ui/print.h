// Printing a text: the Print dialog, the pages drawn by the program's own
// copy and collation loops, and an abort box whose Cancel stops the print at
// the next page. The Print dialog is the seam: a test answers it with the
// target that receives the pages.
#pragma once

#include <QFont>
#include <QPrinter>
#include <QString>
#include <QWidget>
#include <memory>

#include "ui/pagelayout.h"

namespace infero {

// What the Print dialog settled besides where the pages go.
struct PrintOptions {
    int copies = 1;
    bool collate = true;
};

// Where the pages of one print go, one document at a time.
class PageTarget {
public:
    virtual ~PageTarget() = default;
    // Line height, characters a line and lines a page; any may come out 0.
    virtual PageMetrics metrics() const = 0;
    // Each false means the printer failed; the print then stops.
    virtual bool startDocument(const QString& name) = 0;
    virtual bool startPage() = 0;
    virtual void drawLine(int row, const QString& text) = 0;
    virtual bool endPage() = 0;
    virtual bool endDocument() = 0;
    // Throws the document away (after a failure or Cancel).
    virtual void abortDocument() = 0;
};

// Pages drawn on a printer set up already: a real one or a PDF file. The
// text is set in the fixed-pitch font, so that a line of lineChars
// characters fits the page exactly.
std::unique_ptr<PageTarget> printerTarget(std::unique_ptr<QPrinter> printer);

// The font printed texts are set in.
QFont printFont();

// Answers the Print dialog in place of the user. Installed by tests.
class PrintDialogAnswerer {
public:
    virtual ~PrintDialogAnswerer() = default;
    // The target the pages go to, with the copies and collation chosen in
    // options; null is Cancel.
    virtual std::unique_ptr<PageTarget> answer(QWidget* owner, PrintOptions& options) = 0;
};

// The Print dialog: a printer or a PDF file, the copies and collation. Null
// when the user cancelled. The printer itself is asked for one copy: the
// program prints the copies.
std::unique_ptr<PageTarget> askPrintTarget(QWidget* owner, PrintOptions& options);

// Routes the Print dialog to answerer for the lifetime of this object.
class ScopedPrintDialogAnswerer {
public:
    explicit ScopedPrintDialogAnswerer(PrintDialogAnswerer* answerer);
    ~ScopedPrintDialogAnswerer();
    ScopedPrintDialogAnswerer(const ScopedPrintDialogAnswerer&) = delete;
    ScopedPrintDialogAnswerer& operator=(const ScopedPrintDialogAnswerer&) = delete;

private:
    PrintDialogAnswerer* previous_;
};

// Prints text (a snapshot: the caller's window may change meanwhile) with
// the Print dialog, the abort box showing title ("Sending", title, "to print
// spooler.") and the owner disabled until the print ends. The document is
// named after the owner's caption (at most 39 characters). A failure is
// shown in an "Error" box owned by the owner. Returns 0 when printing failed
// or was cancelled in the abort box, else 1 (also when the Print dialog was
// cancelled). One print runs at a time: asked again meanwhile, the running
// print's abort box comes to the front and 0 comes back.
int printText(QWidget* owner, const QString& text, const QString& title);

// True while printText runs.
bool printRunning();

}  // namespace infero

/*
 * Prints a text as pages, from the Print dialog to the last page, one print at a time. printText
 * gets a PageTarget from askPrintTarget and hands it to a PrintJob, which wraps the text into
 * lines, works out the page order and sends each page through startPage, drawLine and endPage.
 * Between pages the job lets events run, so that Cancel in the abort box can set the flag the job
 * reads next. A target's calls come in a fixed order: startDocument, the pages, then endDocument
 * or abortDocument.
 */
#include "ui/print.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>

#include "ui/controls.h"
#include "ui/dialogtemplate.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero {

namespace {

constexpr int kAbortTitle = 10;
constexpr qsizetype kDocumentNameLength = 39;

PrintDialogAnswerer* installedAnswerer = nullptr;

// One print at a time; the abort box of the one running.
bool printing = false;
// Null while the Print dialog is still open: printing turns true before the box exists.
QPointer<QWidget> runningAbortBox;

class PrinterTarget : public PageTarget {
public:
    explicit PrinterTarget(std::unique_ptr<QPrinter> printer)
        : printer_(std::move(printer)), font_(printFont()) {
        QFontMetrics fontMetrics(font_, printer_.get());
        ascent_ = fontMetrics.ascent();
        lineHeight_ = fontMetrics.lineSpacing();
        charWidth_ = fontMetrics.averageCharWidth();
    }

    PageMetrics metrics() const override {
        // The printable area, without the margins, in the printer's own pixels, as the font is
        // measured. Division drops a partial column: 4750 pixels at 100 a character hold 47.
        const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
        PageMetrics metrics;
        metrics.lineHeight = lineHeight_;
        metrics.lineChars = charWidth_ > 0 ? page.width() / charWidth_ : 0;
        metrics.pageLines = lineHeight_ > 0 ? page.height() / lineHeight_ : 0;
        return metrics;
    }

    bool startDocument(const QString& name) override {
        printer_->setDocName(name);
        // PrintJob::run already repeats the pages for the copies; left at 3, the printer would
        // make 9 of them.
        printer_->setCopyCount(1);
        if (!painter_.begin(printer_.get())) return false;
        // begin() resets the painter, font included, so the font is set after it.
        painter_.setFont(font_);
        return true;
    }

    bool startPage() override {
        // begin() has opened the first page already; newPage() here would leave a blank sheet in
        // front.
        if (firstPage_) {
            firstPage_ = false;
            return true;
        }
        return printer_->newPage();
    }

    void drawLine(int row, const QString& text) override {
        // drawText takes the baseline, hence the ascent: with lines of 40 and an ascent of 30, row
        // 2 is drawn at 110.
        painter_.drawText(0, row * std::max(lineHeight_, 1) + ascent_, text);
    }

    bool endPage() override { return painter_.isActive(); }

    bool endDocument() override { return painter_.end(); }

    void abortDocument() override {
        if (!painter_.isActive()) return;
        // A PDF file cannot be aborted: it is finished and then removed, so
        // that no half-printed document is left behind.
        const bool aborted = printer_->abort();
        painter_.end();
        if (!aborted && !printer_->outputFileName().isEmpty()) QFile::remove(printer_->outputFileName());
    }

private:
    // Declared before painter_, so destroyed after it: an active painter must not outlive its
    // device.
    std::unique_ptr<QPrinter> printer_;
    QFont font_;
    QPainter painter_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    int charWidth_ = 0;
    bool firstPage_ = true;
};

// The box that says what is being printed; its Cancel stops the print at
// the next page and gives the owner back to the user at once.
class PrintAbortBox : public TemplateDialog {
public:
    PrintAbortBox(QWidget* owner, const QString& title, bool& userAbort)
        : TemplateDialog("PRINTDLGBOX", owner), owner_(owner), userAbort_(userAbort) {
        setControlText(this, kAbortTitle, title);
    }

protected:
    bool command(int id) override {
        if (id != ID_CANCEL) return false;
        userAbort_ = true;
        if (owner_) owner_->setEnabled(true);
        hide();
        // Not deleted outright, as the box is still running this method; finish() may delete it
        // first.
        deleteLater();
        return true;
    }

private:
    QPointer<QWidget> owner_;
    bool& userAbort_;
};

// One print from the first page to the last. While it runs, the owner is
// disabled and the abort box is open; both are undone when it ends, however
// it ends.
class PrintJob {
public:
    PrintJob(QWidget* owner, PageTarget& target, const QString& title) : owner_(owner), target_(target) {
        if (owner_) owner_->setEnabled(false);
        abortBox_ = new PrintAbortBox(owner, title, userAbort_);
        abortBox_->setEnabled(true);
        abortBox_->show();
        runningAbortBox = abortBox_.data();
    }

    ~PrintJob() { finish(); }

    int run(const QString& text, const PrintOptions& options) {
        const PageMetrics metrics = usableMetrics(target_.metrics());
        const QStringList lines = printedLines(text, metrics.lineChars);
        const int pages = pageCount(static_cast<int>(lines.size()), metrics.pageLines);
        const QString name = owner_ ? owner_->windowTitle().left(kDocumentNameLength) : QString();
        if (!target_.startDocument(name)) return fail("The printer could not start the document.");
        for (int page : pageOrder(pages, options.copies, options.collate)) {
            if (!printPage(lines, page, metrics.pageLines))
                return fail(QString("The printer could not take page %1.").arg(page + 1));
            // The rest of the program, and the abort box's Cancel, get
            // their turn between pages.
            QCoreApplication::processEvents();
            // Checked after the last page too: a Cancel that arrives then still discards the
            // document. No error box follows, and the destructor undoes the rest.
            if (userAbort_ || quitPosted()) {
                target_.abortDocument();
                return 0;
            }
        }
        if (!target_.endDocument()) return fail("The printer could not finish the document.");
        return 1;
    }

private:
    bool printPage(const QStringList& lines, int page, int pageLines) {
        if (!target_.startPage()) return false;
        const qsizetype first = static_cast<qsizetype>(page) * pageLines;
        for (int row = 0; row < pageLines && first + row < lines.size(); ++row)
            target_.drawLine(row, lines[first + row]);
        return target_.endPage();
    }

    int fail(const QString& message) {
        target_.abortDocument();
        // Comes before the message, so that the owner is enabled again and the abort box gone
        // while the error shows; the destructor's second call finds no box left to delete.
        finish();
        messageBox(owner_, "Error", message);
        return 0;
    }

    void finish() {
        if (owner_) owner_->setEnabled(true);
        delete abortBox_.data();
        runningAbortBox = nullptr;
    }

    // Guarded, because the events run between pages may destroy the owner.
    QPointer<QWidget> owner_;
    PageTarget& target_;
    bool userAbort_ = false;
    QPointer<PrintAbortBox> abortBox_;
};

}  // namespace

QFont printFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

std::unique_ptr<PageTarget> printerTarget(std::unique_ptr<QPrinter> printer) {
    return std::make_unique<PrinterTarget>(std::move(printer));
}

std::unique_ptr<PageTarget> askPrintTarget(QWidget* owner, PrintOptions& options) {
    if (installedAnswerer) return installedAnswerer->answer(owner, options);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setCollateCopies(true);
    QPrintDialog dialog(printer.get(), owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    options.copies = printer->copyCount();
    options.collate = printer->collateCopies();
    return printerTarget(std::move(printer));
}

ScopedPrintDialogAnswerer::ScopedPrintDialogAnswerer(PrintDialogAnswerer* answerer)
    : previous_(installedAnswerer) {
    installedAnswerer = answerer;
}

ScopedPrintDialogAnswerer::~ScopedPrintDialogAnswerer() {
    // Puts back the answerer found at construction, so scopes may nest as long as the inner one
    // ends first.
    installedAnswerer = previous_;
}

int printText(QWidget* owner, const QString& text, const QString& title) {
    if (printing) {
        bringToFront(runningAbortBox);
        return 0;
    }
    // Set before the dialog, whose event loop could let a second print be asked for.
    printing = true;
    PrintOptions options;
    std::unique_ptr<PageTarget> target = askPrintTarget(owner, options);
    int result = 1;
    if (target) {
        // In its own block: the job refers to target and must end before it, and its box is gone
        // before printing turns false.
        PrintJob job(owner, *target, title);
        result = job.run(text, options);
    }
    printing = false;
    return result;
}

bool printRunning() {
    return printing;
}

}  // namespace infero

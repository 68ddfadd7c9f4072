/*
 * Answers the print dialog from a queue and supplies the target that receives the pages. An answer
 * sets the copies and collation in the options and returns either a recording target or a printer
 * writing a PDF file; a null target means Cancel. Recorded pages land in the test's own
 * RecordedPrint, and pdfPages reads a PDF back as lines.
 */
#include "gui_support/scripted_print.h"

#include <QProcess>

namespace infero::testing {

bool RecordingTarget::startDocument(const QString& name) {
    record_.documentName = name;
    return !failStart;
}

bool RecordingTarget::startPage() {
    record_.pages.emplace_back();
    return true;
}

// Needs a page begun by startPage. Rows count from 0 and skipped ones are filled with empty lines:
// drawing row 3 on a new page makes four lines.
void RecordingTarget::drawLine(int row, const QString& text) {
    QStringList& page = record_.pages.back();
    while (page.size() <= row) page.append(QString());
    page[row] = text;
}

bool RecordingTarget::endPage() {
    const int number = static_cast<int>(record_.pages.size());
    // The hook runs before the comparison, so it can still make this very page fail by setting
    // failAtPage.
    if (onEndPage) onEndPage(number);
    return number != failAtPage;
}

bool RecordingTarget::endDocument() {
    record_.ended = true;
    return true;
}

void RecordingTarget::abortDocument() {
    record_.aborted = true;
}

std::unique_ptr<PageTarget> ScriptedPrint::answer(QWidget* owner, PrintOptions& options) {
    ++asked;
    owners.push_back(owner);
    if (answers.empty()) return nullptr;
    Answer next = std::move(answers.front());
    answers.pop_front();
    return next(owner, options);
}

ScriptedPrint::Answer ScriptedPrint::cancel() {
    return [](QWidget*, PrintOptions&) { return std::unique_ptr<PageTarget>(); };
}

ScriptedPrint::Answer ScriptedPrint::toPdf(const QString& path, int copies, bool collate) {
    return [=](QWidget*, PrintOptions& options) {
        options.copies = copies;
        options.collate = collate;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printerTarget(std::move(printer));
    };
}

ScriptedPrint::Answer ScriptedPrint::record(RecordedPrint& record, PageMetrics metrics, int copies,
                                            bool collate, std::function<void(RecordingTarget&)> setUp) {
    // The record is held by reference and must outlive both the answer and the target it makes.
    return [&record, metrics, copies, collate, setUp](QWidget*, PrintOptions& options) {
        options.copies = copies;
        options.collate = collate;
        auto target = std::make_unique<RecordingTarget>(record, metrics);
        if (setUp) setUp(*target);
        return std::unique_ptr<PageTarget>(std::move(target));
    };
}

std::vector<QStringList> pdfPages(const QString& path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {path, "-"});
    // An empty result also stands for a pdftotext that could not be started or took over 30
    // seconds.
    if (!pdftotext.waitForFinished(30000)) return {};
    std::vector<QStringList> pages;
    const QStringList texts = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
    // pdftotext ends the last page with a form feed too.
    for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
        QStringList lines;
        for (const QString& line : texts[i].split('\n'))
            if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
        pages.push_back(lines);
    }
    return pages;
}

}  // namespace infero::testing

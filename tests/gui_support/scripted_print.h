// A scripted person at the Print dialog: each time the program asks, the
// next answer chooses where the pages go (Cancel when the answers run dry).
// Pages can be recorded line by line, or printed to a real PDF file and read
// back with pdftotext.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ui/print.h"

namespace infero::testing {

// One print as the program drew it.
struct RecordedPrint {
    QString documentName;
    std::vector<QStringList> pages;
    bool ended = false;
    bool aborted = false;
};

// A page target that keeps every line. The hooks let a test look at the
// program while a page is being printed, press Cancel, or make the printer
// fail.
class RecordingTarget : public PageTarget {
public:
    RecordingTarget(RecordedPrint& record, PageMetrics metrics) : record_(record), metrics_(metrics) {}

    // Called as page number n (from 1, in printing order) ends.
    std::function<void(int)> onEndPage;
    bool failStart = false;
    int failAtPage = 0;  // the page (from 1, in printing order) whose end fails; 0 none

    PageMetrics metrics() const override { return metrics_; }
    bool startDocument(const QString& name) override;
    bool startPage() override;
    void drawLine(int row, const QString& text) override;
    bool endPage() override;
    bool endDocument() override;
    void abortDocument() override;

private:
    RecordedPrint& record_;
    PageMetrics metrics_;
};

class ScriptedPrint : public PrintDialogAnswerer {
public:
    using Answer = std::function<std::unique_ptr<PageTarget>(QWidget* owner, PrintOptions& options)>;

    ScriptedPrint() : seam_(this) {}

    std::unique_ptr<PageTarget> answer(QWidget* owner, PrintOptions& options) override;

    // Answers.
    static Answer cancel();
    static Answer toPdf(const QString& path, int copies = 1, bool collate = true);
    // Records into record; setUp may set the target's hooks.
    static Answer record(RecordedPrint& record, PageMetrics metrics, int copies = 1, bool collate = true,
                         std::function<void(RecordingTarget&)> setUp = {});

    std::deque<Answer> answers;
    int asked = 0;
    std::vector<QWidget*> owners;

private:
    ScopedPrintDialogAnswerer seam_;
};

// The pages of a PDF file as pdftotext reads them: each page its lines,
// with the empty ones left out.
std::vector<QStringList> pdfPages(const QString& path);

}  // namespace infero::testing

// Printing a text: where its lines fall, the Print dialog's answers, the
// abort box, failures, and real pages in a PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "gui_support/scripted_people.h"
#include "gui_support/scripted_print.h"
#include "ui/controls.h"
#include "ui/pagelayout.h"
#include "ui/print.h"

namespace infero {
namespace {

using testing::pdfPages;
using testing::RecordedPrint;
using testing::RecordingTarget;
using testing::ScriptedBoxes;
using testing::ScriptedPrint;

QString numberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QString("line %1").arg(i, 3, 10, QChar('0'));
    return lines.join('\n');
}

// Page counts round up, so 61 lines need a second page, and an empty text still gets one. The
// order lists page indexes from 0: collated copies repeat the whole run, the others repeat each
// page.
TEST(PageLayout, PagesOfSixtyLinesInCopiesWithAndWithoutCollation) {
    EXPECT_EQ(pageCount(130, 60), 3);
    EXPECT_EQ(pageOrder(3, 2, true), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(pageOrder(3, 2, false), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(pageOrder(2, 0, true), (std::vector<int>{0, 1}));  // no copies still prints one
    EXPECT_EQ(pageCount(0, 60), 1);
    EXPECT_EQ(pageCount(60, 60), 1);
    EXPECT_EQ(pageCount(61, 60), 2);
    // A page length of 0 is taken as 1, which avoids a division by zero and gives five pages for
    // five lines.
    EXPECT_EQ(pageCount(5, 0), 5);
    const PageMetrics none = usableMetrics(PageMetrics{0, 0, 0});
    EXPECT_EQ(none.lineHeight, 1);
    EXPECT_EQ(none.lineChars, 1);
    EXPECT_EQ(none.pageLines, 1);
}

TEST(PageLayout, LongLinesWrapAfterASpaceOrAtTheWidthAndNothingIsCut) {
    struct Case {
        const char* text;
        int lineChars;
        QStringList lines;
    };
    // The space a line breaks after stays on that line and counts towards its width: "the quick "
    // is exactly 10 characters. A word longer than the width is cut at the width, but starts on a
    // new line first, as after "ab ". A leading space is no place to break, since that would leave
    // a blank line. Width 0 works as 1.
    const Case cases[] = {
        {"", 10, {""}},
        {"short\n\nlast\n", 10, {"short", "", "last", ""}},
        {"the quick brown fox", 10, {"the quick ", "brown fox"}},
        {"abcdefghijklmnop", 5, {"abcde", "fghij", "klmno", "p"}},
        {"ab cdefghijkl", 5, {"ab ", "cdefg", "hijkl"}},
        {" leading", 4, {" lea", "ding"}},
        {"xyz", 0, {"x", "y", "z"}},
    };
    for (const Case& c : cases) {
        const QStringList lines = printedLines(c.text, c.lineChars);
        EXPECT_EQ(lines, c.lines) << c.text;
        for (const QString& line : lines) EXPECT_LE(line.size(), std::max(c.lineChars, 1)) << c.text;
    }
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.setWindowTitle("Trail");
        owner.show();
    }
    QWidget owner;
    ScriptedBoxes boxes;
    // Takes the address of boxes and so is declared after it: members are destroyed in reverse
    // order, and the seam must go while boxes still exists.
    ScopedMessageBoxAnswerer boxSeam{&boxes};
    ScriptedPrint print;
};

TEST_F(PrintTest, PrintsEveryLineOnItsPageInTheCopiesOrderUnderTheOwnersCaption) {
    for (bool collate : {true, false}) {
        RecordedPrint record;
        // A page takes 60 lines, so 130 lines fill pages of 60, 60 and 10, and two copies make
        // six. The record is filled through a reference and must outlive the printText call.
        print.answers.push_back(ScriptedPrint::record(record, {12, 40, 60}, 2, collate));
        EXPECT_EQ(printText(&owner, numberedLines(130), "Expert Trail"), 1);
        ASSERT_EQ(record.pages.size(), 6u);
        const std::vector<int> expected =
            collate ? std::vector<int>{0, 1, 2, 0, 1, 2} : std::vector<int>{0, 0, 1, 1, 2, 2};
        for (size_t i = 0; i < record.pages.size(); ++i) {
            const int page = expected[i];
            const QStringList& lines = record.pages[i];
            ASSERT_EQ(lines.size(), page == 2 ? 10 : 60);
            EXPECT_EQ(lines.front(), QString("line %1").arg(page * 60 + 1, 3, 10, QChar('0')));
            EXPECT_EQ(lines.back(), QString("line %1").arg(page * 60 + lines.size(), 3, 10, QChar('0')));
        }
        EXPECT_EQ(record.documentName, "Trail");
        EXPECT_TRUE(record.ended);
        EXPECT_FALSE(record.aborted);
    }
    EXPECT_EQ(print.owners, (std::vector<QWidget*>{&owner, &owner}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrintTest, CancelInThePrintDialogPrintsNothingAndLeavesTheOwnerEnabled) {
    print.answers.push_back(ScriptedPrint::cancel());
    // Cancelling the dialog counts as success and returns 1. The result 0 is kept for a print that
    // was refused, stopped or failed.
    EXPECT_EQ(printText(&owner, "text", "Expert Text"), 1);
    EXPECT_EQ(print.asked, 1);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_FALSE(printRunning());
}

TEST_F(PrintTest, WhilePrintingTheOwnerIsDisabledAndTheAbortBoxSaysWhatIsSent) {
    owner.setWindowTitle(QString(50, 'c'));
    RecordedPrint record;
    // Starts as true so that the check below also fails if the page hook is never called.
    bool ownerEnabled = true;
    QStringList boxTexts;
    print.answers.push_back(ScriptedPrint::record(record, {12, 80, 2}, 1, true, [&](RecordingTarget& target) {
        // The hook runs inside printText, the one moment when the disabled owner and the abort box
        // can be seen.
        target.onEndPage = [&](int) {
            ownerEnabled = owner.isEnabled();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top->windowTitle() == "printing") {
                    EXPECT_TRUE(top->isEnabled());
                    for (QLabel* label : top->findChildren<QLabel*>()) boxTexts << label->text();
                }
            }
        };
    }));
    EXPECT_EQ(printText(&owner, "a\nb\nc", "Expert Trail"), 1);
    EXPECT_FALSE(ownerEnabled);
    // Three lines at two to a page end two pages, so the texts are collected twice; the first
    // three are enough.
    EXPECT_EQ(boxTexts.mid(0, 3), (QStringList{"Sending", "Expert Trail", "to print spooler."}));
    // The document name is the owner's title cut to 39 characters, here from 50.
    EXPECT_EQ(record.documentName, QString(39, 'c'));
    EXPECT_TRUE(owner.isEnabled());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->windowTitle() == "printing");
}

TEST_F(PrintTest, OnePrintAtATime) {
    RecordedPrint record;
    // -1 is not a result printText gives in these tests, so 0 below proves that the nested call
    // was made and refused.
    int second = -1;
    print.answers.push_back(ScriptedPrint::record(record, {12, 80, 1}, 1, true, [&](RecordingTarget& target) {
        target.onEndPage = [&](int page) {
            if (page == 1) second = printText(&owner, "other", "Expert Text");
        };
    }));
    EXPECT_EQ(printText(&owner, "a\nb", "Expert Trail"), 1);
    EXPECT_EQ(second, 0);
    // The refused call never got as far as the Print dialog; a second question would have made
    // this 2.
    EXPECT_EQ(print.asked, 1);
    EXPECT_EQ(record.pages.size(), 2u);
}

TEST_F(PrintTest, CancelInTheAbortBoxStopsAtThePageBoundaryAndAbortsTheJob) {
    RecordedPrint record;
    print.answers.push_back(ScriptedPrint::record(record, {12, 80, 1}, 1, true, [&](RecordingTarget& target) {
        target.onEndPage = [&](int page) {
            // With one line to a page the text has four pages. Cancelling at the end of the second
            // leaves two in the record, and the job must be aborted, not ended.
            if (page != 2) return;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle() == "printing") clickControl(top, ID_CANCEL);
            EXPECT_TRUE(owner.isEnabled());  // given back at once
        };
    }));
    EXPECT_EQ(printText(&owner, "1\n2\n3\n4", "Expert Trail"), 0);
    EXPECT_EQ(record.pages.size(), 2u);
    EXPECT_TRUE(record.aborted);
    EXPECT_FALSE(record.ended);
    EXPECT_TRUE(owner.isEnabled());
    // The user stopped the print, so no error is reported, unlike a failing printer.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrintTest, AFailingPrinterIsReportedAndTheJobAborted) {
    struct Case {
        bool failStart;
        int failAtPage;
        const char* message;
        size_t pages;
    };
    // A failed start leaves no page in the record. The page that fails is itself recorded, hence 2
    // pages for a failure at page 2.
    const Case cases[] = {{true, 0, "The printer could not start the document.", 0},
                          {false, 2, "The printer could not take page 2.", 2}};
    for (const Case& c : cases) {
        RecordedPrint record;
        // The fixture serves both cases, so the first one's message must not be counted in the
        // second.
        boxes.shown.clear();
        print.answers.push_back(
            ScriptedPrint::record(record, {12, 80, 1}, 1, true, [&](RecordingTarget& target) {
                target.failStart = c.failStart;
                target.failAtPage = c.failAtPage;
            }));
        EXPECT_EQ(printText(&owner, "1\n2\n3\n4", "Expert Trail"), 0);
        EXPECT_EQ(record.pages.size(), c.pages);
        EXPECT_TRUE(record.aborted);
        EXPECT_FALSE(record.ended);
        EXPECT_TRUE(owner.isEnabled());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Error");
        EXPECT_EQ(boxes.shown[0].text, c.message);
    }
}

TEST_F(PrintTest, APdfHoldsTheLinesInOrderOnItsPagesWrappedToThePageWidth) {
    QTemporaryDir folder;
    const QString path = folder.filePath("trail.pdf");
    // Serves to measure and prints nothing. The expectations below hold only while toPdf prints
    // with the same metrics as this printer.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    const PageMetrics metrics = usableMetrics(printerTarget(std::move(printer))->metrics());
    // These minimums keep the numbered lines from wrapping and leave room on the second page for
    // five of them and the wrapped long line.
    ASSERT_GT(metrics.pageLines, 20);
    ASSERT_GT(metrics.lineChars, 40);
    // Five characters times half the line width is about two and a half lines. With 80 characters
    // to a line it is 40 words and "end", 203 characters, printed on three lines.
    const QString longLine = QString("word ").repeated(metrics.lineChars / 2) + "end";
    const QString text = numberedLines(metrics.pageLines + 5) + "\n" + longLine;

    print.answers.push_back(ScriptedPrint::toPdf(path, 2, false));
    ASSERT_EQ(printText(&owner, text, "Expert Text"), 1);
    const std::vector<QStringList> pages = pdfPages(path);
    // Two pages in two copies without collation come out as 0, 0, 1, 1, so equal pages are
    // neighbours.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_EQ(pages[2], pages[3]);
    // The last entry is the long line, which is wrapped in print and so compared separately.
    QStringList expected = text.split('\n');
    expected.removeLast();
    EXPECT_EQ(pages[0] + pages[2].mid(0, 5), expected);
    // The long line, wrapped, is there whole.
    EXPECT_EQ(pages[2].mid(5).join(' ').simplified(), longLine.simplified());
    EXPECT_GE(pages[2].size(), 7);
}

TEST_F(PrintTest, APdfThatCannotBeWrittenIsReported) {
    print.answers.push_back(ScriptedPrint::toPdf("/nonexistent-folder/trail.pdf"));
    // The missing folder must already show at the start of the document, with the same message as
    // a printer that refuses to start.
    EXPECT_EQ(printText(&owner, "text", "Expert Trail"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The printer could not start the document.");
    EXPECT_TRUE(owner.isEnabled());
}

}  // namespace
}  // namespace infero

/*
 * Does the arithmetic of printing: wraps text into lines, counts pages and orders them over the
 * copies. Line lengths, page lengths and copy counts below 1 are raised to 1, so the page division
 * and the wrapping loop never meet a zero.
 */
#include "ui/pagelayout.h"

#include <algorithm>

namespace infero {

PageMetrics usableMetrics(PageMetrics metrics) {
    metrics.lineHeight = std::max(metrics.lineHeight, 1);
    metrics.lineChars = std::max(metrics.lineChars, 1);
    metrics.pageLines = std::max(metrics.pageLines, 1);
    return metrics;
}

namespace {

// The length of the next piece of a line longer than lineChars: up to and
// with its last space that fits, else lineChars characters.
qsizetype pieceLength(const QString& rest, int lineChars) {
    // With lineChars 8, "hello big world" has its last fitting space at index 5, so the piece is 6
    // characters. A space at index 0 does not count, and the line is then cut at lineChars.
    const qsizetype space = rest.lastIndexOf(' ', lineChars - 1);
    return space > 0 ? space + 1 : lineChars;
}

}  // namespace

QStringList printedLines(const QString& text, int lineChars) {
    lineChars = std::max(lineChars, 1);
    QStringList lines;
    for (QString rest : text.split('\n')) {
        while (rest.size() > lineChars) {
            const qsizetype length = pieceLength(rest, lineChars);
            lines.append(rest.left(length));
            rest.remove(0, length);
        }
        lines.append(rest);
    }
    return lines;
}

int pageCount(int lineCount, int pageLines) {
    pageLines = std::max(pageLines, 1);
    // Rounds up: 61 lines at 60 a page give 120 / 60 = 2; no lines still give one page.
    return std::max((lineCount + pageLines - 1) / pageLines, 1);
}

std::vector<int> pageOrder(int pages, int copies, bool collate) {
    copies = std::max(copies, 1);
    std::vector<int> order;
    order.reserve(static_cast<size_t>(pages) * static_cast<size_t>(copies));
    // Two pages in two copies: collated 0 1 0 1, otherwise 0 0 1 1.
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = 0; page < pages; ++page) order.push_back(page);
    } else {
        for (int page = 0; page < pages; ++page)
            for (int copy = 0; copy < copies; ++copy) order.push_back(page);
    }
    return order;
}

}  // namespace infero

// Where the lines of a printed text fall: which line on which page, and in
// which order the pages of several copies come out.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace infero {

// What a page holds, from the printer's font and page size.
struct PageMetrics {
    int lineHeight = 1;  // pixels from one line to the next
    int lineChars = 1;   // characters a line holds
    int pageLines = 1;   // lines a page holds
};

// The same metrics with every count at least 1: a page too small for one
// line or one character still prints one of each.
PageMetrics usableMetrics(PageMetrics metrics);

// The lines as they go on paper: the text's own lines (split at its line
// breaks), each longer one wrapped after its last space that fits, or at
// lineChars characters when none does. Nothing is cut; an empty text is one
// empty line.
QStringList printedLines(const QString& text, int lineChars);

// Pages needed for lineCount lines, pageLines to a page; at least one.
int pageCount(int lineCount, int pageLines);

// The pages (from 0) in the order they are printed: with collation every
// copy whole in turn (0 1 2 0 1 2), without each page copies times in a row
// (0 0 1 1 2 2).
std::vector<int> pageOrder(int pages, int copies, bool collate);

}  // namespace infero

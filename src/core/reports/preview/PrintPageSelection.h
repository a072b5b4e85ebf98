#pragma once

#include <QList>
#include <QString>

// Which pages of a prepared report go to the printer, from what the user chose in the print dialog. Pages are
// numbered from 1 in what the user types and sees, and are indices from 0 in the results.
class PrintPageSelection {
public:
    enum class Range { AllPages, PageRanges, CurrentPage };

    // Reads a page list such as "1-3, 5, 8-": single pages and ranges separated by commas, a range without an end
    // running to the last page. Pages beyond the report are left out. Returns the indices ascending, each once.
    // Throws ChvError naming the faulty part when the text is no page list (letters, page 0, a backward range) or
    // empty.
    static QList<int> parseRanges(const QString& text, int pageCount);

    // The pages to print, in printing order: every page, the ranges typed (as parseRanges), or the page shown in
    // the preview (currentPage, from 0), reversed when the last page is to come out first. Throws ChvError when
    // the choice holds no page of the report.
    static QList<int> pages(Range range, const QString& ranges, int currentPage, int pageCount,
                            bool lastPageFirst = false);

    // The pages for copies of a job that the printer does not repeat itself: the whole sequence again for each
    // copy when collated, otherwise each page copies times in a row.
    static QList<int> withCopies(const QList<int>& pages, int copies, bool collate);
};

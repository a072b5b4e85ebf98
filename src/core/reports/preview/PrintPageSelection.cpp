/*
 * Turns the print dialog's choice into zero-based page indices. parseRanges reads a typed list
 * into ascending indices, each once; pages picks every page, the typed ones or the current one,
 * and can reverse them; withCopies repeats the result for copies the printer does not make.
 */
#include "reports/preview/PrintPageSelection.h"

#include "app/ChvError.h"

#include <algorithm>
#include <set>

namespace {

ChvError notAPageList(const QString& part) {
    return ChvError(QStringLiteral("\"%1\" is not a page number or a range of pages such as 1-3").arg(part));
}

int pageNumber(const QString& text, const QString& part) {
    bool ok = false;
    // Blanks around the number are allowed; anything toInt rejects, and 0 or a negative number,
    // throws an error naming the whole part.
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < 1)
        throw notAPageList(part);
    return number;
}

} // namespace

QList<int> PrintPageSelection::parseRanges(const QString& text, int pageCount) {
    if (text.trimmed().isEmpty())
        throw ChvError(QStringLiteral("Type the pages to print, for example 1-3, 5"));
    std::set<int> chosen;
    for (const QString& rawPart : text.split(QLatin1Char(','))) {
        const QString part = rawPart.trimmed();
        // An empty part, as in "1,,2" or after a trailing comma, is an error.
        if (part.isEmpty())
            throw notAPageList(rawPart);
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        int first = 0;
        int last = 0;
        if (dash < 0) {
            first = last = pageNumber(part, part);
        } else {
            // A part such as "-3" has nothing before its dash and is an error.
            first = pageNumber(part.left(dash), part);
            const QString end = part.mid(dash + 1);
            // Example with 5 pages: "3-" runs from 3 to 5; "8-" ends at 8, the larger of 5 and 8,
            // so it is no backward range and adds nothing.
            last = end.trimmed().isEmpty() ? std::max(pageCount, first) : pageNumber(end, part);
            if (last < first)
                throw notAPageList(part);
        }
        // Pages past pageCount are dropped and the others stored from 0; the set sorts them and
        // drops repeats, so "3, 1-3" gives 0, 1, 2.
        for (int page = first; page <= std::min(last, pageCount); ++page)
            chosen.insert(page - 1);
    }
    return QList<int>(chosen.begin(), chosen.end());
}

QList<int> PrintPageSelection::pages(Range range, const QString& ranges, int currentPage, int pageCount,
                                     bool lastPageFirst) {
    QList<int> result;
    switch (range) {
    case Range::AllPages:
        for (int page = 0; page < pageCount; ++page)
            result.append(page);
        break;
    case Range::PageRanges:
        result = parseRanges(ranges, pageCount);
        break;
    case Range::CurrentPage:
        if (currentPage >= 0 && currentPage < pageCount)
            result.append(currentPage);
        break;
    }
    // An empty result throws: typed pages all past the end, a current page out of range, or a
    // report with no pages.
    if (result.isEmpty())
        throw ChvError(QStringLiteral("The report has no such pages to print (it has %1)").arg(pageCount));
    if (lastPageFirst)
        std::reverse(result.begin(), result.end());
    return result;
}

QList<int> PrintPageSelection::withCopies(const QList<int>& pages, int copies, bool collate) {
    QList<int> result;
    // Example: pages 0, 1 with two copies give 0, 1, 0, 1 collated and 0, 0, 1, 1 otherwise;
    // copies of 0 or less give an empty list.
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            result.append(pages);
    } else {
        for (int page : pages) {
            for (int copy = 0; copy < copies; ++copy)
                result.append(page);
        }
    }
    return result;
}

/*
 * Prints a prepared report through the platform print dialog. printReport refuses a report with no
 * pages, presets the paper from the report and limits the dialog to pages 1 to pageCount. It turns
 * the user's range choice into zero-based page indices through PrintPageSelection, repeating pages
 * for copies when the printer cannot make them. printPages then draws each index with
 * PreparedPagePainter. A cancelled dialog returns false, and a failure to start or continue the
 * job throws ChvError.
 */
#include "WidgetReportPrinter.h"

#include "app/ChvError.h"
#include "reports/prepared/PreparedPagePainter.h"
#include "reports/prepared/PreparedReport.h"
#include "reports/preview/PrintPageSelection.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

void WidgetReportPrinter::presetPaper(QPrinter& printer, const ReportPage& page) {
    // A full page with zero margins places page coordinates at the paper's edge. Any paper other
    // than A4 is treated as Letter.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(page.paper == ReportPage::Paper::A4 ? QPageSize::A4 : QPageSize::Letter));
    printer.setPageOrientation(page.orientation == ReportPage::Orientation::Portrait ? QPageLayout::Portrait
                                                                                     : QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

bool WidgetReportPrinter::printReport(const PreparedReport& report, int currentPage, const Progress& progress) {
    const int pageCount = int(report.pages.size());
    if (pageCount == 0)
        throw ChvError(QStringLiteral("The report has no pages to print"));
    QPrinter printer(QPrinter::HighResolution);
    presetPaper(printer, report.page);
    printer.setDocName(report.title);
    printer.setFromTo(1, pageCount);
    QPrintDialog dialog(&printer, m_dialogParent);
    dialog.setMinMax(1, pageCount);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options() | QAbstractPrintDialog::PrintPageRange;
    // A negative currentPage means there is no current page, so the Current Page choice is not
    // offered.
    if (currentPage >= 0)
        options |= QAbstractPrintDialog::PrintCurrentPage;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    PrintPageSelection::Range range = PrintPageSelection::Range::AllPages;
    QString ranges;
    switch (printer.printRange()) {
    // When the printer reports no page ranges, the text is built from the from and to fields; for
    // example, from 2 and to 5 gives "2-5". Selection is never offered, so it is treated like all
    // pages.
    case QPrinter::PageRange:
        range = PrintPageSelection::Range::PageRanges;
        ranges = printer.pageRanges().isEmpty() ? QStringLiteral("%1-%2").arg(printer.fromPage()).arg(printer.toPage())
                                                : printer.pageRanges().toString();
        break;
    case QPrinter::CurrentPage:
        range = PrintPageSelection::Range::CurrentPage;
        break;
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    // LastPageFirst asks PrintPageSelection for the pages in reverse order.
    QList<int> pages = PrintPageSelection::pages(range, ranges, currentPage, pageCount,
                                                 printer.pageOrder() == QPrinter::LastPageFirst);
    // Most printers make the copies themselves; for the others every copy is drawn.
    if (!printer.supportsMultipleCopies() && printer.copyCount() > 1)
        pages = PrintPageSelection::withCopies(pages, printer.copyCount(), printer.collateCopies());
    printPages(printer, report, pages, progress);
    return true;
}

// Progress is reported before each page with the number of pages already drawn, then once at the
// end. For 3 pages, that gives (0,3), (1,3), (2,3) and (3,3). If begin fails, the error names the
// output file when printing to a file, and the printer otherwise.
void WidgetReportPrinter::printPages(QPrinter& printer, const PreparedReport& report, const QList<int>& pages,
                                     const Progress& progress) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw ChvError(QStringLiteral("Could not print on %1")
                           .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (progress)
            progress(int(index), int(pages.size()));
        // begin already starts the first page, so a new page is requested only before the second
        // page and later ones.
        if (index > 0 && !printer.newPage()) {
            printer.abort(); // no half job reaches the printer
            throw ChvError(QStringLiteral("The printer refused page %1").arg(pages[index] + 1));
        }
        PreparedPagePainter::paint(painter, report, pages[index]);
    }
    if (progress)
        progress(int(pages.size()), int(pages.size()));
    painter.end();
}

#pragma once

#include "reports/engine/ReportPrinter.h"

#include <QList>

#include <functional>

class QPrinter;
class QWidget;
struct ReportPage;

// Prints prepared reports on a printer the user picks in the print dialog, which opens with the report's paper
// and orientation; the pages the dialog names are drawn with PreparedPagePainter.
class WidgetReportPrinter : public ReportPrinter {
public:
    // Reports progress: pages sent so far and of how many.
    using Progress = std::function<void(int done, int total)>;

    explicit WidgetReportPrinter(QWidget* dialogParent = nullptr)
        : m_dialogParent(dialogParent) {}

    bool print(const PreparedReport& report) override { return printReport(report, -1, {}); }
    // As print, with the page shown in a preview (from 0; -1 for none) offered as the dialog's "current page",
    // and progress told once the pages go out.
    bool printReport(const PreparedReport& report, int currentPage, const Progress& progress);

    // Sets the printer to the report's paper and orientation, drawing from the paper's corner (the report's
    // items carry its margins).
    static void presetPaper(QPrinter& printer, const ReportPage& page);
    // Draws the pages (indices from 0, in that order) on a printer set up already, without asking anything: what
    // printReport does after the dialog, and a way to print to a PDF file. Throws ChvError when the printer
    // cannot be drawn on.
    static void printPages(QPrinter& printer, const PreparedReport& report, const QList<int>& pages,
                           const Progress& progress = {});

private:
    QWidget* m_dialogParent;
};

#pragma once

#include <QString>

struct PreparedReport;

// Prints a prepared report on a printer the user picks (the widget side shows the print dialog and draws the pages
// with PreparedPagePainter).
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Returns false when the user cancelled. Throws ChvError when printing fails.
    virtual bool print(const PreparedReport& report) = 0;

protected:
    ReportPrinter() = default;
    ReportPrinter(const ReportPrinter&) = default;
    ReportPrinter& operator=(const ReportPrinter&) = default;
};

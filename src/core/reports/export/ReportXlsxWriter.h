#pragma once

#include <QByteArray>
#include <QString>

struct PreparedReport;

// A prepared report as an Excel workbook (.xlsx) of one sheet: the rows of ReportTable's data content (column
// headings, data rows, group headers and footers, the summary) in its columns. A cell that shows a number
// (ReportTable::number: a printed number with its thousands separators and currency symbol, or a plain number) is
// a number cell formatted as it was printed; every other text stays text. Bold texts are bold, texts with line
// breaks wrap.
class ReportXlsxWriter {
public:
    // Throws ChvError when the workbook cannot be made (a report with more rows than a sheet holds).
    static QByteArray toXlsx(const PreparedReport& report);

    // The report's title as a sheet name: without the characters sheet names cannot hold, at most 31 characters;
    // "Report" when nothing is left.
    static QString sheetName(const QString& title);
};

#pragma once

#include <QByteArray>

struct PreparedReport;

// A prepared report as an OpenDocument spreadsheet (.ods) of one sheet, with the same rows, columns and cells as
// the Excel workbook (ReportXlsxWriter): plain numbers as numbers with their decimals, bold texts bold.
class ReportOdsWriter {
public:
    static QByteArray toOds(const PreparedReport& report);
};

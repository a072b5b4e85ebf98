#pragma once

#include <QByteArray>
#include <QString>

struct PreparedReport;

// A prepared report as CSV text for spreadsheets: the rows of ReportTable's data content (column headings, data
// rows, group headers and footers, the summary), every row as wide as the table, fields separated by ";". A field
// holding ";", a double quote or a line break is quoted, its quotes doubled (RFC 4180). UTF-8 with a byte-order
// mark, so that spreadsheet programs read the characters right; lines end with CR LF.
class ReportCsvWriter {
public:
    static constexpr QChar Separator = QLatin1Char(';');

    static QByteArray toCsv(const PreparedReport& report);
    // The field as written: quoted when it must be.
    static QString field(const QString& text);
};

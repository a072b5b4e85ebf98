#pragma once

#include <QByteArray>

struct PreparedReport;

// A prepared report as plain text in a monospaced font: every page with all its bands, the texts in the columns of
// ReportTable, each column as wide as its longest text and two blanks apart; right-aligned and centred texts keep
// their alignment in their columns, texts print the lines they were wrapped to below each other. A form feed starts
// every page after the first, so that a printer starts a new sheet. UTF-8, lines end with "\n".
class ReportTextWriter {
public:
    static QByteArray toText(const PreparedReport& report);
};

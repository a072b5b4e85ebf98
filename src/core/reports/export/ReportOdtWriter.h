#pragma once

#include <QByteArray>

struct PreparedReport;

// A prepared report as an OpenDocument text (.odt): every page a table in the columns of ReportTable, one table
// row per line of a printed band, texts in their fonts, colours and alignment, pictures embedded; each page after
// the first starts on a new sheet.
class ReportOdtWriter {
public:
    // Throws ChvError when the document cannot be made.
    static QByteArray toOdt(const PreparedReport& report);
};

#pragma once

#include <QByteArray>

struct PreparedReport;

// A prepared report as an OpenDocument text (.odt) on the template's paper and margins: every page a table in the
// columns of ReportTable, one table row per line of a printed band, texts in their fonts, colours, fills, frames
// and alignment, pictures embedded; each page after the first starts on a new sheet. Written as XML directly, so
// that a report of many pages takes time in proportion to its length.
class ReportOdtWriter {
public:
    static QByteArray toOdt(const PreparedReport& report);
};

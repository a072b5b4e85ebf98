#pragma once

#include <QByteArray>

struct PreparedReport;

// A prepared report as one HTML document (UTF-8, also well-formed XML): every page a block holding a table in the
// columns of ReportTable, one table row per line of a printed band, each text in its cell with its font, colour,
// fill, frame and alignment, pictures embedded as PNG. Every text is escaped; nothing of the report can add markup.
class ReportHtmlWriter {
public:
    static QByteArray toHtml(const PreparedReport& report);
};

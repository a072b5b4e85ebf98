#pragma once

#include <QList>
#include <QString>

struct PreparedReport;

// The files a prepared report can be exported to.
enum class ReportExportFormat { Pdf, Html, Csv, Text, Xlsx, Odt, Ods };

// Every format in the order the export menu lists them.
QList<ReportExportFormat> ReportExportFormats();
// The file-dialog filter of a format, e.g. "PDF file (*.pdf)", and its suffix without the dot, e.g. "pdf".
QString ReportExportFilter(ReportExportFormat format);
QString ReportExportSuffix(ReportExportFormat format);

// Writes the prepared report to the file in the format, whole or not at all (an existing file is replaced only
// by a complete new one). Throws ChvError naming the file when it cannot be written.
void ExportPreparedReport(const PreparedReport& report, ReportExportFormat format, const QString& fileName);

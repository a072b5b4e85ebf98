/*
 * Routes a prepared report to the writer of the chosen format and names each format for the export
 * menu, the file dialog and error messages. PDF goes to ReportPdfWriter, which is given the file
 * name itself. Every other format is first built into bytes in memory and only then handed to
 * ExportFile::write with the kind name, so a writer that throws does so before this function
 * touches any file. The same seven formats appear in every switch here.
 */
#include "reports/export/ReportExport.h"

#include "app/ChvError.h"
#include "reports/export/ExportFile.h"
#include "reports/export/ReportCsvWriter.h"
#include "reports/export/ReportHtmlWriter.h"
#include "reports/export/ReportOdsWriter.h"
#include "reports/export/ReportOdtWriter.h"
#include "reports/export/ReportTextWriter.h"
#include "reports/export/ReportXlsxWriter.h"
#include "reports/prepared/ReportPdfWriter.h"

// The order of this list is the menu order; a format added to the enum also needs a case in
// kindName, ReportExportFilter, ReportExportSuffix and ExportPreparedReport.
QList<ReportExportFormat> ReportExportFormats() {
    return {ReportExportFormat::Pdf,  ReportExportFormat::Html, ReportExportFormat::Csv, ReportExportFormat::Text,
            ReportExportFormat::Xlsx, ReportExportFormat::Odt,  ReportExportFormat::Ods};
}

namespace {

// The kind of file as messages name it.
QString kindName(ReportExportFormat format) {
    switch (format) {
    case ReportExportFormat::Pdf:
        return QStringLiteral("PDF");
    case ReportExportFormat::Html:
        return QStringLiteral("HTML");
    case ReportExportFormat::Csv:
        return QStringLiteral("CSV");
    case ReportExportFormat::Text:
        return QStringLiteral("text");
    case ReportExportFormat::Xlsx:
        return QStringLiteral("Excel");
    case ReportExportFormat::Odt:
        return QStringLiteral("OpenDocument text");
    case ReportExportFormat::Ods:
        return QStringLiteral("OpenDocument spreadsheet");
    }
    // Reached only for a value that is none of the named enumerators, which then has an empty
    // name.
    return QString();
}

} // namespace

QString ReportExportFilter(ReportExportFormat format) {
    switch (format) {
    case ReportExportFormat::Pdf:
        return QStringLiteral("PDF file (*.pdf)");
    case ReportExportFormat::Html:
        return QStringLiteral("HTML file (*.html)");
    case ReportExportFormat::Csv:
        return QStringLiteral("CSV file (*.csv)");
    case ReportExportFormat::Text:
        return QStringLiteral("Text file (*.txt)");
    case ReportExportFormat::Xlsx:
        return QStringLiteral("Excel workbook (*.xlsx)");
    case ReportExportFormat::Odt:
        return QStringLiteral("OpenDocument text (*.odt)");
    case ReportExportFormat::Ods:
        return QStringLiteral("OpenDocument spreadsheet (*.ods)");
    }
    return QString();
}

QString ReportExportSuffix(ReportExportFormat format) {
    switch (format) {
    case ReportExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ReportExportFormat::Html:
        return QStringLiteral("html");
    case ReportExportFormat::Csv:
        return QStringLiteral("csv");
    case ReportExportFormat::Text:
        return QStringLiteral("txt");
    case ReportExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    case ReportExportFormat::Odt:
        return QStringLiteral("odt");
    case ReportExportFormat::Ods:
        return QStringLiteral("ods");
    }
    return QString();
}

void ExportPreparedReport(const PreparedReport& report, ReportExportFormat format, const QString& fileName) {
    // PDF is taken apart from the rest because its writer writes the file by name instead of
    // returning bytes.
    if (format == ReportExportFormat::Pdf) {
        ReportPdfWriter::write(report, fileName);
        return;
    }
    QByteArray bytes;
    try {
        switch (format) {
        // Present so that the switch covers every enumerator; PDF has already returned above.
        case ReportExportFormat::Pdf:
            break;
        case ReportExportFormat::Html:
            bytes = ReportHtmlWriter::toHtml(report);
            break;
        case ReportExportFormat::Csv:
            bytes = ReportCsvWriter::toCsv(report);
            break;
        case ReportExportFormat::Text:
            bytes = ReportTextWriter::toText(report);
            break;
        case ReportExportFormat::Xlsx:
            bytes = ReportXlsxWriter::toXlsx(report);
            break;
        case ReportExportFormat::Odt:
            bytes = ReportOdtWriter::toOdt(report);
            break;
        case ReportExportFormat::Ods:
            bytes = ReportOdsWriter::toOds(report);
            break;
        }
    } catch (const ChvError& error) {
        // Only errors raised while building the bytes are rewrapped with the kind and file name,
        // e.g. "Could not write the CSV file out.csv: " followed by the writer's message.
        throw ChvError(
            QStringLiteral("Could not write the %1 file %2: %3").arg(kindName(format), fileName, error.message()));
    }
    // Outside the try block, so errors thrown by ExportFile::write reach the caller without the
    // rewrapping above.
    ExportFile::write(fileName, bytes, kindName(format));
}

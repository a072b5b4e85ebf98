#include "reports/export/ReportExport.h"

#include "app/ChvError.h"
#include "reports/prepared/ReportPdfWriter.h"

// Only PDF is written here so far; the other formats join the list as their writers come.

QList<ReportExportFormat> ReportExportFormats() {
    return {ReportExportFormat::Pdf};
}

QString ReportExportFilter(ReportExportFormat format) {
    return format == ReportExportFormat::Pdf ? QStringLiteral("PDF file (*.pdf)") : QString();
}

QString ReportExportSuffix(ReportExportFormat format) {
    return format == ReportExportFormat::Pdf ? QStringLiteral("pdf") : QString();
}

void ExportPreparedReport(const PreparedReport& report, ReportExportFormat format, const QString& fileName) {
    if (format != ReportExportFormat::Pdf)
        throw ChvError(QStringLiteral("Could not write %1: the format is not available").arg(fileName));
    ReportPdfWriter::write(report, fileName);
}

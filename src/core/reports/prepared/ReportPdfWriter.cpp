/*
 * Writes every page of a prepared report into a PDF through PreparedPagePainter, one PDF page for
 * each prepared page, on paper of the template's size and orientation with no margins. The output
 * goes through a QSaveFile, so the target file is replaced only once the whole document has been
 * written and committed.
 */
#include "reports/prepared/ReportPdfWriter.h"

#include "app/ChvError.h"
#include "reports/prepared/PreparedPagePainter.h"
#include "reports/prepared/PreparedReport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// High enough that positions and line widths keep their fractions of a screen unit.
constexpr int PdfResolution = 1200;

QPageLayout pageLayout(const ReportPage& page) {
    // Any paper other than A4 is laid out as Letter.
    const QPageSize size(page.paper == ReportPage::Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
    const QPageLayout::Orientation orientation =
        page.orientation == ReportPage::Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    // The margins are the report's own: its items are placed from the paper's corner.
    return QPageLayout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace

void ReportPdfWriter::write(const PreparedReport& report, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ChvError(QStringLiteral("Could not write the PDF file %1: %2").arg(fileName, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setPageLayout(pageLayout(report.page));
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Chronvale Enterprise"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ChvError(QStringLiteral("Could not write the PDF file %1").arg(fileName));
        for (int index = 0; index < int(report.pages.size()); ++index) {
            // The writer opens on its first page, so newPage is called only between pages.
            if (index > 0)
                writer.newPage();
            PreparedPagePainter::paint(painter, report, index);
        }
        painter.end();
    }
    // When this commit is not reached, for instance after an exception, QSaveFile discards its
    // temporary file and any existing file stays as it was.
    if (!file.commit())
        throw ChvError(QStringLiteral("Could not write the PDF file %1: %2").arg(fileName, file.errorString()));
}

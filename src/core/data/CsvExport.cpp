#include "CsvExport.h"

#include "app/ChvError.h"
#include "data/CsvWriter.h"
#include "data/TDM.h"

#include <QBuffer>
#include <QSaveFile>

namespace {

qint64 writeRows(CsvWriter& writer, const TDM& dm, const BrowseQuery& query, bool withHeader,
                 const CsvProgress& progress) {
    if (!query.table)
        throw ChvError(QStringLiteral("No table is chosen."));
    QList<ColumnKind> kinds;
    QList<CsvWriter::HeaderField> header;
    for (const BrowsedColumn& column : query.table->columns) {
        kinds << column.kind;
        header << CsvWriter::HeaderField{column.name, CsvWriter::quotesName(column.kind)};
    }
    if (withHeader)
        writer.writeHeader(header);
    const qint64 total = progress ? CountBrowsedRows(dm, query) : 0;
    qint64 written = 0;
    bool stopped = false;
    VisitBrowsedRows(dm, query, [&](const QVariantList& row) {
        writer.writeValues(row, kinds);
        ++written;
        // The progress is told every few thousand rows: often enough to move a bar, rarely enough to cost nothing.
        if (progress && written % 4096 == 0 && !progress(written, total))
            stopped = true;
        return !stopped;
    });
    if (progress && !stopped && !progress(written, total))
        stopped = true;
    if (stopped)
        throw ChvError(QStringLiteral("The export was stopped."));
    writer.flush();
    return written;
}

} // namespace

QString WriteCsvText(const TDM& dm, const BrowseQuery& query, bool withHeader) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        CsvWriter writer(buffer);
        writeRows(writer, dm, query, withHeader, {});
    }
    return QString::fromUtf8(bytes);
}

qint64 SaveCsvFile(const QString& fileName, const TDM& dm, const BrowseQuery& query, bool withHeader,
                   const CsvProgress& progress) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ChvError(QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()));
    qint64 written = 0;
    try {
        CsvWriter writer(file);
        written = writeRows(writer, dm, query, withHeader, progress);
    } catch (const ChvError& error) {
        file.cancelWriting();
        throw ChvError(error.message() + QStringLiteral(" (") + fileName + QLatin1Char(')'), error.detail());
    }
    if (!file.commit())
        throw ChvError(QStringLiteral("The file %1 could not be written: %2").arg(fileName, file.errorString()));
    return written;
}

/*
 * Turns a prepared report into CSV bytes: toCsv walks the rows of ReportTable's data content,
 * passes each text through field and joins the fields of a row with the separator.
 */
#include "reports/export/ReportCsvWriter.h"

#include "reports/export/ReportTable.h"

QString ReportCsvWriter::field(const QString& text) {
    const bool quoted = text.contains(Separator) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    // Example: the text a;"b holds the separator and a quote, so its quote is doubled to a;""b and
    // the whole is wrapped, giving "a;""b".
    QString result = text;
    result.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

QByteArray ReportCsvWriter::toCsv(const PreparedReport& report) {
    const ReportTable table = ReportTable::build(report, ReportTable::Content::Data);
    QString text;
    for (const ReportTable::Row& row : table.rows()) {
        QStringList fields = table.texts(row);
        for (QString& value : fields)
            value = field(value);
        text += fields.join(Separator);
        text += QLatin1String("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

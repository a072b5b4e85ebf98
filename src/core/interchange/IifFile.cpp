#include "interchange/IifFile.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"

#include <QDir>
#include <QSaveFile>
#include <QStringConverter>

namespace {

QDate dateOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Engines that return dates as text give the SQL form.
    const QString text = value.toString().trimmed();
    if (!value.isNull() && !text.isEmpty())
        return ParseSQLDateTime(text).date();
    throw ChvError(QStringLiteral("'%1' is not a valid date").arg(text));
}

// A field's text on its row: the separator, tabs and line breaks would start a field or a row of their own, and
// the format has no escape for them, so each becomes a blank.
QString fieldOf(const QVariant& value) {
    QString text = value.isNull() ? QString() : value.toString();
    for (QChar& c : text) {
        if (c == QLatin1Char('|') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

// The short date format with its year in four digits ("d/M/yy" becomes "d/M/yyyy"): a two-digit year reads back
// in another century.
QString withFourDigitYear(const QString& format) {
    const qsizetype start = format.indexOf(QLatin1Char('y'));
    if (start < 0)
        return format + QStringLiteral(" yyyy");
    qsizetype end = start;
    while (end < format.size() && format.at(end) == QLatin1Char('y'))
        ++end;
    QString result = format;
    result.replace(start, end - start, QStringLiteral("yyyy"));
    return result;
}

} // namespace

QByteArray BuildIifFile(const QList<QVariantList>& rows, const QString& shortDateFormat) {
    const QString dateFormat = withFourDigitYear(shortDateFormat);
    QString text = QStringLiteral("BEGTRNS\r\n");
    for (const QVariantList& row : rows) {
        if (row.size() < 4)
            throw ChvError(QStringLiteral("The query must return at least four columns."));
        text += dateOf(row[0]).toString(dateFormat) + QLatin1Char('|') + fieldOf(row[1]) + QLatin1Char('|') +
                fieldOf(row[2]) + QLatin1Char('|') + fieldOf(row[3]) + QStringLiteral("\r\n");
    }
    text += QStringLiteral("ENDTRNS\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

QString IifFileName(const QString& dataPath) {
    return QDir(dataPath).filePath(QStringLiteral("quickbooks.iff"));
}

void WriteIifFile(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ChvError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
}

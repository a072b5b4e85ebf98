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

QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

} // namespace

QByteArray BuildIifFile(const QList<QVariantList>& rows, const QString& shortDateFormat) {
    QString text = QStringLiteral("BEGTRNS\r\n");
    for (const QVariantList& row : rows) {
        if (row.size() < 4)
            throw ChvError(QStringLiteral("The query must return at least four columns."));
        text += dateOf(row[0]).toString(shortDateFormat) + QLatin1Char('|') + textOf(row[1]) + QLatin1Char('|') +
                textOf(row[2]) + QLatin1Char('|') + textOf(row[3]) + QStringLiteral("\r\n");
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

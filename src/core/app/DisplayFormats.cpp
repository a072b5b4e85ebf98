/*
 * Turns stored values into the text that grids show. cellText takes a column's value (and, for
 * Duration, its end column) out of a row, names Choice indexes itself, and hands every other kind
 * to valueText, which reads dates through storedDateTime and numbers through the two-decimal or
 * shortest-form formatters. Formats and the decimal separator come from
 * WorkstationLocale::current() on each call. captionOf stands apart and only builds captions from
 * column names.
 */
#include "DisplayFormats.h"

#include "ChvError.h"
#include "DateTimeText.h"
#include "Messages.h"
#include "NumberText.h"
#include "WorkstationLocale.h"

#include <QHash>
#include <QLocale>

namespace DisplayFormats {

QString date(const QDate& value) {
    if (!value.isValid())
        return QString();
    // Month names of a short format stay in the program's language, as the typed dates are read.
    return QLocale::c().toString(value, WorkstationLocale::current().shortDateFormat);
}

QString time(const QTime& value) {
    if (!value.isValid())
        return QString();
    return FormatLocaleTime(value, WorkstationLocale::current().shortTimeFormat);
}

QString dateTime(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    // Going through date() and time() keeps a date-time cell the same as a date cell and a time
    // cell side by side: the short date, one blank, then the short time.
    return date(value.date()) + QLatin1Char(' ') + time(value.time());
}

QString hours(double value) {
    return FixedText(value, 2);
}

QString money(double value) {
    return FixedText(value, 2);
}

double hoursBetween(const QDateTime& start, const QDateTime& end) {
    if (!start.isValid() || !end.isValid())
        return 0.0;
    // Both are wall-clock values: the difference is taken without any zone.
    return ToWallDateTime(start).msecsTo(ToWallDateTime(end)) / 3600000.0;
}

QString duration(const QDateTime& start, const QDateTime& end) {
    if (!start.isValid() || !end.isValid())
        return QString();
    return hours(hoursBetween(start, end));
}

QDateTime storedDateTime(const QVariant& value) {
    if (value.isNull())
        return {};
    // The order matters: a QDateTime keeps its time of day, a QDate becomes the start of its day,
    // and only other types are read as text.
    if (value.typeId() == QMetaType::QDateTime)
        return ToWallDateTime(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return WallDayStart(value.toDate());
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    try {
        // ISO 8601 with milliseconds is the second reading, tried only when the SQL form throws
        // ChvError.
        return ParseSQLDateTime(text);
    } catch (const ChvError&) {
        return ToWallDateTime(QDateTime::fromString(text, Qt::ISODateWithMs));
    }
}

QString valueText(const QVariant& value, Kind kind) {
    // Null gives empty text for every kind but Check, so a null flag reaches toInt(), gets 0 and
    // shows No.
    if (value.isNull() && kind != Kind::Check)
        return QString();
    switch (kind) {
    case Kind::Text:
    case Kind::Choice:
    case Kind::Duration:
        return value.toString();
    case Kind::Whole:
        return QString::number(value.toLongLong());
    case Kind::Number:
        // RealToDotText writes a dot decimal, so with a comma separator 1.5 shows as 1,5.
        return RealToDotText(value.toDouble()).replace(QLatin1Char('.'), WorkstationLocale::current().decimalSeparator);
    case Kind::Hours:
        return hours(value.toDouble());
    case Kind::Money:
        return money(value.toDouble());
    case Kind::Date:
        return date(storedDateTime(value).date());
    case Kind::DateTime:
        return dateTime(storedDateTime(value));
    case Kind::Check:
        return value.toInt() != 0 ? Translate(QStringLiteral("Yes")) : Translate(QStringLiteral("No"));
    }
    return value.toString();
}

QString cellText(const QVariantList& row, const GridColumn& column) {
    const QVariant value = row.value(column.source);
    switch (column.kind) {
    case Kind::Duration:
        // endSource defaults to -1, and row.value(-1) is a null QVariant, so without an end column
        // the end is invalid and the cell stays empty.
        return duration(storedDateTime(value), storedDateTime(row.value(column.endSource)));
    case Kind::Choice: {
        if (value.isNull())
            return QString();
        const int index = value.toInt();
        // An index outside choices shows as its number: 5 with three choices shows "5", and -1
        // shows "-1".
        return index >= 0 && index < column.choices.size() ? column.choices.at(index) : QString::number(index);
    }
    default:
        return valueText(value, column.kind);
    }
}

bool alignsRight(Kind kind) {
    switch (kind) {
    case Kind::Whole:
    case Kind::Number:
    case Kind::Hours:
    case Kind::Money:
    case Kind::Duration:
        return true;
    default:
        return false;
    }
}

QString captionOf(const QString& columnName) {
    static const QHash<QString, QString> special{{QStringLiteral("EMail"), QStringLiteral("E-mail")},
                                                 {QStringLiteral("ID"), QStringLiteral("ID")}};
    if (const auto it = special.constFind(columnName); it != special.cend())
        return it.value();
    QString caption;
    for (qsizetype i = 0; i < columnName.size(); ++i) {
        const QChar c = columnName.at(i);
        // A capital starts a word after a lower-case letter, or before one when a run of capitals
        // ends: "LoginIDType" gives "Login ID Type". "EMail" would give "E Mail", which is why it
        // is in the table above.
        const bool startsWord =
            c.isUpper() && i > 0 &&
            (columnName.at(i - 1).isLower() || (i + 1 < columnName.size() && columnName.at(i + 1).isLower()));
        if (startsWord)
            caption += QLatin1Char(' ');
        caption += c;
    }
    return caption;
}

} // namespace DisplayFormats

/*
 * Turns a column value into the text the data manager shows, and keeps two caches across calls:
 * date texts keyed by day and time texts keyed by whole second of the day. A date-time in SQLite's
 * stored text form is read by character position; any other form goes through the wall-clock
 * helpers. Both paths end as a day plus milliseconds since midnight, which then index the caches.
 * Floats get up to 15 significant digits and the workstation's decimal separator, integers and
 * flags become whole numbers, and a value that does not convert falls back to its own text.
 */
#include "ValueText.h"

#include "app/DateTimeText.h"
#include "app/WorkstationLocale.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The digits at text[from, from + count) as a number; -1 when one of them is no digit.
int digits(const QString& text, qsizetype from, qsizetype count) {
    int number = 0;
    // Builds the number left to right, so "07" gives 0 and then 7; no bound is checked here, so
    // the caller must first make sure the text is long enough.
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

} // namespace

bool ValueTextFormatter::readStoredText(const QString& text, QDate& date, int& msecs) {
    // "yyyy-MM-dd", optionally followed by " hh:mm:ss" and ".zzz".
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return false;
    // A non-digit makes digits() return -1, which gives an invalid QDate, so the validity check
    // below also rejects bad characters in the date part.
    date = QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (!date.isValid())
        return false;
    msecs = 0;
    // Exactly ten characters is a date alone, which stands for midnight.
    if (text.size() == 10)
        return true;
    if (text.size() < 19 || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':'))
        return false;
    const int hours = digits(text, 11, 2), minutes = digits(text, 14, 2), seconds = digits(text, 17, 2);
    // A -1 from digits() fails the lower-bound tests, so non-digit times are rejected here.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return false;
    int millis = 0;
    // Milliseconds are accepted only when the text is exactly 23 characters with a dot at index
    // 19; lengths 20 to 22, or 24 and more, are rejected.
    if (text.size() == 23 && text[19] == QLatin1Char('.'))
        millis = digits(text, 20, 3);
    else if (text.size() != 19)
        return false;
    if (millis < 0)
        return false;
    // For 01:02:03.004 this is ((1*60+2)*60+3)*1000+4 = 3723004.
    msecs = ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
    return true;
}

QString ValueTextFormatter::text(const QVariant& value, ColumnKind kind) {
    // NULL gives empty text for every column kind.
    if (value.isNull())
        return QString();
    switch (kind) {
    case ColumnKind::DateTime: {
        QDate date;
        int msecs = 0;
        // On success the stored text has already filled date and msecs, so this branch has nothing
        // left to do.
        if (value.typeId() == QMetaType::QString && readStoredText(value.toString(), date, msecs)) {
            // SQLite's stored text: read by position, without building a date-time.
        } else {
            const QDateTime dateTime = value.typeId() == QMetaType::QDateTime ? ToWallDateTime(value.toDateTime())
                                       : value.typeId() == QMetaType::QDate   ? WallDayStart(value.toDate())
                                                                              : ParseSQLDateTime(value.toString());
            date = dateTime.date();
            msecs = dateTime.time().msecsSinceStartOfDay();
        }
        // Each distinct day is formatted once per formatter, using the C locale with the
        // workstation's full-year date format.
        auto dateText = m_dates.constFind(date);
        if (dateText == m_dates.cend())
            dateText =
                m_dates.insert(date, QLocale::c().toString(date, WorkstationLocale::current().fullYearDateFormat()));
        // A value at exactly midnight shows the date alone.
        if (msecs == 0)
            return *dateText;
        // Milliseconds are dropped before the lookup: 3723004 becomes second 3723, which is shown
        // as 01:02:03.
        const int second = msecs / 1000;
        auto timeText = m_times.constFind(second);
        if (timeText == m_times.cend())
            timeText = m_times.insert(second, FormatLocaleTime(QTime::fromMSecsSinceStartOfDay(second * 1000)));
        return *dateText + QLatin1Char(' ') + *timeText;
    }
    case ColumnKind::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Fifteen significant digits hide binary noise: 0.1+0.2 prints as "0.3", not
        // 0.30000000000000004.
        QString result = QString::number(number, 'g', 15);
        const QChar separator = WorkstationLocale::current().decimalSeparator;
        if (separator != QLatin1Char('.'))
            result.replace(QLatin1Char('.'), separator);
        return result;
    }
    case ColumnKind::Integer:
    case ColumnKind::Flag: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        // Flags are stored as numbers, so they print as 1 or 0; a value that does not convert
        // keeps its own text.
        return ok ? QString::number(number) : value.toString();
    }
    default:
        return value.toString();
    }
}

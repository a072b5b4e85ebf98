/*
 * Implements the date, time and hours conversions. The fixed SQL forms are written by zero-padding
 * each field and read with anchored regular expressions. Typed times go through TimeScanner, a
 * cursor over the text that skips blanks before each part, with designators and separators taken
 * from WorkstationLocale::current(). Every date-time produced comes from WallDateTime, so it
 * carries Qt::UTC. The Parse functions throw ChvError; the Try and Read functions return false or
 * an invalid value instead.
 */
#include "DateTimeText.h"

#include "ChvError.h"
#include "NumberText.h"
#include "TextHelpers.h"
#include "WorkstationLocale.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace {

// Invalid dates are written as this day, so SQL text never holds an empty date.
const QDate kDayZero(1899, 12, 30);

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The '0' fill pads on the left: padded(7, 2) gives "07". A longer value is not cut: padded(12345,
// 4) gives "12345".
QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString sqlDate(const QDate& date) {
    const QDate d = date.isValid() ? date : kDayZero;
    return padded(d.year(), 4) + QLatin1Char('-') + padded(d.month(), 2) + QLatin1Char('-') + padded(d.day(), 2);
}

// The date part "yyyy-M-d" at the start of the text; the rest after it is returned in rest.
bool scanSQLDate(const QString& text, QDate& date, QString& rest) {
    // The year needs exactly four digits, while month and day take one or two. A day that QDate
    // rejects, such as "2025-2-30", makes the function return false.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    rest = text.mid(match.capturedLength());
    return date.isValid();
}

// Only an optional sign followed by digits reaches toInt. Any other text leaves ok false, and
// toInt reports false on overflow, so both cases throw with the untrimmed text.
int parseInteger(const QString& text) {
    const QString trimmed = TrimBlanks(text);
    const bool signed_ = trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+'));
    bool ok = false;
    const int value = IsAllDigits(signed_ ? trimmed.mid(1) : trimmed) ? trimmed.toInt(&ok) : 0;
    if (!ok)
        throw ChvError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// A reader of typed times in the manner of the locale's time conversion: blanks may stand between the parts.
class TimeScanner {
public:
    // m_text is a reference, so the scanner must not outlive the string it reads.
    explicit TimeScanner(const QString& text)
        : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
    }

    // An empty symbol never matches. Otherwise a locale without a designator would match at every
    // position.
    bool scanString(const QString& symbol) {
        if (symbol.isEmpty())
            return false;
        skipBlanks();
        if (m_text.mid(m_pos, symbol.size()).compare(symbol, Qt::CaseInsensitive) != 0)
            return false;
        m_pos += symbol.size();
        return true;
    }

    bool scanChar(QChar c) {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Up to four digits (reading stops once the number reaches 1000).
    bool scanNumber(int& number) {
        skipBlanks();
        number = 0;
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isAsciiDigit(m_text.at(m_pos)) && number < 1000) {
            number = number * 10 + m_text.at(m_pos).digitValue();
            ++m_pos;
        }
        return m_pos > start;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

// The designator scanned at the scanner's position: 0 for the morning, 12 for the afternoon, -1 for none.
int scanDesignator(TimeScanner& scanner, const WorkstationLocale& locale) {
    // The locale's designator is tried before the English one. Both checks skip leading blanks and
    // ignore case.
    if (scanner.scanString(locale.amDesignator) || scanner.scanString(QStringLiteral("AM")))
        return 0;
    if (scanner.scanString(locale.pmDesignator) || scanner.scanString(QStringLiteral("PM")))
        return 12;
    return -1;
}

// Only the first letter counts, compared without regard to case: with the designator "PM", "p"
// matches.
bool firstLetterMatches(QChar c, const QString& designator) {
    return !designator.isEmpty() && c.toUpper() == designator.at(0).toUpper();
}

} // namespace

QDateTime WallDateTime(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime ToWallDateTime(const QDateTime& value) {
    // A local date-time inside a clock-change gap is invalid but still knows its date and time of day.
    return WallDateTime(value.date(), value.time());
}

QDateTime WallDayStart(const QDate& date) {
    return WallDateTime(date, QTime(0, 0));
}

// 2025-03-04 09:05:07.250 gives "2025-03-04 09:05:07.250"; an invalid value gives day zero at
// 00:00:00.000.
QString FormatSQLDateTime(const QDateTime& value) {
    const bool valid = value.isValid();
    const QTime t = valid ? value.time() : QTime(0, 0);
    return sqlDate(valid ? value.date() : kDayZero) + QLatin1Char(' ') + padded(t.hour(), 2) + QLatin1Char(':') +
           padded(t.minute(), 2) + QLatin1Char(':') + padded(t.second(), 2) + QLatin1Char('.') + padded(t.msec(), 3);
}

QString FormatSQLDate(const QDateTime& value) {
    return sqlDate(value.isValid() ? value.date() : kDayZero);
}

QString FormatSQLDate(const QDate& value) {
    return sqlDate(value);
}

QDate ParseSQLDate(const QString& text) {
    QDate date;
    QString rest;
    // The match must use up the whole trimmed text, so "2025-03-04x" throws.
    if (!scanSQLDate(TrimBlanks(text), date, rest) || !rest.isEmpty())
        throw ChvError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

QDateTime ParseSQLDateTime(const QString& text) {
    // The time part is optional, may follow a blank or "T" plus more whitespace, and must reach
    // the end of the text.
    static const QRegularExpression timePattern(
        QStringLiteral("^(?:[ T]\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d+))?)?)?$"));
    // Every failure path throws this same message, which quotes the caller's untrimmed text.
    const ChvError failure(QStringLiteral("'%1' is not a valid date and time").arg(text));
    QDate date;
    QString rest;
    if (!scanSQLDate(TrimBlanks(text), date, rest))
        throw failure;
    const QRegularExpressionMatch match = timePattern.match(rest);
    if (!match.hasMatch())
        throw failure;
    if (match.captured(1).isEmpty())
        return WallDayStart(date);
    const QString fraction = match.captured(4);
    // The fraction is padded and cut to three digits. ".5" gives 500 ms, ".25" gives 250 ms, and
    // ".123456" gives 123 ms, cut rather than rounded.
    const int msec = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), msec);
    // Hours above 23 or minutes and seconds above 59 throw.
    if (!time.isValid())
        throw failure;
    return WallDateTime(date, time);
}

QString FormatTimeHMS(const QDateTime& value) {
    return FormatTimeHMS(value.time());
}

QString FormatTimeHMS(const QTime& value) {
    const QTime t = value.isValid() ? value : QTime(0, 0);
    return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

// -1.999 gives magnitude 1.999 and minutes RoundHalfEven(59.94) = 60, which carries to "-2:0".
// -0.001 rounds to 0:0 and loses its sign.
QString FormatHoursHM(double hours) {
    const bool negative = hours < 0;
    const double magnitude = std::fabs(hours);
    double whole = std::trunc(magnitude);
    double minutes = RoundHalfEven((magnitude - whole) * 60.0);
    if (minutes >= 60.0) {
        whole += 1.0;
        minutes -= 60.0;
    }
    const QString sign = (negative && (whole > 0 || minutes > 0)) ? QStringLiteral("-") : QString();
    return sign + QString::number(static_cast<qint64>(whole)) + WorkstationLocale::current().timeSeparator +
           QString::number(static_cast<qint64>(minutes));
}

double ParseHoursHM(const QString& text) {
    // Without a separator, before is empty and toInt fails on it, so parseInteger throws. "7:30"
    // gives 7 + 30/60 = 7.5.
    const qsizetype separator = text.indexOf(WorkstationLocale::current().timeSeparator);
    const QString before = separator < 0 ? QString() : text.left(separator);
    const QString after = separator < 0 ? text : text.mid(separator + 1);
    const int hours = parseInteger(before);
    const int minutes = parseInteger(after);
    return hours + minutes / 60.0;
}

double ParseTypedHours(const QString& text) {
    const QString trimmed = text.trimmed();
    // Only text holding the time separator is read as hours and minutes; anything else goes to the
    // number reader.
    if (trimmed.contains(WorkstationLocale::current().timeSeparator))
        return ParseHoursHM(trimmed);
    return ReadTypedNumber(trimmed, QStringLiteral("Hours"), NumberKind::Hours);
}

QString DayName(int day, int length) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Day 8 gives Sunday; day 14 leaves 0 and an empty name. A length longer than the name returns
    // the whole name.
    if (day > 7)
        day %= 7;
    if (day < 1 || length <= 0)
        return QString();
    return QString::fromLatin1(names[day - 1]).left(length);
}

QDate WeekStart(const QDate& value, int firstDay) {
    // Qt's dayOfWeek runs from 1 (Monday) to 7 (Sunday). %7+1 turns Sunday into 1 and Saturday
    // into 7. A Wednesday (4) with firstDay 2 (Monday) gives k = 2, so two days back. A Sunday (1)
    // with firstDay 2 gives -1 + 7 = 6 days back.
    const int weekday = value.dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
    int k = weekday - firstDay;
    if (weekday < firstDay)
        k += 7;
    return value.addDays(-k);
}

QDateTime WeekStart(const QDateTime& value, int firstDay) {
    const int weekday = value.date().dayOfWeek() % 7 + 1;
    int k = weekday - firstDay;
    if (weekday < firstDay)
        k += 7;
    // addDays on the Qt::UTC value keeps the time of day unchanged.
    return value.addDays(-k);
}

bool IsTwentyFourHourClock() {
    return WorkstationLocale::current().twentyFourHour;
}

QString WindowsUserName() {
    // The password database entry of the real user id is used first, then USER, then LOGNAME; the
    // result is empty when none gives a name.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

QString WorkstationName() {
    return QSysInfo::machineHostName().left(64);
}

// The designator is looked for before the digits. Only when none is found there is it looked for
// again after the last number.
bool TryParseLocaleTime(const QString& text, QTime* time) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    TimeScanner scanner(text);
    int baseHour = scanDesignator(scanner, locale);
    if (baseHour >= 0)
        scanner.skipBlanks();
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!scanner.scanNumber(hour))
        return false;
    // A separator must be followed by digits; "9:" fails.
    if (scanner.scanChar(locale.timeSeparator)) {
        if (!scanner.scanNumber(minute))
            return false;
        if (scanner.scanChar(locale.timeSeparator)) {
            if (!scanner.scanNumber(second))
                return false;
            if (scanner.scanChar(locale.decimalSeparator) && !scanner.scanNumber(msec))
                return false;
        }
    }
    if (baseHour < 0)
        baseHour = scanDesignator(scanner, locale);
    // With a designator, "12 AM" gives 0, "12 PM" gives 12 and "3 PM" gives 15. Hour 0 passes, so
    // "0:00 PM" is noon.
    if (baseHour >= 0) {
        if (hour > 12)
            return false; // "00:00:00 AM", as the time fields show an empty time, reads as midnight
        if (hour == 12)
            hour = 0;
        hour += baseHour;
    }
    // Trailing blanks are allowed; any other leftover character rejects the text.
    scanner.skipBlanks();
    if (!scanner.atEnd())
        return false;
    const QTime result(hour, minute, second, msec);
    if (!result.isValid())
        return false;
    // A null pointer only checks the text, which is how IsValidTime uses it.
    if (time)
        *time = result;
    return true;
}

QTime ParseLocaleTime(const QString& text) {
    QTime time;
    if (!TryParseLocaleTime(text, &time))
        throw ChvError(QStringLiteral("'%1' is not a valid time").arg(text));
    return time;
}

bool IsValidTime(const QString& text) {
    return TryParseLocaleTime(text, nullptr);
}

QString NormalizeTimeText(const QString& text, bool twelveHour) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    const QChar separator = locale.timeSeparator;
    const QString morning = QLatin1Char(' ') + locale.amDesignator;
    const QString afternoon = QLatin1Char(' ') + locale.pmDesignator;
    const QString zero = QStringLiteral("00");
    // In the twelve-hour form an empty text always gets the morning designator.
    if (text.isEmpty())
        return zero + separator + zero + separator + zero + (twelveHour ? morning : QString());

    auto isDesignatorLetter = [&](QChar c) {
        return firstLetterMatches(c, locale.amDesignator) || firstLetterMatches(c, locale.pmDesignator);
    };
    QString designator;
    QString groups[3];
    qsizetype pos = 0;
    const qsizetype n = text.size();
    // "9:30p": the first group takes "9" and becomes "09", and the ":" is skipped. The second
    // group takes "30" and stops at "p". The third group reads "p" as the afternoon designator and
    // gets "00". The result is "09:30:00 PM".
    for (QString& digits : groups) {
        while (pos < n) {
            const QChar c = text.at(pos);
            if (isAsciiDigit(c)) {
                if (digits.size() == 2)
                    break; // the group is full; the digit starts the next group
                digits += c;
                ++pos;
            } else if (c == separator || !digits.isEmpty()) {
                break;
            } else {
                if (firstLetterMatches(c, locale.amDesignator))
                    designator = morning;
                else if (firstLetterMatches(c, locale.pmDesignator))
                    designator = afternoon;
                ++pos;
            }
        }
        if (digits.size() == 1)
            digits.prepend(QLatin1Char('0'));
        // A single separator or other character between groups is skipped. A designator letter is
        // left for the next group's leading scan.
        if (pos < n && !isAsciiDigit(text.at(pos)) && !isDesignatorLetter(text.at(pos)))
            ++pos;
    }
    // A designator typed after the seconds ("09:30:00 PM") still counts.
    for (; pos < n; ++pos) {
        if (firstLetterMatches(text.at(pos), locale.amDesignator))
            designator = morning;
        else if (firstLetterMatches(text.at(pos), locale.pmDesignator))
            designator = afternoon;
    }
    QString& hours = groups[0];
    if (hours.isEmpty())
        hours = QStringLiteral("01");
    for (int i = 1; i < 3; ++i) {
        if (groups[i].isEmpty())
            groups[i] = zero;
    }
    // Only the 24-hour form changes hours; twelve-hour text keeps "13" as typed.
    if (!twelveHour && hours == QLatin1String("24"))
        hours = zero;
    if (designator.isEmpty())
        designator = morning;
    return hours + separator + groups[1] + separator + groups[2] + (twelveHour ? designator : QString());
}

QString InferDayHalf(const QString& earlier, const QString& later) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    const QString& am = locale.amDesignator;
    const QString& pm = locale.pmDesignator;
    // A blank later text is returned as it is, spaces included.
    if (TrimBlanks(later).isEmpty())
        return later;
    const bool morning = !am.isEmpty() && earlier.contains(am, Qt::CaseInsensitive);
    const bool afternoon = !pm.isEmpty() && earlier.contains(pm, Qt::CaseInsensitive);
    if (!morning && !afternoon)
        return later;
    // A letter matching a designator means the user already chose a half: "3p" comes back
    // unchanged.
    for (QChar c : later) {
        if (firstLetterMatches(c, am) || firstLetterMatches(c, pm))
            return later;
    }
    const int h1 = FirstInteger(earlier);
    const int h2 = FirstInteger(later);
    const QString upper = later.toUpper();
    const QString twelve = QStringLiteral("12");
    bool inAfternoon = false;
    if (h2 < h1 && morning)
        inAfternoon = true; // past noon: 11 AM then 1
    else if (h2 < h1 && afternoon && earlier.startsWith(twelve))
        inAfternoon = true; // 12:30 PM then 1
    else if (h1 < h2 && afternoon)
        inAfternoon = true; // 1 PM then 3
    else if (h1 < h2 && morning && upper.startsWith(twelve))
        inAfternoon = true; // 8 AM then 12:30 (noon)
    else if (h1 == h2 && afternoon)
        inAfternoon = true;
    // "1 PM" then "3:00" gives h1 < h2 with an afternoon time, so the result is "3:00PM". "8 AM"
    // then "9" gives "9AM".
    return upper + (inAfternoon ? pm : am);
}

QString FormatLocaleTime(const QTime& time) {
    return FormatLocaleTime(time, WorkstationLocale::current().longTimeFormat);
}

// Format "h:mm:ss AP" at 15:05 with ":" and "PM": the hour becomes "3", AP becomes "'PM'" and each
// ":" becomes "':'". toString then gives "3:05:00 PM".
QString FormatLocaleTime(const QTime& time, const QString& timeFormat) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    QString format = timeFormat;
    // The day-half token becomes the workstation's designator, quoted so that its letters are not format letters.
    const QString designator = time.hour() < 12 ? locale.amDesignator : locale.pmDesignator;
    // This pattern also matches any lone "a" or "A" in the format.
    static const QRegularExpression dayHalf(QStringLiteral("[Aa][Pp]|[Aa]"));
    // A quoted designator alone would leave the hours on the 24-hour clock: the hours follow the day half first.
    if (format.contains(dayHalf) && time.isValid()) {
        const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        static const QRegularExpression hours(QStringLiteral("hh|h"));
        const QRegularExpressionMatch match = hours.match(format);
        if (match.hasMatch())
            // Digits are no format letters: they need no quotes.
            format.replace(match.capturedStart(), match.capturedLength(),
                           match.capturedLength() == 2 ? QStringLiteral("%1").arg(hour12, 2, 10, QLatin1Char('0'))
                                                       : QString::number(hour12));
    }
    format.replace(dayHalf, QLatin1Char('\'') + QString(designator).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                QLatin1Char('\''));
    // The colon is replaced last, after the designator has been quoted.
    format.replace(QLatin1Char(':'), QLatin1Char('\'') + QString(locale.timeSeparator) + QLatin1Char('\''));
    return time.toString(format);
}

QString FormatShownDateTime(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    // The C locale renders the workstation's format, so month names come out in English;
    // readShownDate reads them back with the same locale.
    return QLocale::c().toString(value.date(), WorkstationLocale::current().fullYearDateFormat()) + QLatin1Char(' ') +
           FormatLocaleTime(value.time());
}

namespace {

QDate readShownDate(const QString& text) {
    // A valid date with a year below 1000 is refused outright and the SQL form is not tried.
    const QDate date = QLocale::c().toDate(text, WorkstationLocale::current().fullYearDateFormat());
    if (date.isValid())
        return date.year() >= 1000 ? date : QDate();
    try {
        return ParseSQLDate(text);
    } catch (const ChvError&) {
        return {};
    }
}

} // namespace

// "2 Mar 2026 9:30 AM" tries "2", then "2 Mar", then "2 Mar 2026" as the date. The first split
// where both the date and the time read wins. Text without a blank reads only through dateAlone.
QDateTime ReadShownDateTime(const QString& text, bool dateAlone) {
    const QString trimmed = text.trimmed();
    if (dateAlone) {
        if (const QDate date = readShownDate(trimmed); date.isValid())
            return WallDayStart(date);
    }
    // Every blank is tried as the divider between the date and the time of day.
    for (qsizetype blank = trimmed.indexOf(QLatin1Char(' ')); blank > 0;
         blank = trimmed.indexOf(QLatin1Char(' '), blank + 1)) {
        const QDate date = readShownDate(trimmed.left(blank));
        QTime time;
        if (date.isValid() && TryParseLocaleTime(trimmed.mid(blank + 1).trimmed(), &time))
            return WallDateTime(date, time);
    }
    return {};
}

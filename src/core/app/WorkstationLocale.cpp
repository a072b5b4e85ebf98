/*
 * Turns a QLocale into the program's WorkstationLocale and keeps one process-wide instance of it.
 * fromLocale finds the separators by scanning the format strings it has just read, so the date and
 * time separators agree with those formats. current() and setCurrent() both work on a single
 * function-local static, which is built from the system locale on first use.
 */
#include "WorkstationLocale.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Letters, digits, spaces and the apostrophe that quotes literal text are skipped, so "dd.MM.yyyy"
// gives '.', while "d MMMM yyyy" has no separator and gives the fallback.
QChar firstSeparatorIn(const QString& format, QChar fallback) {
    for (QChar c : format) {
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}

WorkstationLocale& currentLocale() {
    // setCurrent assigns into this same object, so a reference returned earlier by current() sees
    // the new values.
    static WorkstationLocale locale = WorkstationLocale::fromSystem();
    return locale;
}

} // namespace

WorkstationLocale WorkstationLocale::fromSystem() {
    return fromLocale(QLocale::system());
}

WorkstationLocale WorkstationLocale::fromLocale(const QLocale& system) {
    WorkstationLocale locale;
    locale.shortDateFormat = system.dateFormat(QLocale::ShortFormat);
    // The time fields hold a time of day; the zone name of the long format has no place there.
    locale.longTimeFormat =
        system.timeFormat(QLocale::LongFormat).remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b"))).trimmed();
    locale.shortTimeFormat =
        system.timeFormat(QLocale::ShortFormat).remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b"))).trimmed();
    locale.dateSeparator = firstSeparatorIn(locale.shortDateFormat, QLatin1Char('/'));
    locale.timeSeparator = firstSeparatorIn(locale.longTimeFormat, QLatin1Char(':'));
    const QString decimal = system.decimalPoint();
    locale.decimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
    const QString group = system.groupSeparator();
    locale.groupSeparator = group.isEmpty() ? QLatin1Char(',') : group.at(0);
    if (!system.amText().isEmpty())
        locale.amDesignator = system.amText();
    if (!system.pmText().isEmpty())
        locale.pmDesignator = system.pmText();
    // A long time format without 'a' or 'A', such as "HH:mm:ss", counts as 24-hour; "h:mm:ss AP"
    // does not.
    locale.twentyFourHour = !locale.longTimeFormat.contains(QLatin1Char('A'), Qt::CaseInsensitive);
    return locale;
}

QChar WorkstationLocale::thousandsSeparator() const {
    if (groupSeparator != decimalSeparator)
        return groupSeparator;
    // Example: a decimal ',' with a group ',' gives '.', and a decimal '.' with a group '.' gives
    // ','.
    return decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

QString WorkstationLocale::fullYearDateFormat() const {
    // The year letters of a date format are one run of "y"; any run becomes "yyyy".
    static const QRegularExpression yearRun(QStringLiteral("y+"));
    QString format = shortDateFormat;
    return format.replace(yearRun, QStringLiteral("yyyy"));
}

const WorkstationLocale& WorkstationLocale::current() {
    return currentLocale();
}

void WorkstationLocale::setCurrent(const WorkstationLocale& locale) {
    currentLocale() = locale;
}

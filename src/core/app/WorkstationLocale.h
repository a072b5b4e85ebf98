#pragma once

#include <QLocale>
#include <QString>

// The workstation's regional settings as the program holds them: separators, date and time formats and the
// day-half designators. Read once from the system; tests set their own.
struct WorkstationLocale {
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalSeparator = QLatin1Char('.');
    // The separator a typed number may carry between groups of three digits ("1,250.00", "1.250,00").
    QChar groupSeparator = QLatin1Char(',');
    QString shortDateFormat = QStringLiteral("M/d/yyyy");  // Qt date format letters
    QString longTimeFormat = QStringLiteral("h:mm:ss AP"); // Qt time format letters
    QString shortTimeFormat = QStringLiteral("h:mm AP");   // the same without seconds, for grids and lists
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");
    bool twentyFourHour = false;

    // The group separator as typed numbers read it: groupSeparator, unless a locale set up by hand gives it the
    // decimal separator's character, in which case "." or "," (whichever is not the decimal separator).
    QChar thousandsSeparator() const;
    // The short date format with its year written with four digits ("M/d/yy" gives "M/d/yyyy"): the form of
    // every date a user can edit, so that what is shown reads back as the same day.
    QString fullYearDateFormat() const;

    // The settings of the system locale (QLocale::system()).
    static WorkstationLocale fromSystem();
    // The settings of a named locale, as fromSystem reads the system's.
    static WorkstationLocale fromLocale(const QLocale& system);

    // The locale the helpers use; the system's until someone sets another.
    static const WorkstationLocale& current();
    static void setCurrent(const WorkstationLocale& locale);
};

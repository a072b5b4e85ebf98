#pragma once

#include <QString>

// The workstation's regional settings as the program holds them: separators, date and time formats and the
// day-half designators. Read once from the system; tests set their own.
struct WorkstationLocale {
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("M/d/yyyy");  // Qt date format letters
    QString longTimeFormat = QStringLiteral("h:mm:ss AP"); // Qt time format letters
    QString shortTimeFormat = QStringLiteral("h:mm AP");   // the same without seconds, for grids and lists
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");
    bool twentyFourHour = false;

    // The settings of the system locale (QLocale::system()).
    static WorkstationLocale fromSystem();

    // The locale the helpers use; the system's until someone sets another.
    static const WorkstationLocale& current();
    static void setCurrent(const WorkstationLocale& locale);
};

#pragma once

#include <QChar>
#include <QString>

// How report values become text: the separators, the date and time formats (Qt format letters) and the currency
// symbol. The report run takes them from the workstation; tests set their own.
struct ValueFormatting {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    QString shortDateFormat = QStringLiteral("M/d/yyyy");
    QString shortTimeFormat = QStringLiteral("h:mm AP");
    QString longTimeFormat = QStringLiteral("h:mm:ss AP");
    QString currencySymbol = QStringLiteral("$");

    // The workstation's settings: separators and date formats of WorkstationLocale::current(), the short time
    // format, thousands separator and currency symbol of the system locale.
    static ValueFormatting fromWorkstation();
};

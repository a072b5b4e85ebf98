#pragma once

#include "data/BrowsedTables.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

// A value's plain text as the data manager shows, copies and exports it: numbers in the workstation's decimal
// notation, date-times in its short date format with a four-digit year (the form ColumnValueFromText reads back)
// followed by its long time format (the time left out at midnight), flags as 1 or 0, NULL as nothing. Date and time
// texts repeat on every row of a history, so each is formatted once per formatter.
class ValueTextFormatter {
public:
    QString text(const QVariant& value, ColumnKind kind);

private:
    // Reads the stored text form of a date-time ("yyyy-MM-dd hh:mm:ss.zzz" or a date alone); false when the text
    // has another form.
    static bool readStoredText(const QString& text, QDate& date, int& msecs);

    QHash<QDate, QString> m_dates;
    QHash<int, QString> m_times;
};

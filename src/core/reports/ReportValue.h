#pragma once

#include "reports/ExactDecimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

struct ValueFormatting;

// One value of a report expression: nothing (null), true/false, an exact decimal number, a text or a wall-clock
// date-time (held as Qt::UTC, the wall-clock date and time). Database values arrive through fromVariant.
// Conversions that do not apply throw ChvError with a message that names the value.
class ReportValue {
public:
    enum class Type { Null, Boolean, Number, Text, DateTime };

    ReportValue() = default;
    static ReportValue fromBoolean(bool value);
    static ReportValue fromNumber(const ExactDecimal& value);
    static ReportValue fromInteger(qint64 value);
    static ReportValue fromText(const QString& value);
    // A date-time taken as wall-clock date and time whatever its time zone; an invalid one gives null.
    static ReportValue fromDateTime(const QDateTime& value);
    // A database value: null stays null; whole numbers and doubles become numbers (a double by its shortest
    // decimal text, so that 12.1 stays 12.1); booleans, texts, dates (at midnight), times (on day zero,
    // 1899-12-30) and date-times keep their kind, and so does a text in the stored date-time form
    // "yyyy-MM-dd hh:mm:ss.zzz" (seconds and milliseconds optional), as SQLite returns date-times; anything else
    // becomes its text.
    static ReportValue fromVariant(const QVariant& value);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    // Null is false; a number is true when it is not zero; a text "true" or "false" (any case) counts as such.
    bool toBoolean() const;
    // Null is 0; true is 1 and false 0; a text must read as a number with "." as decimal point; a date-time is
    // the days since 1899-12-30 with the time as a fraction.
    ExactDecimal toNumber() const;
    // Null is the day zero; a number counts days from day zero; a text must be a date "yyyy-MM-dd" with an optional
    // time.
    QDateTime toDateTime() const;
    // The value as the report prints it without a display format: null empty, "True"/"False", numbers with the
    // decimal separator and no needless zeros, date-times in the short date format followed by the long time
    // format when the time is not midnight.
    QString toText(const ValueFormatting& formatting) const;
    // The value as an error message names it: number 12.5, text 'abc', date-time 2024-01-05 10:00:00, null.
    QString describe() const;

    // The same type and value (tests and aggregates use it); nulls are equal.
    bool operator==(const ReportValue& other) const;

private:
    Type m_type = Type::Null;
    bool m_boolean = false;
    ExactDecimal m_number;
    QString m_text;
    QDateTime m_dateTime;
};

#pragma once

#include "reports/ReportValue.h"

#include <QString>

#include <optional>

struct ValueFormatting;

// How a text object prints the values of its expressions. Each kind applies to values of its own type; other
// values print as they are, null prints as nothing.
//  - Number: numbers by a NumberPattern ("#,##0.00" when the pattern is empty);
//  - Currency: numbers as the currency symbol followed by the pattern ("#,##0.00" when empty), a minus sign first;
//  - Date: date-times, and texts holding a date "yyyy-MM-dd" with an optional time, by Qt date-time format
//    letters (the short date format when empty);
//  - Boolean: true/false as the two texts of the pattern "no text,yes text" ("False,True" when empty).
struct DisplayFormat {
    enum class Kind { None, Number, Currency, Date, Boolean };

    Kind kind = Kind::None;
    QString pattern;

    QString apply(const ReportValue& value, const ValueFormatting& formatting) const;

    // The names the template format uses: "number", "currency", "date", "boolean" (None has none).
    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString& name);

    bool operator==(const DisplayFormat& other) const = default;
};

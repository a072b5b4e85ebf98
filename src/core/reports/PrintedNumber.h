#pragma once

#include "reports/DisplayFormat.h"
#include "reports/ExactDecimal.h"
#include "reports/ReportValue.h"

#include <QString>

#include <optional>

struct ValueFormatting;

// A number as a text object printed it, so that a spreadsheet export holds the number the page shows (rounded to
// the printed decimals, 1,234.50 as 1234.5) with a cell format that prints it the same way.
struct PrintedNumber {
    ExactDecimal value; // as printed: rounded to its decimals
    int decimals = 0;
    bool grouped = false;   // printed with thousands separators
    QString currencySymbol; // printed in front of the digits; empty for none

    // The number a text printed for a value: when the value is a number and the text is that number alone, as
    // the display format prints numbers (a sign, the currency symbol, digits with or without thousands
    // separators, the decimal separator and decimals); nothing otherwise (a unit, brackets for negative numbers,
    // "-" for zero and any other text stay text).
    static std::optional<PrintedNumber> read(const ReportValue& value, const DisplayFormat& format,
                                             const QString& printed, const ValueFormatting& formatting);

    // The value in plain notation with its decimals: "1234.50".
    QString plainText() const { return value.toFixedText(decimals); }

    bool operator==(const PrintedNumber& other) const = default;
};

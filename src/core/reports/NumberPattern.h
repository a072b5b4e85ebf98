#pragma once

#include "reports/ExactDecimal.h"

#include <QString>

struct ValueFormatting;

// A number display pattern as report authors write them: "#,##0.00", "0.0 h", "#,##0.00;(#,##0.00);-".
//  - "0" is a digit that is always shown, "#" one shown only when needed; the digit marks after the first "." give
//    the decimals (the last "0" after the point sets how many are always shown, "#" up to how many);
//  - a "," among the integer digit marks groups thousands;
//  - "." and "," print as the decimal and thousands separators of the formatting;
//  - other characters, and text in single or double quotes, before the first or after the last digit mark are
//    printed as they stand;
//  - up to three sections separated by ";": for positive numbers, for negative ones (printed without a minus
//    sign), for zero.
// The value is rounded once to the pattern's decimals, halves away from zero. An empty pattern prints the plain
// value. A pattern with text between its digit marks or without any digit mark throws ChvError.
class NumberPattern {
public:
    static QString format(const QString& pattern, const ExactDecimal& value, const ValueFormatting& formatting);
};

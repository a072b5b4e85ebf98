#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// A number written in a file's own notation ("-12.345", "2.675", "1e+20", "3.5E-2": a point for decimals, whatever
// the workstation's locale) scaled by 10^decimals and rounded half away from zero, read digit by digit so that
// no binary fraction moves a half ("2.675" with two decimals is 268, not 267). Nothing for text that is not such a
// number (blanks, group separators, "nan", "inf") or whose scaled value does not fit 15 significant digits, which
// is what the money columns hold exactly.
std::optional<qint64> ScaledDecimal(const QString& text, int decimals);

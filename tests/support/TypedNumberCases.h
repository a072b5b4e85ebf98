/*
 * Supplies one shared table of typed number inputs, each with the value it should store or a
 * refusal, plus two workstation locales to read them under. The commaLocale flag of a case selects
 * which of the two locale helpers it belongs to, and kind selects the reading rules. The table is
 * built once on the first call and returned by reference, so every caller iterates the same cases
 * in the same order.
 */
#pragma once

#include "app/NumberText.h"
#include "app/WorkstationLocale.h"

#include <QString>
#include <optional>
#include <vector>

// Numbers as users type them, with what is stored or that they are refused: one table for the reader itself, the
// record editors and the data manager's cells. Money cases go to a rate, Count cases to a priority.
struct TypedNumberCase {
    const char* name;
    bool commaLocale; // decimals after ",", thousands grouped with "."; otherwise "." and ","
    NumberKind kind;
    QString typed;
    std::optional<double> stored; // nothing: refused
};

// Sets only the two separators; every other WorkstationLocale field keeps its default.
inline WorkstationLocale pointNumberLocale() {
    WorkstationLocale locale;
    locale.decimalSeparator = QLatin1Char('.');
    locale.groupSeparator = QLatin1Char(',');
    return locale;
}

// The mirror image of pointNumberLocale: comma for decimals, point for grouping.
inline WorkstationLocale commaNumberLocale() {
    WorkstationLocale locale;
    locale.decimalSeparator = QLatin1Char(',');
    locale.groupSeparator = QLatin1Char('.');
    return locale;
}

// The vector is a function-local static, so it is built once on the first call (the language makes
// that initialisation thread-safe) and lives until exit. The returned reference therefore stays
// valid.
inline const std::vector<TypedNumberCase>& TypedNumberCases() {
    using K = NumberKind;
    // An empty optional marks a refused input in the table below.
    const auto none = std::optional<double>();
    // Point cases come first, then comma cases; within each group come accepted Money cases,
    // refused Money cases, then Count cases. An empty text stores 0 rather than being refused, and
    // blanks around a sign are allowed. The same text can flip between accepted and refused with
    // the locale: 75,50 gives 75.5 under the comma locale but is refused under the point locale.
    // Count refuses decimals and 2147483648, one above the largest 32-bit int. 1e400 exceeds the
    // double range.
    static const std::vector<TypedNumberCase> cases{
        {"point decimals", false, K::Money, QStringLiteral("75.50"), 75.5},
        {"point grouped", false, K::Money, QStringLiteral("1,250.00"), 1250.0},
        {"point grouped estimate", false, K::Money, QStringLiteral("3,000.00"), 3000.0},
        {"point blanks and sign", false, K::Money, QStringLiteral(" -12.5 "), -12.5},
        {"point empty", false, K::Money, QString(), 0.0},
        {"point comma decimals", false, K::Money, QStringLiteral("75,50"), none},
        {"point word", false, K::Money, QStringLiteral("abc"), none},
        {"point currency sign", false, K::Money, QStringLiteral("$12.50"), none},
        {"point nan", false, K::Money, QStringLiteral("nan"), none},
        {"point infinity", false, K::Money, QStringLiteral("inf"), none},
        {"point exponent", false, K::Money, QStringLiteral("1e400"), none},
        {"point too large", false, K::Money, QStringLiteral("1,000,000,000,000"), none},
        {"point too long", false, K::Money, QString(400, QLatin1Char('9')), none},
        {"point whole", false, K::Count, QStringLiteral("1,000"), 1000.0},
        {"point word count", false, K::Count, QStringLiteral("high"), none},
        {"point count decimals", false, K::Count, QStringLiteral("2.5"), none},
        {"point count too large", false, K::Count, QStringLiteral("2147483648"), none},
        {"comma decimals", true, K::Money, QStringLiteral("75,50"), 75.5},
        {"comma grouped", true, K::Money, QStringLiteral("1.250,00"), 1250.0},
        {"comma grouped thousand", true, K::Money, QStringLiteral("1.000"), 1000.0},
        {"comma point decimals", true, K::Money, QStringLiteral("1.5"), none},
        {"comma point form", true, K::Money, QStringLiteral("1,250.00"), none},
        {"comma word", true, K::Money, QStringLiteral("ten"), none},
        {"comma nan", true, K::Money, QStringLiteral("NaN"), none},
        {"comma infinity sign", true, K::Money, QStringLiteral("\u221E"), none},
        {"comma too large", true, K::Money, QStringLiteral("1.000.000.000.000,00"), none},
        {"comma whole", true, K::Count, QStringLiteral("1.000"), 1000.0},
        {"comma word count", true, K::Count, QStringLiteral("forty"), none},
    };
    return cases;
}

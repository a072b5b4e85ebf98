/*
 * Turns a report value into printed text according to a format kind and an optional pattern. apply
 * formats a value only when its type matches the kind; any other value falls through to its plain
 * text, and null always prints nothing. kindName and kindFromName convert the kinds to and from
 * the names stored in templates.
 */
#include "reports/DisplayFormat.h"

#include "app/ChvError.h"

#include "reports/NumberPattern.h"
#include "reports/ValueFormatting.h"

namespace {

const QString DefaultNumberPattern = QStringLiteral("#,##0.00");

// Any ChvError from the conversion means the text is not a date.
bool readsAsDate(const ReportValue& value) {
    try {
        value.toDateTime();
        return true;
    } catch (const ChvError&) {
        return false;
    }
}

} // namespace

QString DisplayFormat::apply(const ReportValue& value, const ValueFormatting& formatting) const {
    if (value.isNull())
        return QString();
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Number:
        if (value.type() == ReportValue::Type::Number)
            return NumberPattern::format(pattern.isEmpty() ? DefaultNumberPattern : pattern, value.toNumber(),
                                         formatting);
        break;
    case Kind::Currency:
        if (value.type() == ReportValue::Type::Number) {
            // The absolute amount is formatted so that the sign can be placed before the currency
            // symbol: -1234.5 with "$" prints "-$1,234.50" when the separators are a comma and a
            // point.
            const QString number = NumberPattern::format(pattern.isEmpty() ? DefaultNumberPattern : pattern,
                                                         value.toNumber().absolute(), formatting);
            // Rounded to nothing, a small negative amount is no loss.
            const bool negative =
                value.toNumber().isNegative() &&
                NumberPattern::format(pattern.isEmpty() ? DefaultNumberPattern : pattern, value.toNumber(), formatting)
                    .startsWith(QLatin1Char('-'));
            return (negative ? QStringLiteral("-") : QString()) + formatting.currencySymbol + number;
        }
        break;
    case Kind::Date:
        // A date kept as text ("2024-03-01", as SQLite returns dates) is a date too.
        if (value.type() == ReportValue::Type::DateTime ||
            (value.type() == ReportValue::Type::Text && readsAsDate(value)))
            return value.toDateTime().toString(pattern.isEmpty() ? formatting.shortDateFormat : pattern);
        break;
    case Kind::Boolean:
        if (value.type() == ReportValue::Type::Boolean) {
            const QString texts = pattern.isEmpty() ? QStringLiteral("False,True") : pattern;
            // Section 0 is the false text and section 1 the true text: "No,Yes" prints "Yes" for
            // true. A pattern without a comma prints nothing for true.
            return texts.section(QLatin1Char(','), value.toBoolean() ? 1 : 0, value.toBoolean() ? 1 : 0);
        }
        break;
    }
    // Kind None, or a value whose type does not match the kind, prints as its plain text.
    return value.toText(formatting);
}

QString DisplayFormat::kindName(Kind kind) {
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::Number:
        return QStringLiteral("number");
    case Kind::Currency:
        return QStringLiteral("currency");
    case Kind::Date:
        return QStringLiteral("date");
    case Kind::Boolean:
        return QStringLiteral("boolean");
    }
    return QString();
}

std::optional<DisplayFormat::Kind> DisplayFormat::kindFromName(const QString& name) {
    // None is not tried because its name is empty, so an empty name finds no kind.
    for (Kind kind : {Kind::Number, Kind::Currency, Kind::Date, Kind::Boolean}) {
        if (kindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

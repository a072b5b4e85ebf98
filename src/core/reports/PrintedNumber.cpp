/*
 * Recovers the number from a text printed for a number value, for the spreadsheet export. read
 * strips a leading minus and, for currency formats, the required symbol, checks digits, groups and
 * decimals by hand, and builds the value with ExactDecimal::fromText; any other text gives
 * nothing.
 */
#include "reports/PrintedNumber.h"

#include "reports/ValueFormatting.h"

std::optional<PrintedNumber> PrintedNumber::read(const ReportValue& value, const DisplayFormat& format,
                                                 const QString& printed, const ValueFormatting& formatting) {
    if (value.type() != ReportValue::Type::Number)
        return std::nullopt;
    QString text = printed.trimmed();
    PrintedNumber number;
    // The minus must come first, before any currency symbol.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    if (format.kind == DisplayFormat::Kind::Currency && !formatting.currencySymbol.isEmpty()) {
        if (!text.startsWith(formatting.currencySymbol))
            return std::nullopt;
        number.currencySymbol = formatting.currencySymbol;
        text.remove(0, formatting.currencySymbol.size());
    }
    // Digits in groups of three after the first, then the decimals: read by hand, as every printed row comes here.
    QString whole;
    QString decimals;
    qsizetype i = 0;
    int groupDigits = 0;
    for (; i < text.size() && text[i] != formatting.decimalSeparator; ++i) {
        const QChar c = text[i];
        if (c == formatting.thousandSeparator && !whole.isEmpty() &&
            (!number.grouped ? groupDigits <= 3 : groupDigits == 3)) {
            number.grouped = true;
            groupDigits = 0;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            whole += c;
            ++groupDigits;
        } else {
            return std::nullopt;
        }
    }
    // A grouped number must end in a full group of three, and ".5" has no integer digits.
    if (whole.isEmpty() || (number.grouped && groupDigits != 3))
        return std::nullopt;
    if (i < text.size()) {
        decimals = text.mid(i + 1);
        if (decimals.isEmpty())
            return std::nullopt;
        for (const QChar c : decimals) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
    }
    const std::optional<ExactDecimal> read =
        ExactDecimal::fromText((negative ? QStringLiteral("-") : QString()) + whole +
                               (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals));
    if (!read)
        return std::nullopt;
    number.value = *read;
    // "1,234.50" gives 1234.50 with 2 decimals and grouped set.
    number.decimals = int(decimals.size());
    return number;
}

#include "interchange/DecimalText.h"

namespace {

// The largest magnitude kept: 15 significant digits, exact in a double as in every engine's money column.
constexpr qint64 Largest = 999'999'999'999'999;

} // namespace

std::optional<qint64> ScaledDecimal(const QString& text, int decimals) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    const auto peek = [&] { return at < trimmed.size() ? trimmed.at(at) : QChar(); };
    bool negative = false;
    if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+'))
        negative = trimmed.at(at++) == QLatin1Char('-');
    QString digits;     // every digit of the mantissa, leading zeros dropped
    int pointShift = 0; // digits after the decimal point
    bool anyDigit = false;
    bool point = false;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed.at(at);
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (!digits.isEmpty() || c != QLatin1Char('0'))
                digits += c;
            if (point)
                ++pointShift;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    int exponent = 0;
    if (peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) {
        ++at;
        bool exponentNegative = false;
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+'))
            exponentNegative = trimmed.at(at++) == QLatin1Char('-');
        const QString exponentDigits = trimmed.mid(at);
        bool ok = exponentDigits.size() <= 4;
        const int value = ok ? exponentDigits.toInt(&ok) : 0;
        if (!ok || exponentDigits.isEmpty() || !exponentDigits.front().isDigit())
            return std::nullopt;
        exponent = exponentNegative ? -value : value;
        at = trimmed.size();
    }
    if (at != trimmed.size())
        return std::nullopt;
    // value = digits × 10^(exponent - pointShift); scaled = digits × 10^(shift).
    const int shift = exponent - pointShift + decimals;
    if (digits.isEmpty())
        return 0;
    if (shift >= 0) {
        if (digits.size() + shift > 15)
            return std::nullopt;
        qint64 value = digits.toLongLong();
        for (int i = 0; i < shift; ++i)
            value *= 10;
        return negative ? -value : value;
    }
    // Digits beyond the scale: the first of them decides the rounding, half away from zero.
    const qsizetype kept = digits.size() + shift;
    if (kept > 15)
        return std::nullopt;
    qint64 value = kept > 0 ? digits.left(kept).toLongLong() : 0;
    if (kept >= 0 && digits.at(kept) >= QLatin1Char('5'))
        ++value;
    if (value > Largest)
        return std::nullopt;
    return negative ? -value : value;
}

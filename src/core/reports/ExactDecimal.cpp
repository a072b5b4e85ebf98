/*
 * Implements the decimal type as a signed 128-bit mantissa plus a count of decimals (scale). Every
 * result of a public operation passes through normalized, which rounds to MaxScale decimals half
 * away from zero, strips trailing zeros and throws ChvError once the size reaches 1e20. That keeps
 * the scale at most MaxScale and lets isWhole be a plain scale test. Text input goes through
 * parse, which builds the mantissa digit by digit and applies any exponent; fromDouble reuses it
 * on the shortest round-trip text of the double. Addition, subtraction and comparison first align
 * both mantissas to the larger scale, while multiplication and division work on the raw mantissas
 * and rescale afterwards.
 */
#include "reports/ExactDecimal.h"

#include "app/ChvError.h"

#include <QLocale>

namespace {

__extension__ using Int128 = __int128;

// Multiplies up from 1, so an exponent of 0 or below gives 1.
Int128 powerOfTen(int exponent) {
    Int128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Every value stays below 1e20 in size; with at most MaxScale decimals the mantissa stays below 1e36, far from the
// end of the 128-bit range, so sums and scalings of two values never overflow.
const Int128 IntegerLimit = powerOfTen(20);

// Shared by the range checks so that every overflow surfaces with the same ChvError message.
[[noreturn]] void overflow() {
    throw ChvError(QStringLiteral("Numeric overflow"));
}

// Magnitude used where remainders and digit extraction must not depend on the sign.
Int128 absolute128(Int128 value) {
    return value < 0 ? -value : value;
}

} // namespace

// Stores the pair as given, with no rounding or range check. Only paths that already keep the
// invariants use it directly: normalized, fromInteger (a qint64 is below 1e20), negation and
// absolute value.
ExactDecimal::ExactDecimal(Int128 mantissa, int scale)
    : m_mantissa(mantissa)
    , m_scale(scale) {}

ExactDecimal ExactDecimal::fromInteger(qint64 value) {
    return ExactDecimal(value, 0);
}

// Drops the last dropDigits digits. Integer division cuts towards zero, so the plain quotient is
// the truncation. With halfAwayFromZero the magnitude grows by one when the dropped part is at
// least half the divisor. Example: -2345 with one digit dropped gives quotient -234 and rest 5;
// since 5 * 2 >= 10 the result is -235.
ExactDecimal::Int128 ExactDecimal::roundedMantissa(Int128 mantissa, int dropDigits, bool halfAwayFromZero) {
    if (dropDigits <= 0)
        return mantissa;
    const Int128 divisor = powerOfTen(dropDigits);
    Int128 quotient = mantissa / divisor;
    const Int128 rest = absolute128(mantissa % divisor);
    if (halfAwayFromZero && rest * 2 >= divisor)
        quotient += mantissa < 0 ? -1 : 1;
    return quotient;
}

ExactDecimal ExactDecimal::normalized(Int128 mantissa, int scale) {
    // Rounding comes before zero stripping: 0.99999999999999999 (17 nines) rounds to mantissa
    // 10^16 at scale 16, which the loop then reduces to 1 at scale 0.
    if (scale > MaxScale) {
        mantissa = roundedMantissa(mantissa, scale - MaxScale, true);
        scale = MaxScale;
    }
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    // The limit grows with the scale. At scale 2 the mantissa must stay below 1e20 * 100 = 1e22,
    // so 99999999999999999999.99 passes and 1e20 throws.
    if (absolute128(mantissa) >= IntegerLimit * powerOfTen(scale))
        overflow();
    return ExactDecimal(mantissa, scale);
}

// Returns nothing for text with no digit, a stray character, a second point, an exponent outside
// -100 to 100, too many integer digits, or a value out of range. Excess decimals also give nothing
// when roundExcessDecimals is false.
std::optional<ExactDecimal> ExactDecimal::parse(const QString& text, bool roundExcessDecimals) {
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < trimmed.size() && (trimmed[pos] == QLatin1Char('-') || trimmed[pos] == QLatin1Char('+')))
        negative = trimmed[pos++] == QLatin1Char('-');
    Int128 mantissa = 0;
    int digits = 0;
    int decimals = 0;
    int droppedIntegerDigits = 0; // digits beyond what the mantissa holds (the value is then out of range anyway)
    bool point = false;
    for (; pos < trimmed.size(); ++pos) {
        const QChar c = trimmed[pos];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // A second point falls through to this test and stops the loop. It is neither an exponent
        // nor the end, so the text is refused below.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        ++digits;
        // Once the mantissa reaches 1e37, another digit could overflow it. Further digits are then
        // only counted: integer digits make the parse fail below, and decimal digits are left out.
        if (mantissa >= powerOfTen(37)) {
            if (!point)
                ++droppedIntegerDigits;
            continue;
        }
        mantissa = mantissa * 10 + (c.unicode() - '0');
        if (point)
            ++decimals;
    }
    if (digits == 0)
        return std::nullopt;
    int exponent = 0;
    if (pos < trimmed.size() && (trimmed[pos] == QLatin1Char('e') || trimmed[pos] == QLatin1Char('E'))) {
        bool ok = false;
        // Everything after the e must read as a whole number. "2e-3" gives -3, while "2e" or
        // "2e3x" fail toInt.
        exponent = trimmed.mid(pos + 1).toInt(&ok);
        if (!ok || exponent > 100 || exponent < -100)
            return std::nullopt;
        pos = trimmed.size();
    }
    if (pos != trimmed.size() || droppedIntegerDigits > 0)
        return std::nullopt;
    // Example: "1.5e3" gives mantissa 15 with one decimal and exponent 3, so the scale is -2 and
    // the mantissa becomes 1500 at scale 0. "25e-3" gives scale 3, that is 0.025.
    int scale = decimals - exponent;
    if (scale < 0) {
        // A nonzero mantissa scaled by more than 10^20 is at least 1e21 and out of range anyway.
        // Zero may be scaled, so "0e50" reads as 0.
        if (mantissa != 0 && -scale > 20)
            return std::nullopt;
        mantissa *= powerOfTen(-scale);
        scale = 0;
    }
    // Trailing zeros go before the MaxScale test, so "1.50000000000000000000" counts as one
    // decimal and fromText accepts it.
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    if (scale > MaxScale) {
        if (!roundExcessDecimals)
            return std::nullopt;
        mantissa = roundedMantissa(mantissa, scale - MaxScale, true);
        scale = MaxScale;
    }
    // The sign goes on last. Rounding the magnitude half away from zero gives the same result as
    // rounding the signed value that way.
    if (negative)
        mantissa = -mantissa;
    try {
        // normalized throws at 1e20 or more in size; here that becomes an empty result.
        return normalized(mantissa, scale);
    } catch (const ChvError&) {
        return std::nullopt;
    }
}

std::optional<ExactDecimal> ExactDecimal::fromDouble(double value) {
    if (!qIsFinite(value))
        return std::nullopt;
    // Example: 1e-20 prints as "1e-20" and parses at scale 20. Rounding that to 16 decimals gives
    // 0, which the parse then accepts.
    return parse(QString::number(value, 'g', QLocale::FloatingPointShortest), true);
}

std::optional<ExactDecimal> ExactDecimal::fromText(const QString& text) {
    return parse(text, false);
}

// Scales the mantissa with fewer decimals up to the larger scale; for example, 1.5 and 0.25 become
// 150 and 25 at scale 2. With both values below 1e20 and scales at most MaxScale, the results stay
// below 1e36.
void ExactDecimal::align(const ExactDecimal& a, const ExactDecimal& b, Int128* ma, Int128* mb, int* scale) {
    *scale = qMax(a.m_scale, b.m_scale);
    *ma = a.m_mantissa * powerOfTen(*scale - a.m_scale);
    *mb = b.m_mantissa * powerOfTen(*scale - b.m_scale);
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal& other) const {
    Int128 a = 0, b = 0;
    int scale = 0;
    align(*this, other, &a, &b, &scale);
    return normalized(a + b, scale);
}

ExactDecimal ExactDecimal::operator-(const ExactDecimal& other) const {
    Int128 a = 0, b = 0;
    int scale = 0;
    align(*this, other, &a, &b, &scale);
    return normalized(a - b, scale);
}

ExactDecimal ExactDecimal::operator-() const {
    return ExactDecimal(-m_mantissa, m_scale);
}

// Example: 0.5 * 0.25 multiplies 5 by 25, giving 125 at scale 1 + 2 = 3, that is 0.125. The raw
// scale can reach 2 * MaxScale, which normalized rounds back.
ExactDecimal ExactDecimal::operator*(const ExactDecimal& other) const {
    Int128 a = m_mantissa, b = other.m_mantissa;
    int scaleA = m_scale, scaleB = other.m_scale;
    Int128 product = 0;
    // Two long mantissas can overflow the 128 bits before the result is cut to MaxScale decimals: give up the
    // last decimals of the longer one until the product fits.
    while (__builtin_mul_overflow(a, b, &product)) {
        // With no decimals left to give up, the whole-number parts alone overflow 128 bits, far
        // beyond the 1e20 range.
        if (scaleA == 0 && scaleB == 0)
            overflow();
        if (scaleA >= scaleB) {
            a = roundedMantissa(a, 1, true);
            --scaleA;
        } else {
            b = roundedMantissa(b, 1, true);
            --scaleB;
        }
    }
    return normalized(product, scaleA + scaleB);
}

ExactDecimal ExactDecimal::operator/(const ExactDecimal& other) const {
    if (other.isZero())
        throw ChvError(QStringLiteral("Division by zero"));
    // value = (a / b) * 10^(scaleB - scaleA); the quotient a / b is worked out by long division to as many
    // decimals as the result keeps, plus one for rounding.
    const Int128 divisor = absolute128(other.m_mantissa);
    Int128 rest = absolute128(m_mantissa);
    Int128 quotient = rest / divisor;
    rest %= divisor;
    // Scales never exceed MaxScale, so this count is at least 1, and the quotient always ends with
    // MaxScale + 1 decimals. Example: 1 / 3 starts with quotient 0 and rest 1; 17 steps give 17
    // threes at scale 17, which normalized rounds to 16 threes.
    const int digits = MaxScale + 1 + other.m_scale - m_scale;
    for (int i = 0; i < digits; ++i) {
        // Checked before each multiplication by 10 so that the quotient cannot leave the 128-bit
        // range.
        if (quotient >= powerOfTen(37))
            overflow();
        rest *= 10;
        quotient = quotient * 10 + rest / divisor;
        rest %= divisor;
    }
    // The long division ran on magnitudes, so the sign is set once here. The rounding in
    // normalized is symmetric, so -1 / 3 is exactly the negation of 1 / 3.
    if ((m_mantissa < 0) != (other.m_mantissa < 0))
        quotient = -quotient;
    return normalized(quotient, m_scale - other.m_scale + digits);
}

ExactDecimal ExactDecimal::integerDivide(const ExactDecimal& other) const {
    // The quotient is rounded to MaxScale decimals first and then cut towards zero: 7 div 2 is 3.5
    // cut to 3, and -7 div 2 is -3.
    return (*this / other).truncated(0);
}

ExactDecimal ExactDecimal::remainder(const ExactDecimal& other) const {
    // Example: -7 mod 2 is -7 - (-3 * 2) = -1, which takes the sign of the dividend.
    return *this - integerDivide(other) * other;
}

ExactDecimal ExactDecimal::rounded(int decimals) const {
    // Out-of-range counts are clamped to 0..MaxScale. A value with no more decimals than asked is
    // returned as it is.
    decimals = qBound(0, decimals, MaxScale);
    if (m_scale <= decimals)
        return *this;
    return normalized(roundedMantissa(m_mantissa, m_scale - decimals, true), decimals);
}

ExactDecimal ExactDecimal::truncated(int decimals) const {
    decimals = qBound(0, decimals, MaxScale);
    if (m_scale <= decimals)
        return *this;
    return normalized(roundedMantissa(m_mantissa, m_scale - decimals, false), decimals);
}

ExactDecimal ExactDecimal::absolute() const {
    return ExactDecimal(absolute128(m_mantissa), m_scale);
}

int ExactDecimal::compare(const ExactDecimal& other) const {
    Int128 a = 0, b = 0;
    int scale = 0;
    align(*this, other, &a, &b, &scale);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool ExactDecimal::isWhole() const {
    // Correct only because stored mantissas have no trailing zeros, so 2.0 is held as mantissa 2
    // at scale 0.
    return m_scale == 0;
}

double ExactDecimal::toDouble() const {
    // Converts through the decimal text rather than dividing the mantissa by a power of ten.
    return toText().toDouble();
}

qint64 ExactDecimal::toInteger() const {
    // Integer division cuts towards zero, so -2.7 gives -2.
    const Int128 whole = m_mantissa / powerOfTen(m_scale);
    if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min())
        overflow();
    return static_cast<qint64>(whole);
}

// Digits are taken from the low end and zero-padded so that at least one digit precedes the point.
// Example: mantissa -5 at scale 3 gives "5", padded to "0005", then "0.005" and finally "-0.005".
QString ExactDecimal::toText() const {
    Int128 rest = absolute128(m_mantissa);
    QString digits;
    do {
        digits.prepend(QChar(QLatin1Char(static_cast<char>('0' + static_cast<int>(rest % 10)))));
        rest /= 10;
    } while (rest != 0);
    if (digits.size() <= m_scale)
        digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
    if (m_scale > 0)
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    if (m_mantissa < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString ExactDecimal::toFixedText(int decimals) const {
    decimals = qBound(0, decimals, MaxScale);
    // Rounding first leaves at most decimals digits after the point, so the padding count is never
    // negative. For example, 12.5 with 2 prints "12.5" and gains one zero to become "12.50"; 3
    // with 2 first gains a point, giving "3.00".
    QString text = rounded(decimals).toText();
    if (decimals == 0)
        return text;
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        text += QLatin1Char('.');
        point = text.size() - 1;
    }
    const qsizetype have = text.size() - point - 1;
    text += QString(decimals - have, QLatin1Char('0'));
    return text;
}

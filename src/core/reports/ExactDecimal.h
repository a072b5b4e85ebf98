#pragma once

#include <QString>

#include <optional>

// A decimal number held exactly as a whole-number mantissa and a count of decimals, so that amounts of money add up
// to the cent without the drift of binary fractions (0.1 + 0.2 is 0.3). Report expressions compute every number
// with it. Sums, differences and products are exact; quotients are cut to MaxScale decimals, rounded half away
// from zero. A result of 1e20 or more (in size) throws ChvError ("Numeric overflow").
class ExactDecimal {
public:
    // The most decimals a value keeps.
    static constexpr int MaxScale = 16;

    ExactDecimal() = default;
    static ExactDecimal fromInteger(qint64 value);
    // The shortest decimal text that reads back as the same double, so that 0.1 becomes exactly 0.1. Returns
    // nothing for an infinite or NaN value or one beyond the range.
    static std::optional<ExactDecimal> fromDouble(double value);
    // Text with "." as decimal point: an optional sign, digits with at most one point, optionally an exponent
    // ("e-3"), blanks around allowed. Returns nothing when the text is no such number or it needs more than
    // MaxScale decimals or is beyond the range.
    static std::optional<ExactDecimal> fromText(const QString& text);

    ExactDecimal operator+(const ExactDecimal& other) const;
    ExactDecimal operator-(const ExactDecimal& other) const;
    ExactDecimal operator*(const ExactDecimal& other) const;
    // Throws ChvError ("Division by zero") when other is zero.
    ExactDecimal operator/(const ExactDecimal& other) const;
    ExactDecimal operator-() const;
    // Whole-number division, cut towards zero; throws as operator/.
    ExactDecimal integerDivide(const ExactDecimal& other) const;
    // The remainder of the division cut towards zero (sign of this value); throws as operator/.
    ExactDecimal remainder(const ExactDecimal& other) const;

    // Rounded to that many decimals (0 to MaxScale), halves away from zero: 2.345 gives 2.35, -2.5 gives -3.
    ExactDecimal rounded(int decimals) const;
    // Cut to that many decimals towards zero.
    ExactDecimal truncated(int decimals) const;
    ExactDecimal absolute() const;

    int compare(const ExactDecimal& other) const;
    bool operator==(const ExactDecimal& other) const { return compare(other) == 0; }
    bool operator<(const ExactDecimal& other) const { return compare(other) < 0; }
    bool isZero() const { return m_mantissa == 0; }
    bool isNegative() const { return m_mantissa < 0; }
    bool isWhole() const;

    double toDouble() const;
    // The value cut to a whole number; throws ChvError ("Numeric overflow") beyond the range of qint64.
    qint64 toInteger() const;
    // Plain notation with "." and no needless zeros: "12.5", "-0.25", "3".
    QString toText() const;
    // Plain notation with exactly that many decimals after rounding (halves away from zero): "12.50".
    QString toFixedText(int decimals) const;

private:
    __extension__ using Int128 = __int128;

    ExactDecimal(Int128 mantissa, int scale);
    // Rounds to MaxScale, drops trailing zeros and checks the range; throws ChvError ("Numeric overflow").
    static ExactDecimal normalized(Int128 mantissa, int scale);
    static std::optional<ExactDecimal> parse(const QString& text, bool roundExcessDecimals);
    static Int128 roundedMantissa(Int128 mantissa, int dropDigits, bool halfAwayFromZero);
    static void align(const ExactDecimal& a, const ExactDecimal& b, Int128* ma, Int128* mb, int* scale);

    Int128 m_mantissa = 0;
    int m_scale = 0; // value = mantissa / 10^scale; kept without trailing zeros in the mantissa
};

/*
 * Converts between text and doubles in two ways. The first is strict reading of typed field input
 * by kind: ReadTypedNumber uses readTyped with thousands grouping, decimal limits and range
 * checks, and throws a ChvError that names the field. The second is a set of lenient helpers,
 * built on toCForm and tryConvert, that accept a plain sign, digits, separator and exponent with
 * either the workstation separator or a dot. Both paths rewrite the text into C form and parse it
 * with the C locale. The rounding helpers first snap values that lie within a relative 1e-9 of a
 * whole or a half, so binary noise cannot flip a tie.
 */
#include "NumberText.h"

#include "ChvError.h"
#include "TextHelpers.h"
#include "WorkstationLocale.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// A relative tolerance: snapped scales it by the magnitude of the value, with a floor of 1e-9
// absolute.
constexpr double kNoise = 1e-9;

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value snapped to a whole number or a half when it lies within the noise tolerance of one.
double snapped(double value) {
    // For 2.4999999999: twice is 4.9999999998, which rounds to 5, so nearestHalf is 2.5. The
    // difference of 1e-10 is within 2.5e-9, so the result is 2.5.
    const double tolerance = kNoise * std::max(1.0, std::fabs(value));
    const double twice = value * 2.0;
    const double nearestHalf = std::round(twice) / 2.0;
    return std::fabs(value - nearestHalf) <= tolerance ? nearestHalf : value;
}

// The text in C form when it is a plain decimal number with the given separator: optional sign, digits with at
// most one separator and at least one digit, optional exponent. Surrounding blanks are allowed.
bool toCForm(const QString& text, QChar decimalSeparator, QString& cForm) {
    const QString trimmed = text.trimmed();
    cForm.clear();
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    // The sign is copied as typed, including "+".
    if (i < n && (trimmed.at(i) == QLatin1Char('+') || trimmed.at(i) == QLatin1Char('-')))
        cForm += trimmed.at(i++);
    int digits = 0;
    bool separatorSeen = false;
    for (; i < n; ++i) {
        const QChar c = trimmed.at(i);
        if (isAsciiDigit(c)) {
            cForm += c;
            ++digits;
        } else if (c == decimalSeparator && !separatorSeen) {
            cForm += QLatin1Char('.');
            separatorSeen = true;
        } else {
            break;
        }
    }
    // Digits are counted on both sides of the separator, so ".5" and "5." pass but "." or "-"
    // alone do not.
    if (digits == 0)
        return false;
    if (i < n && (trimmed.at(i) == QLatin1Char('e') || trimmed.at(i) == QLatin1Char('E'))) {
        cForm += QLatin1Char('e');
        ++i;
        if (i < n && (trimmed.at(i) == QLatin1Char('+') || trimmed.at(i) == QLatin1Char('-')))
            cForm += trimmed.at(i++);
        int exponentDigits = 0;
        for (; i < n && isAsciiDigit(trimmed.at(i)); ++i, ++exponentDigits)
            cForm += trimmed.at(i);
        // An exponent marker needs digits after it, so "1e" and "1e+" are rejected.
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

bool tryConvert(const QString& text, QChar decimalSeparator, double& value) {
    QString cForm;
    if (!toCForm(text, decimalSeparator, cForm))
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(cForm, &ok);
    // A result beyond the double range, such as "1e400", is rejected by the ok and isfinite
    // checks.
    return ok && std::isfinite(value);
}

ChvError notAReal(const QString& text) {
    return ChvError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// decimals is the most significant decimals allowed. example and largestText are written with "."
// and "," and are put into the workstation's form by localised before they are shown.
struct KindLimits {
    int decimals; // -1: any number
    double largest;
    const char* example;
    const char* largestText;
};

KindLimits limitsOf(NumberKind kind) {
    switch (kind) {
    case NumberKind::Money:
        return {2, 999999999999.99, "1,234.56", "999,999,999,999.99"};
    case NumberKind::Hours:
        return {2, 999999.99, "1,234.50", "999,999.99"};
    case NumberKind::Count:
        // The Count limit equals the largest int, so with the lowest value computed in
        // ReadTypedNumber the cast in ReadTypedCount stays in range.
        return {0, 2147483647.0, "1,234", "2,147,483,647"};
    case NumberKind::Real:
        break;
    }
    // Real falls through to fifteen nines with any number of decimals.
    return {-1, 999999999999999.0, "1,234.5678", "999,999,999,999,999"};
}

// An example or a limit written with the locale's separators ("1,234.56" becomes "1.234,56" with a comma).
QString localised(const char* pointForm) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    QString text;
    // Each "." becomes the decimal separator and each "," the thousands separator, and every other
    // character is copied as Latin-1.
    for (const char* c = pointForm; *c; ++c) {
        if (*c == '.')
            text += locale.decimalSeparator;
        else if (*c == ',')
            text += locale.thousandsSeparator();
        else
            text += QLatin1Char(*c);
    }
    return text;
}

bool isBlankGroupSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Whether c separates groups of digits in the locale; a locale that groups with a blank also takes the no-break
// blanks, which look the same.
bool isGroupSeparator(QChar c, QChar group) {
    if (isBlankGroupSeparator(group))
        return isBlankGroupSeparator(c);
    return c == group;
}

enum class Reading { Number, NotANumber, TooManyDecimals };

// The typed text as C-form digits: sign, whole digits without separators, "." and the decimals.
Reading readTyped(const QString& typed, int allowedDecimals, QString& cForm) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    const QChar decimal = locale.decimalSeparator;
    const QChar group = locale.thousandsSeparator();
    const QString text = typed.trimmed();
    cForm.clear();
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            cForm += QLatin1Char('-');
        ++i;
    }
    // The whole part: digits, and when grouped, a first group of one to three digits followed by groups of three.
    int wholeDigits = 0;
    int groupDigits = 0;
    bool grouped = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c)) {
            cForm += c;
            ++wholeDigits;
            ++groupDigits;
        } else if (isGroupSeparator(c, group) && c != decimal) {
            // A separator needs digits before it. The first group may have one to three digits,
            // and each later group exactly three, so "1234,567" fails here.
            if (groupDigits == 0 || (grouped ? groupDigits != 3 : groupDigits > 3))
                return Reading::NotANumber;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group must also have three digits, so "12,345,67" is rejected.
    if (grouped && groupDigits != 3)
        return Reading::NotANumber;
    int decimals = 0;
    if (i < n && text.at(i) == decimal) {
        cForm += QLatin1Char('.');
        for (++i; i < n && isAsciiDigit(text.at(i)); ++i, ++decimals)
            cForm += text.at(i);
        // Unlike toCForm, a separator with nothing after it is rejected, so "5." is not a number
        // here, while ".5" is.
        if (decimals == 0)
            return Reading::NotANumber;
    }
    // Text left over after the decimals is rejected, and so is text with no digits at all, such as
    // an empty or sign-only entry. A "+" is dropped from cForm and a "-" is kept.
    if (i != n || wholeDigits + decimals == 0)
        return Reading::NotANumber;
    // Trailing zeros add no precision: "7.500" holds two decimals.
    qsizetype significant = decimals;
    // The decimals are the last characters of cForm. For "1.230" (size 5, 3 decimals), the first
    // index checked is 4, which is '0', so significant becomes 2. Index 3 holds '3', so counting
    // stops at two and the text passes the Money limit.
    while (significant > 0 && cForm.at(cForm.size() - decimals + significant - 1) == QLatin1Char('0'))
        --significant;
    if (allowedDecimals >= 0 && significant > allowedDecimals)
        return Reading::TooManyDecimals;
    return Reading::Number;
}

// The caption as it names the field in a message: "Rate:" and "&Rate" give "Rate".
QString fieldName(const QString& caption) {
    QString name = caption.trimmed();
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

} // namespace

QString TypedNumberForm(NumberKind kind) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    // A blank group separator is named in words, while any other is shown in quotes.
    const QString group = isBlankGroupSeparator(locale.thousandsSeparator())
                              ? QStringLiteral("a blank")
                              : QLatin1Char('"') + locale.thousandsSeparator() + QLatin1Char('"');
    const QString example = localised(limitsOf(kind).example);
    if (kind == NumberKind::Count)
        return QStringLiteral("digits, optionally with %1 between thousands, as in %2").arg(group, example);
    return QStringLiteral("digits with \"%1\" before the decimals and optionally %2 between thousands, as in %3")
        .arg(locale.decimalSeparator)
        .arg(group, example);
}

double ReadTypedNumber(const QString& text, const QString& caption, NumberKind kind) {
    // Empty or blank input reads as zero without an error, so IsTypedNumber accepts an empty
    // field.
    if (text.trimmed().isEmpty())
        return 0.0;
    const KindLimits limits = limitsOf(kind);
    QString cForm;
    const Reading reading = readTyped(text, limits.decimals, cForm);
    const QString field = fieldName(caption);
    if (reading == Reading::NotANumber) {
        const QString what = kind == NumberKind::Count ? QStringLiteral("a whole number") : QStringLiteral("a number");
        throw ChvError(QStringLiteral("%1: \"%2\" is not %3. Type %4.").arg(field, text, what, TypedNumberForm(kind)));
    }
    if (reading == Reading::TooManyDecimals)
        throw ChvError(QStringLiteral("%1: \"%2\" has more than %3 decimals. Type %4.")
                           .arg(field, text)
                           .arg(limits.decimals)
                           .arg(TypedNumberForm(kind)));
    bool ok = false;
    // cForm has no group separators and uses "." as its decimal point, so the C locale reads it
    // whatever the workstation uses.
    const double value = QLocale::c().toDouble(cForm, &ok);
    // The lowest whole number of a Count lies one below the negated highest.
    const double lowest = kind == NumberKind::Count ? -limits.largest - 1.0 : -limits.largest;
    if (!ok || !std::isfinite(value) || value > limits.largest || value < lowest) {
        const QString largest = localised(limits.largestText);
        // For Count the lower bound in the message is written out, because it is not the negated
        // largest value.
        const QString smallest = kind == NumberKind::Count ? localised("-2,147,483,648") : QLatin1Char('-') + largest;
        throw ChvError(QStringLiteral("%1: \"%2\" is beyond what the field holds. Type a number from %3 to %4.")
                           .arg(field, text, smallest, largest));
    }
    // "-0" parses to -0.0, which compares equal to 0.0, so a positive zero is returned instead.
    return value == 0.0 ? 0.0 : value; // no negative zero
}

int ReadTypedCount(const QString& text, const QString& caption) {
    // The value is already whole and within the int range, because Count allows only trailing zero
    // decimals and the range check above limits it.
    return static_cast<int>(ReadTypedNumber(text, caption, NumberKind::Count));
}

bool IsTypedNumber(const QString& text, NumberKind kind) {
    try {
        // The empty caption only affects the message of the exception, which is discarded.
        ReadTypedNumber(text, QString(), kind);
        return true;
    } catch (const ChvError&) {
        return false;
    }
}

int FirstInteger(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Skips everything before the first digit or dash.
    while (i < n && !isAsciiDigit(text.at(i)) && text.at(i) != QLatin1Char('-'))
        ++i;
    QString number;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c))
            number += c;
        else if (c == QLatin1Char('-') && number.isEmpty())
            number = c;
        else if (c == QLatin1Char(' ') && number == QLatin1String("-"))
            number.clear(); // a dash used as a dash, not as a sign
        else
            break;
    }
    bool ok = false;
    const int value = number.toInt(&ok);
    // Text with no digits, a lone "-", or a value beyond int all give 0.
    return ok ? value : 0;
}

double ExtractNumber(const QString& text) {
    const QChar separator = WorkstationLocale::current().decimalSeparator;
    const QString trimmed = TrimBlanks(text);
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
    // The separator can start a number, so a value typed as ".5" is found.
    auto starts = [&](QChar c) { return isAsciiDigit(c) || c == separator || c == QLatin1Char('-'); };
    while (i < n && !starts(trimmed.at(i)))
        ++i;
    QString number;
    bool separatorSeen = false;
    for (; i < n; ++i) {
        const QChar c = trimmed.at(i);
        if (isAsciiDigit(c)) {
            number += c;
        } else if (c == separator && !separatorSeen) {
            number += c;
            separatorSeen = true;
        } else if (c == QLatin1Char('-') && number.isEmpty()) {
            number += c;
        } else {
            break;
        }
    }
    double value = 0;
    // The collected text may be only "-" or a separator, in which case tryConvert fails and 0 is
    // returned. "Total: 12.5 kg" with "." gives 12.5.
    return tryConvert(number, separator, value) ? value : 0.0;
}

double TextToReal(const QString& text) {
    double value = 0;
    // No thousands grouping is accepted, so "1,234" fails when "." is the separator.
    if (!tryConvert(text, WorkstationLocale::current().decimalSeparator, value))
        throw notAReal(text);
    return value;
}

bool IsNumber(const QString& text) {
    double value = 0;
    return tryConvert(text, WorkstationLocale::current().decimalSeparator, value);
}

bool IsAllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

double TextToRealOrZero(const QString& text) {
    double value = 0;
    return tryConvert(text, WorkstationLocale::current().decimalSeparator, value) ? value : 0.0;
}

QString FixedText(double value, int decimals) {
    // The 'f' format always writes '.', so replacing it gives the workstation's form. No grouping
    // is added.
    QString text = QString::number(value, 'f', decimals);
    text.replace(QLatin1Char('.'), WorkstationLocale::current().decimalSeparator);
    return text;
}

QString RealToDotText(double value) {
    if (value == 0.0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(value);
    // Plain digits where they stay readable; the exponent form for the very large and the very small.
    const char format = (magnitude >= 1e-5 && magnitude < 1e15) ? 'f' : 'g';
    return QString::number(value, format, QLocale::FloatingPointShortest);
}

double DotTextToReal(const QString& text) {
    double value = 0;
    // The separator is always '.', whatever the workstation uses.
    if (!tryConvert(text, QLatin1Char('.'), value))
        throw notAReal(text);
    return value;
}

double RoundHalfEven(double value) {
    const double x = snapped(value);
    const double floor = std::floor(x);
    const double fraction = x - floor;
    if (fraction > 0.5)
        return floor + 1.0;
    if (fraction < 0.5)
        return floor;
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3,
    // which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

double RoundToFactor(double value, double factor, bool up) {
    if (factor == 0.0)
        return 0.0;
    // For value 0.125 and factor 0.05, the quotient snaps to 2.5. Half-even rounding then gives 2
    // steps (0.1), while rounding up gives 3 steps (about 0.15). A factor of zero gives 0.
    const double quotient = snapped(value / factor);
    const double steps = up ? std::ceil(quotient) : RoundHalfEven(quotient);
    return factor * steps;
}

double RoundDownToFactor(double value, double factor) {
    if (factor == 0.0)
        return 0.0;
    // 0.3 divided by 0.1 is slightly below 3 in binary. Snapping makes the floor 3 steps rather
    // than 2.
    return factor * std::floor(snapped(value / factor));
}

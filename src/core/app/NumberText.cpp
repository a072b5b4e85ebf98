#include "NumberText.h"

#include "ChvError.h"
#include "TextHelpers.h"
#include "WorkstationLocale.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kNoise = 1e-9;

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value snapped to a whole number or a half when it lies within the noise tolerance of one.
double snapped(double value) {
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
    return ok && std::isfinite(value);
}

ChvError notAReal(const QString& text) {
    return ChvError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace

int FirstInteger(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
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
    return ok ? value : 0;
}

double ExtractNumber(const QString& text) {
    const QChar separator = WorkstationLocale::current().decimalSeparator;
    const QString trimmed = TrimBlanks(text);
    qsizetype i = 0;
    const qsizetype n = trimmed.size();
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
    return tryConvert(number, separator, value) ? value : 0.0;
}

double TextToReal(const QString& text) {
    double value = 0;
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
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

double RoundToFactor(double value, double factor, bool up) {
    if (factor == 0.0)
        return 0.0;
    const double quotient = snapped(value / factor);
    const double steps = up ? std::ceil(quotient) : RoundHalfEven(quotient);
    return factor * steps;
}

double RoundDownToFactor(double value, double factor) {
    if (factor == 0.0)
        return 0.0;
    return factor * std::floor(snapped(value / factor));
}

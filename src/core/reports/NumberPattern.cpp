/*
 * Formats an exact decimal by a report number pattern. format splits the pattern into up to three
 * ";" sections, parses the positive one and rounds the value once to its decimals, then picks the
 * zero, negative or positive section. formatWithSection turns the magnitude into digits, trims and
 * pads them to the section's minimums and adds separators, prefix and suffix. Separators come from
 * the ValueFormatting, and a pattern that does not read throws ChvError.
 */
#include "reports/NumberPattern.h"

#include "app/ChvError.h"
#include "reports/ValueFormatting.h"

#include <QStringList>

namespace {

// One section of a pattern taken apart.
struct PatternSection {
    QString prefix;
    QString suffix;
    // Count of "0" marks before the point: the integer part is zero-padded to it, and at 0 a lone
    // integer "0" is dropped, so "#.00" prints 0.5 with nothing before the decimal separator.
    int minimumIntegerDigits = 0;
    // Position of the last "0" after the point, so "0.#0" always keeps two decimals and "0.0#"
    // one; maximumDecimals counts every mark after the point.
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    bool grouping = false;
};

bool isDigitMark(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

[[noreturn]] void unsupported(const QString& pattern) {
    throw ChvError(QStringLiteral("Unsupported number format \"%1\"").arg(pattern));
}

// Splits on ";" outside quotes.
QStringList splitSections(const QString& pattern) {
    // Starting with one empty section makes a pattern without ";" one section. Quote characters
    // stay in the text for parseSection.
    QStringList sections(QString{});
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

PatternSection parseSection(const QString& section, const QString& pattern) {
    PatternSection parsed;
    bool seenDigit = false;
    bool afterDigits = false; // a literal followed the digit marks: no more digit marks may come
    bool point = false;
    int lastZeroAfterPoint = 0;
    int marksAfterPoint = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            const QString literal = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (seenDigit) {
                parsed.suffix += literal;
                afterDigits = true;
            } else {
                parsed.prefix += literal;
            }
            i = end < 0 ? section.size() : end;
            continue;
        }
        // A "," or the first "." counts as a mark only after a digit mark and before any suffix
        // text; elsewhere it prints as prefix or suffix text.
        const bool mark = isDigitMark(c) ||
                          (seenDigit && !afterDigits && (c == QLatin1Char(',') || (c == QLatin1Char('.') && !point)));
        if (c == QLatin1Char('.') && !seenDigit && !point) {
            // ".00" has no integer digit mark: the point still starts the decimals.
            point = true;
            seenDigit = true;
            continue;
        }
        if (!mark) {
            if (seenDigit) {
                parsed.suffix += c;
                afterDigits = true;
            } else {
                parsed.prefix += c;
            }
            continue;
        }
        // A digit mark after suffix text, as in "0 h 0", cannot be placed.
        if (afterDigits)
            unsupported(pattern);
        seenDigit = true;
        if (c == QLatin1Char('.')) {
            point = true;
        } else if (c == QLatin1Char(',')) {
            if (point)
                unsupported(pattern);
            parsed.grouping = true;
        } else if (point) {
            ++marksAfterPoint;
            if (c == QLatin1Char('0'))
                lastZeroAfterPoint = marksAfterPoint;
        } else if (c == QLatin1Char('0')) {
            ++parsed.minimumIntegerDigits;
        }
    }
    if (!seenDigit)
        unsupported(pattern);
    parsed.maximumDecimals = qMin(marksAfterPoint, ExactDecimal::MaxScale);
    parsed.minimumDecimals = qMin(lastZeroAfterPoint, ExactDecimal::MaxScale);
    return parsed;
}

QString formatWithSection(const PatternSection& section, const ExactDecimal& magnitude,
                          const ValueFormatting& formatting) {
    // For "#,##0.0#" and 1234.5: fixed text "1234.50", decimals trimmed to "5" (minimum 1),
    // integer grouped to "1,234", giving "1,234.5" with the formatting's separators.
    QString digits = magnitude.toFixedText(section.maximumDecimals);
    QString integerPart = digits.section(QLatin1Char('.'), 0, 0);
    QString decimals = digits.section(QLatin1Char('.'), 1);
    while (decimals.size() > section.minimumDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (integerPart == QLatin1String("0") && section.minimumIntegerDigits == 0)
        integerPart.clear();
    if (integerPart.size() < section.minimumIntegerDigits)
        integerPart.prepend(QString(section.minimumIntegerDigits - integerPart.size(), QLatin1Char('0')));
    if (section.grouping) {
        // Separators go every three digits from the right: "1234567" takes one at 4, then at 1,
        // giving "1,234,567"; index 0 never takes one.
        for (qsizetype at = integerPart.size() - 3; at > 0; at -= 3)
            integerPart.insert(at, formatting.thousandSeparator);
    }
    QString text = section.prefix + integerPart;
    if (!decimals.isEmpty())
        text += formatting.decimalSeparator + decimals;
    return text + section.suffix;
}

} // namespace

QString NumberPattern::format(const QString& pattern, const ExactDecimal& value, const ValueFormatting& formatting) {
    if (pattern.isEmpty()) {
        QString text = value.toText();
        text.replace(QLatin1Char('.'), formatting.decimalSeparator);
        return text;
    }
    const QStringList sections = splitSections(pattern);
    if (sections.size() > 3)
        unsupported(pattern);
    const PatternSection positive = parseSection(sections[0], pattern);
    // This one rounding decides the section, so -0.004 under "0.00;(0.00);-" counts as zero and
    // prints "-".
    const ExactDecimal rounded = value.rounded(positive.maximumDecimals);
    if (rounded.isZero() && sections.size() == 3 && !sections[2].isEmpty()) {
        // A zero section without digit marks ("-") prints as it stands.
        bool hasDigitMark = false;
        for (const QChar c : sections[2])
            hasDigitMark = hasDigitMark || isDigitMark(c);
        if (!hasDigitMark)
            return QString(sections[2]).remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        return formatWithSection(parseSection(sections[2], pattern), ExactDecimal(), formatting);
    }
    if (rounded.isNegative()) {
        if (sections.size() >= 2 && !sections[1].isEmpty()) {
            const PatternSection negative = parseSection(sections[1], pattern);
            // The negative section rounds the absolute value to its own decimals; its text, such
            // as brackets, replaces the minus sign.
            return formatWithSection(negative, value.absolute().rounded(negative.maximumDecimals), formatting);
        }
        // Without a negative section the minus goes before the positive section's whole output,
        // prefix included.
        return QLatin1Char('-') + formatWithSection(positive, rounded.absolute(), formatting);
    }
    return formatWithSection(positive, rounded.absolute(), formatting);
}

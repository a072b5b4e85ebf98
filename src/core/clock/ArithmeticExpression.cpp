/*
 * Evaluates the calculator field's text by recursive descent and formats its result. Evaluate
 * builds one parser over the text. sum handles + and -, product handles * and /, factor handles
 * unary signs and parentheses, and number reads a run of digits. All of them share the cursor
 * m_pos, and factor also tracks the nesting count m_depth; any step that finds no valid input
 * throws ChvError.
 */
#include "ArithmeticExpression.h"

#include "app/ChvError.h"
#include "app/WorkstationLocale.h"

#include <QLocale>
#include <cmath>

namespace {

// Deeper nesting than any typed sum needs is refused rather than risking the stack.
constexpr int kMaxDepth = 64;

} // namespace

double ArithmeticExpression::Evaluate(const QString& text) {
    ArithmeticExpression expression(text);
    // One sum is parsed from the start. Text left after it, such as the ")" of "2)", is refused,
    // and so is a result that overflowed to infinity or became NaN.
    const double value = expression.sum();
    expression.skipBlanks();
    if (expression.m_pos != expression.m_text.size() || !std::isfinite(value))
        invalid();
    return value;
}

QString ArithmeticExpression::FormatResult(double value) {
    if (value == 0)
        value = 0; // no "-0"
    // 'g' keeps at most 15 significant digits: 1/3 gives "0.333333333333333", and the point then
    // becomes the workstation's separator, for example ",".
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), WorkstationLocale::current().decimalSeparator);
    return text;
}

void ArithmeticExpression::invalid() {
    throw ChvError(QStringLiteral("Invalid expression"));
}

void ArithmeticExpression::skipBlanks() {
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
        ++m_pos;
}

bool ArithmeticExpression::take(QChar c) {
    skipBlanks();
    if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
        ++m_pos;
        return true;
    }
    return false;
}

double ArithmeticExpression::sum() {
    double value = product();
    // The loop folds left to right, so 10-3-2 gives 5, not 9; each operand is a whole product,
    // which is what gives * and / their precedence.
    for (;;) {
        if (take(QLatin1Char('+')))
            value += product();
        else if (take(QLatin1Char('-')))
            value -= product();
        else
            return value;
    }
}

double ArithmeticExpression::product() {
    double value = factor();
    for (;;) {
        if (take(QLatin1Char('*'))) {
            value *= factor();
        } else if (take(QLatin1Char('/'))) {
            const double divisor = factor();
            // Only an exact zero is refused: 1/(2-2) throws here before any division happens.
            if (divisor == 0)
                throw ChvError(QStringLiteral("Division by zero"));
            value /= divisor;
        } else {
            return value;
        }
    }
}

double ArithmeticExpression::factor() {
    // Each unary sign and each parenthesis costs one level, so 65 leading minus signs already
    // exceed the limit.
    if (++m_depth > kMaxDepth)
        invalid();
    double value = 0;
    if (take(QLatin1Char('-'))) {
        value = -factor();
    } else if (take(QLatin1Char('+'))) {
        value = factor();
    } else if (take(QLatin1Char('('))) {
        value = sum();
        if (!take(QLatin1Char(')')))
            invalid();
    } else {
        value = number();
    }
    --m_depth;
    return value;
}

double ArithmeticExpression::number() {
    skipBlanks();
    const QChar separator = WorkstationLocale::current().decimalSeparator;
    QString digits;
    bool pointSeen = false;
    for (; m_pos < m_text.size(); ++m_pos) {
        const QChar c = m_text.at(m_pos);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if ((c == separator || c == QLatin1Char('.')) && !pointSeen) {
            digits += QLatin1Char('.');
            pointSeen = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    // An empty digit run, where a number was expected but none came, fails the conversion; a lone
    // point is refused explicitly.
    if (!ok || digits == QLatin1String("."))
        invalid();
    return value;
}

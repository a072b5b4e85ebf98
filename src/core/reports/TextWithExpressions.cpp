/*
 * Splits a text object's text into literal parts and bracketed expressions once, at compile time.
 * At print time, evaluate joins the literals with each expression's value formatted by the
 * object's display format. compile finds each "[" and its matching "]" through closingBracket and
 * compiles the source between them. evaluate walks the parts in order and, when asked, reports the
 * printed number for a text made of one expression and blanks.
 */
#include "reports/TextWithExpressions.h"

#include "app/ChvError.h"
#include "reports/ExpressionContext.h"

namespace {

// The index of the "]" that closes the "[" at open, or -1. Quoted texts ('...') and field names ("...") are
// skipped, nested brackets counted.
qsizetype closingBracket(const QString& text, qsizetype open) {
    // depth starts at 0 and the loop starts at open itself, so the first "[" raises it to 1. For
    // example, in "[a[1]]" the inner "]" at 4 brings depth back to 1, and the last "]" at 5 brings
    // it to 0, so 5 is returned.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside a quote, only the same quote mark ends it. An unclosed quote makes the rest of
        // the text count as quoted, so the result is -1.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

QString TextWithExpressions::errorMessage(const QString& objectName, const QString& expression,
                                          const QString& message) {
    return QStringLiteral("Object \"%1\", expression \"[%2]\": %3").arg(objectName, expression, message);
}

TextWithExpressions TextWithExpressions::compile(const QString& objectName, const QString& text,
                                                 const UserFunctionRegistry* userFunctions) {
    TextWithExpressions compiled;
    compiled.m_objectName = objectName;
    qsizetype pos = 0;
    // An empty text yields no parts, and evaluate then returns an empty string.
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            // The remainder after the last expression becomes the final literal part.
            compiled.m_parts.append({text.mid(pos), {}});
            break;
        }
        if (open > pos)
            compiled.m_parts.append({text.mid(pos, open - pos), {}});
        const qsizetype close = closingBracket(text, open);
        // The message quotes the text from the unmatched "[" to the end of the text.
        if (close < 0)
            throw ChvError(QStringLiteral("Object \"%1\", expression \"%2\": \"[\" without its \"]\"")
                               .arg(objectName, text.mid(open)));
        const QString source = text.mid(open + 1, close - open - 1);
        try {
            compiled.m_parts.append({QString(), CompiledExpression::compile(source, userFunctions)});
        } catch (const ChvError& error) {
            throw ChvError(errorMessage(objectName, source, error.message()));
        }
        // Scanning resumes after "]". A "]" outside any expression stays in the literal, since
        // only "[" is searched for.
        pos = close + 1;
    }
    return compiled;
}

QString TextWithExpressions::evaluate(ExpressionContext& context, const DisplayFormat& format,
                                      std::optional<PrintedNumber>* number) const {
    QString result;
    // expressionCount and onlyBlanksBeside decide whether number receives a value. For example, "
    // [Total] " has one expression with blank literals around it, so it does; "Sum [Total]" and
    // "[A][B]" do not.
    int expressionCount = 0;
    bool onlyBlanksBeside = true;
    ReportValue lastValue;
    QString lastPrinted;
    for (const Part& part : m_parts) {
        if (part.expression.isEmpty()) {
            result += part.literal;
            onlyBlanksBeside = onlyBlanksBeside && part.literal.trimmed().isEmpty();
            continue;
        }
        try {
            lastValue = part.expression.evaluate(context);
            lastPrinted = format.apply(lastValue, context.formatting());
        } catch (const ChvError& error) {
            // Rethrown with the object and the expression named, keeping the original error's
            // detail.
            throw ChvError(errorMessage(m_objectName, part.expression.text(), error.message()), error.detail());
        }
        result += lastPrinted;
        ++expressionCount;
    }
    if (number) {
        *number = expressionCount == 1 && onlyBlanksBeside
                      ? PrintedNumber::read(lastValue, format, lastPrinted, context.formatting())
                      : std::nullopt;
    }
    return result;
}

// Copies of the compiled expressions, without the literals; TemplateExpressions uses them to check
// aggregate bands.
QList<CompiledExpression> TextWithExpressions::expressions() const {
    QList<CompiledExpression> found;
    for (const Part& part : m_parts) {
        if (!part.expression.isEmpty())
            found.append(part.expression);
    }
    return found;
}

/*
 * Keeps, at the moment a band is printed, the field values an expression text reads and the
 * accumulators of its aggregates. It then evaluates the text later, once the page numbers are
 * known. The nested Values context answers fields, the line number and aggregates from what was
 * kept, and passes variables, user functions and formatting on to the context given at evaluation.
 */
#include "reports/layout/DeferredText.h"

#include "app/ChvError.h"
#include "reports/ExpressionContext.h"
#include "reports/TextWithExpressions.h"
#include "reports/layout/ExpressionReferences.h"

namespace {

// The 0 character keeps the two parts apart, so that source "ab" with field "c" and source "a"
// with field "bc" get different keys.
QString fieldKey(const QString& dataSource, const QString& field) {
    return dataSource + QChar(0) + field;
}

} // namespace

// Answers the expressions of a deferred text: the kept fields, line number and accumulators, the page numbers
// given, and the rest from the report's context.
class DeferredText::Values : public ExpressionContext {
public:
    Values(const DeferredText& text, ExpressionContext& context, int pageNumber, int totalPages)
        : m_text(text)
        , m_context(context)
        , m_pageNumber(pageNumber)
        , m_totalPages(totalPages) {}

    ReportValue fieldValue(const QString& dataSource, const QString& field) override {
        // A field that was not kept gives the default, null, report value.
        return m_text.m_fields.value(fieldKey(dataSource, field));
    }
    ReportValue variableValue(const QString& name) override { return m_context.variableValue(name); }
    int pageNumber() override { return m_pageNumber; }
    int totalPages() override { return m_totalPages; }
    int lineNumber() override { return m_text.m_line; }
    // Only the aggregates handed to the constructor are answered. Their accumulators are shared,
    // so result() gives the total as it stands at evaluation, including rows counted after the
    // text was printed.
    ReportValue aggregateValue(const ExpressionNode& aggregate) override {
        const auto found = m_text.m_aggregates.constFind(&aggregate);
        if (found == m_text.m_aggregates.constEnd())
            throw ChvError(QStringLiteral("The aggregate cannot be used here"));
        return (*found)->result();
    }
    std::optional<ReportValue> callUserFunction(const QString& name, const QList<ReportValue>& arguments) override {
        return m_context.callUserFunction(name, arguments);
    }
    const ValueFormatting& formatting() override { return m_context.formatting(); }

private:
    const DeferredText& m_text;
    ExpressionContext& m_context;
    int m_pageNumber;
    int m_totalPages;
};

DeferredText::DeferredText(const TextWithExpressions& text, const DisplayFormat& format,
                           const std::vector<ExpressionReferences>& references, ExpressionContext& context,
                           const QHash<const ExpressionNode*, std::shared_ptr<AggregateAccumulator>>& aggregates)
    : m_text(text)
    , m_format(format)
    , m_aggregates(aggregates)
    , m_line(context.lineNumber()) {
    // references runs in step with these expressions: entry i lists the fields of expression i,
    // whose text is named in the error.
    const QList<CompiledExpression> expressions = text.expressions();
    for (size_t i = 0; i < references.size(); ++i) {
        for (const ExpressionReferences::Field& field : references[i].fields) {
            // A field that cannot be read fails here, when the band is printed, with the object
            // name and the expression, rather than later when the pages are filled.
            try {
                m_fields.insert(fieldKey(field.dataSource, field.name),
                                context.fieldValue(field.dataSource, field.name));
            } catch (const ChvError& error) {
                throw ChvError(TextWithExpressions::errorMessage(text.objectName(), expressions[qsizetype(i)].text(),
                                                                 error.message()));
            }
        }
    }
}

QString DeferredText::evaluate(ExpressionContext& context, int pageNumber, int totalPages,
                               std::optional<PrintedNumber>* number) const {
    Values values(*this, context, pageNumber, totalPages);
    return m_text.evaluate(values, m_format, number);
}

#pragma once

#include "reports/AggregateAccumulator.h"
#include "reports/PrintedNumber.h"
#include "reports/ReportValue.h"

#include <QHash>
#include <QString>

#include <memory>

class ExpressionContext;
class TextWithExpressions;
struct DisplayFormat;
struct ExpressionNode;
struct ExpressionReferences;

// A text whose value is known only after it is placed: it prints the number of pages, its page number before the
// page is known, or an aggregate over rows still to come (a group total in the group header, a report total in
// the title). Made when its band is printed, it keeps what the text reads from that moment (the fields of the
// current rows, the line number, the accumulators of its aggregates) and is evaluated once the report is laid out.
// Copies of a band reprinted on later pages share it.
class DeferredText {
public:
    // Keeps the fields and accumulators that the expressions of the text read now. Throws ChvError naming the
    // object and the expression when a field cannot be read.
    DeferredText(const TextWithExpressions& text, const DisplayFormat& format,
                 const std::vector<ExpressionReferences>& references, ExpressionContext& context,
                 const QHash<const ExpressionNode*, std::shared_ptr<AggregateAccumulator>>& aggregates);

    // The printed text on the given page. Variables and user functions are answered by context. Throws ChvError
    // naming the object and the expression. number receives the number printed, as TextWithExpressions gives it.
    QString evaluate(ExpressionContext& context, int pageNumber, int totalPages,
                     std::optional<PrintedNumber>* number = nullptr) const;

private:
    class Values;

    const TextWithExpressions& m_text;
    const DisplayFormat& m_format;
    QHash<QString, ReportValue> m_fields; // by data source, a 0 character and the field name
    QHash<const ExpressionNode*, std::shared_ptr<AggregateAccumulator>> m_aggregates;
    int m_line;
};

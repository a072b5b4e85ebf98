#pragma once

#include "reports/ReportValue.h"

#include <QList>
#include <QString>

#include <optional>

struct ExpressionNode;
struct ValueFormatting;

// What a report expression reads from the report run: the current row of the data sources, the report variables,
// page and line numbers, aggregate values and the user functions. The layout engine implements it; each method may
// throw ChvError with a message for the report author.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;

    // The field of the current row of the named data source; throws for an unknown data source or field.
    virtual ReportValue fieldValue(const QString& dataSource, const QString& field) = 0;
    // The value of the report variable; throws MissingVariableError when the report has none of that name.
    virtual ReportValue variableValue(const QString& name) = 0;
    // The current page, counted from 1.
    virtual int pageNumber() = 0;
    // The number of pages; 0 while the first pass of the layout is still counting them.
    virtual int totalPages() = 0;
    // The current row within its data band, counted from 1.
    virtual int lineNumber() = 0;
    // The value of an aggregate node (ExpressionNode::Kind::Aggregate) over the rows the layout engine collected
    // for it; AggregateAccumulator does the counting.
    virtual ReportValue aggregateValue(const ExpressionNode& aggregate) = 0;
    // The result of a user function, nothing when no user function of that name answers (the evaluator then
    // reports an unknown function).
    virtual std::optional<ReportValue> callUserFunction(const QString& name, const QList<ReportValue>& arguments) = 0;
    // How values become text.
    virtual const ValueFormatting& formatting() = 0;
};

/*
 * Answers report expressions while the report is laid out. Fields come from the cursors registered
 * by lower-cased name, variables from the template evaluator, aggregates from the accumulators
 * AggregateScopes holds as current, and function calls from the registry when one is given.
 */
#include "reports/layout/LayoutContext.h"

#include "app/ChvError.h"
#include "reports/UserFunctionRegistry.h"
#include "reports/layout/AggregateScopes.h"
#include "reports/layout/DataSourceCursor.h"

LayoutContext::LayoutContext(const ReportTemplate& reportTemplate, const UserFunctionRegistry* userFunctions,
                             const ValueFormatting& formatting, AggregateScopes& aggregates)
    : m_variables(reportTemplate, userFunctions)
    , m_userFunctions(userFunctions)
    , m_formatting(formatting)
    , m_aggregates(aggregates) {}

void LayoutContext::addCursor(DataSourceCursor& cursor) {
    m_cursors.insert(cursor.name().toLower(), &cursor);
}

ReportValue LayoutContext::fieldValue(const QString& dataSource, const QString& field) {
    // Rows are read from one data source at a time, mostly.
    DataSourceCursor* cursor = m_lastCursor;
    if (!cursor || cursor->name() != dataSource) {
        cursor = m_cursors.value(dataSource.toLower());
        if (!cursor)
            throw ChvError(QStringLiteral("Unknown data source \"%1\"").arg(dataSource));
        m_lastCursor = cursor;
    }
    return cursor->value(field);
}

ReportValue LayoutContext::variableValue(const QString& name) {
    return m_variables.value(name, *this);
}

ReportValue LayoutContext::aggregateValue(const ExpressionNode& aggregate) {
    const auto accumulator = m_aggregates.current(&aggregate);
    // An aggregate with no current accumulator, for example one whose scope has not been started,
    // is refused.
    if (!accumulator)
        throw ChvError(QStringLiteral("The aggregate cannot be used here"));
    return accumulator->result();
}

std::optional<ReportValue> LayoutContext::callUserFunction(const QString& name, const QList<ReportValue>& arguments) {
    // Without a registry every call gives no value, and the caller decides what that means.
    return m_userFunctions ? m_userFunctions->call(name, arguments) : std::nullopt;
}

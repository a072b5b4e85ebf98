#pragma once

#include "reports/ExpressionContext.h"
#include "reports/TemplateVariableEvaluator.h"
#include "reports/ValueFormatting.h"

#include <QHash>
#include <QString>

class AggregateScopes;
class DataSourceCursor;
class ReportTemplate;
class UserFunctionRegistry;

// What the expressions of a report read while it is laid out: the current rows of the data sources, the report
// variables, the page and line numbers the layout sets, the current accumulators of the aggregates and the user
// functions. The number of pages is not known yet (0): texts that print it wait for the end (DeferredText).
class LayoutContext : public ExpressionContext {
public:
    LayoutContext(const ReportTemplate& reportTemplate, const UserFunctionRegistry* userFunctions,
                  const ValueFormatting& formatting, AggregateScopes& aggregates);

    // Makes the cursor's data source readable by its name (compared without regard to case).
    void addCursor(DataSourceCursor& cursor);
    void setPageNumber(int page) { m_page = page; }
    void setLineNumber(int line) { m_line = line; }

    ReportValue fieldValue(const QString& dataSource, const QString& field) override;
    ReportValue variableValue(const QString& name) override;
    int pageNumber() override { return m_page; }
    int totalPages() override { return 0; }
    int lineNumber() override { return m_line; }
    ReportValue aggregateValue(const ExpressionNode& aggregate) override;
    std::optional<ReportValue> callUserFunction(const QString& name, const QList<ReportValue>& arguments) override;
    const ValueFormatting& formatting() override { return m_formatting; }

private:
    TemplateVariableEvaluator m_variables;
    const UserFunctionRegistry* m_userFunctions;
    ValueFormatting m_formatting;
    AggregateScopes& m_aggregates;
    QHash<QString, DataSourceCursor*> m_cursors; // by lower-cased name
    DataSourceCursor* m_lastCursor = nullptr;
    int m_page = 1;
    int m_line = 0;
};

/*
 * Runs one statement for the designer. It composes the statement, opens it through the report
 * query with every parameter answered by an empty QVariant, and copies the field names and up to
 * maxRows rows. A ChvError thrown on the way becomes the result's error text.
 */
#include "reports/designer/DesignerQueries.h"

#include "app/ChvError.h"
#include "reports/engine/SqlReportQuery.h"

DesignerQueries::DesignerQueries(const QSqlDatabase& database, Composer composer)
    : m_database(database)
    , m_composer(std::move(composer)) {}

DesignerQueries::Result DesignerQueries::run(const QString& dataSource, const QString& sql, int maxRows) const {
    Result result;
    SqlReportQuery query(m_database, dataSource);
    try {
        // Composing may refuse the text already (a comment that never ends).
        result.statement = m_composer ? m_composer(dataSource, sql) : sql;
        if (result.statement.trimmed().isEmpty())
            return result;
        query.setSql(result.statement);
        // The resolver gives every named parameter an empty QVariant, so a detail query opens
        // without a master row.
        query.open([](const QString&) { return std::optional<QVariant>(QVariant()); });
        result.fieldNames = query.fieldNames();
        // The row count is checked before next(), so maxRows 0 (as fields() passes) reads no row
        // but still gives the field names.
        while (result.rows.size() < maxRows && query.next()) {
            QVariantList row;
            for (int field = 0; field < result.fieldNames.size(); ++field)
                row.append(query.value(field));
            result.rows.append(row);
        }
    } catch (const ChvError& error) {
        result.error = error.message();
    }
    query.close();
    return result;
}

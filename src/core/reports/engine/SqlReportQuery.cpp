/*
 * Runs a report's SQL through a forward-only QSqlQuery that is prepared once per text and executed
 * again on each open. open checks the text, enters a read-only section and lets run bind every
 * named parameter from the lookup by position. close ends the fetch and leaves the read-only
 * section while the prepared statement stays for the next open; setSql drops it.
 */
#include "reports/engine/SqlReportQuery.h"

#include "app/ChvError.h"
#include "data/ReadOnlyStatement.h"
#include "reports/engine/NamedSqlParameters.h"

#include <QSqlError>
#include <QSqlRecord>

SqlReportQuery::SqlReportQuery(const QSqlDatabase& database, const QString& name)
    : m_database(database)
    , m_name(name) {}

SqlReportQuery::~SqlReportQuery() {
    close();
}

void SqlReportQuery::setSql(const QString& sql) {
    close();
    m_sql = sql;
    // Resetting m_query makes the next open check, parse and prepare the new text.
    m_query.reset();
}

void SqlReportQuery::open(const ParameterLookup& parameters) {
    close();
    m_fieldNames.clear();
    // An empty text leaves m_active false, so next returns false at once.
    if (m_sql.trimmed().isEmpty())
        return;
    // The check runs only while nothing is prepared, that is once per text.
    if (!m_query)
        ReadOnlyStatement::check(m_sql, m_database.driverName());
    m_readOnly = std::make_unique<ReadOnlySection>(m_database);
    try {
        run(parameters);
    } catch (const ChvError&) {
        // Leaves the read-only section again, so a failed open holds no section and no active
        // query.
        close();
        throw;
    }
}

void SqlReportQuery::run(const ParameterLookup& parameters) {
    if (!m_query) {
        const NamedSqlParameters parsed = NamedSqlParameters::parse(m_sql);
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.prepare(parsed.sql))
            throw ChvError(
                QStringLiteral("The query of data source \"%1\" failed: %2").arg(m_name, query.lastError().text()),
                m_sql);
        m_parameters = parsed.names;
        m_query = std::move(query);
    }
    // Names repeat per appearance, so "a = :ClientID or b = :ClientID" binds the lookup's value at
    // positions 0 and 1; without a lookup the first parameter fails.
    for (qsizetype i = 0; i < m_parameters.size(); ++i) {
        const std::optional<QVariant> value = parameters ? parameters(m_parameters[i]) : std::nullopt;
        if (!value)
            throw ChvError(QStringLiteral("The query of data source \"%1\" uses the parameter \":%2\", which is no "
                                          "field of its master row")
                               .arg(m_name, m_parameters[i]),
                           m_sql);
        m_query->bindValue(int(i), *value);
    }
    if (!m_query->exec())
        throw ChvError(
            QStringLiteral("The query of data source \"%1\" failed: %2").arg(m_name, m_query->lastError().text()),
            m_sql);
    // Set only after exec succeeds; next and close rely on it.
    m_active = true;
    const QSqlRecord record = m_query->record();
    for (int i = 0; i < record.count(); ++i)
        m_fieldNames.append(record.fieldName(i));
}

bool SqlReportQuery::next() {
    return m_active && m_query->next();
}

void SqlReportQuery::close() {
    if (m_active && m_query)
        m_query->finish();
    m_active = false;
    m_readOnly.reset();
}

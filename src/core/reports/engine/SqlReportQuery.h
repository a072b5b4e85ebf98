#pragma once

#include "reports/engine/ReportDataSource.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>

// A report query on the database: the SQL text a report window composes (the template's SQL with the user's
// filters), run by the report engine when it generates the report. Rows are read forward only, one at a time,
// so that a report over a long history does not hold the whole result. Named parameters (":ClientID") are bound
// to the fields of the master row of the same name (NamedSqlParameters); the statement is prepared once and run
// again for every master row. An empty SQL text gives no rows.
class SqlReportQuery : public ReportDataSource {
public:
    // name: the data source name, for messages.
    SqlReportQuery(const QSqlDatabase& database, const QString& name);

    const QString& sql() const { return m_sql; }
    // Replaces the text; the query must be opened again.
    void setSql(const QString& sql);

    // Throws ChvError with the driver's text and the statement when the query fails, or naming a parameter that
    // is no field of the master row.
    void open(const ParameterLookup& parameters) override;
    QStringList fieldNames() const override { return m_fieldNames; }
    bool next() override;
    QVariant value(int field) const override { return m_query ? m_query->value(field) : QVariant(); }
    void close() override;

private:
    QSqlDatabase m_database;
    QString m_name;
    QString m_sql;
    QStringList m_parameters;
    std::optional<QSqlQuery> m_query; // prepared for the current text
    QStringList m_fieldNames;
    bool m_active = false;
};

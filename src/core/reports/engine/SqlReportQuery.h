#pragma once

#include "data/ReadOnlySection.h"
#include "reports/engine/ReportDataSource.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>

// A report query on the database: the SQL text a report window composes (the template's SQL with the user's
// filters), run by the report engine when it generates the report. Rows are read forward only, one at a time,
// so that a report over a long history does not hold the whole result. Named parameters (":ClientID") are bound
// to the fields of the master row of the same name (NamedSqlParameters); the statement is prepared once and run
// again for every master row. An empty SQL text gives no rows. Templates come from a shared folder: the text must
// be one statement that only reads (ReadOnlyStatement), and it runs while the connection is read-only
// (ReadOnlySection) from open until close.
class SqlReportQuery : public ReportDataSource {
public:
    // name: the data source name, for messages.
    SqlReportQuery(const QSqlDatabase& database, const QString& name);
    ~SqlReportQuery() override;
    SqlReportQuery(const SqlReportQuery&) = delete;
    SqlReportQuery& operator=(const SqlReportQuery&) = delete;

    const QString& sql() const { return m_sql; }
    // Replaces the text; the query must be opened again.
    void setSql(const QString& sql);

    // Throws ChvError with the driver's text and the statement when the query fails, naming a parameter that is
    // no field of the master row, or saying why the text is no single reading statement; nothing has run then.
    void open(const ParameterLookup& parameters) override;
    QStringList fieldNames() const override { return m_fieldNames; }
    bool next() override;
    QVariant value(int field) const override { return m_query ? m_query->value(field) : QVariant(); }
    void close() override;

private:
    // Prepares the text when needed, binds the parameters and runs it.
    void run(const ParameterLookup& parameters);

    QSqlDatabase m_database;
    QString m_name;
    QString m_sql;
    QStringList m_parameters;
    std::optional<QSqlQuery> m_query; // prepared for the current text
    QStringList m_fieldNames;
    bool m_active = false;
    std::unique_ptr<ReadOnlySection> m_readOnly; // from open until close
};

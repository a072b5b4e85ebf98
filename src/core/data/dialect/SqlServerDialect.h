#pragma once

#include "SqlDialect.h"

// Microsoft SQL Server (protocols "mssql" and "ado") and Sybase through QODBC and the FreeTDS ODBC driver;
// both speak Transact-SQL.
class SqlServerDialect : public SqlDialect {
public:
    explicit SqlServerDialect(bool sybase)
        : m_sybase(sybase) {}
    DbEngine engine() const override { return m_sybase ? DbEngine::Sybase : DbEngine::SqlServer; }
    QString driverName() const override { return QStringLiteral("QODBC"); }
    QString driverPackage() const override { return QStringLiteral("libqt6sql6-odbc tdsodbc"); }
    void configure(QSqlDatabase& db, const ConnectionSettings& settings) const override;
    QStringList sessionStatements() const override;
    QString schemaScript() const override { return m_sybase ? QString() : QStringLiteral("sqlserver.sql"); }
    QString schemaTest() const override;
    QString indexTest() const override;
    QString textType(int width) const override;
    QString elapsedHours() const override;
    QString startDate() const override;
    QString firstRow(const QString& select) const override;
    QString reportElapsedSeconds() const override;
    QString reportWeekOfYear() const override;
    QString reportDayOfWeekIs(int isoDay) const override;
    bool isKeyClash(const QSqlError& error) const override;

    // The ODBC connection string for these settings.
    QString connectionString(const ConnectionSettings& settings) const;

private:
    bool m_sybase;
};

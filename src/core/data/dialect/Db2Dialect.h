/*
 * Declares the DB2 dialect, which connects through the QODBC driver and overrides the connection,
 * catalog, ping, elapsed-time, row-limit, start-day, report and duplicate-key pieces with DB2
 * syntax.
 */
#pragma once

#include "SqlDialect.h"

// IBM DB2 through QODBC: the database setting names an ODBC data source (or is an ODBC connection string).
class Db2Dialect : public SqlDialect {
public:
    DbEngine engine() const override { return DbEngine::DB2; }
    QString driverName() const override { return QStringLiteral("QODBC"); }
    QString driverPackage() const override { return QStringLiteral("libqt6sql6-odbc"); }
    void configure(QSqlDatabase& db, const ConnectionSettings& settings) const override;
    QString schemaTest() const override;
    QString indexTest() const override;
    QString pingStatement() const override { return QStringLiteral("SELECT 1 FROM SYSIBM.SYSDUMMY1"); }
    QString elapsedHours() const override;
    // The clause is appended after the whole statement, so any ORDER BY in select is applied
    // before the single row is taken.
    QString firstRow(const QString& select) const override {
        return select + QStringLiteral(" FETCH FIRST 1 ROWS ONLY");
    }
    // DATE() drops the time of day, so records are grouped by the calendar day they start on.
    QString startDate() const override { return QStringLiteral("DATE(StartTime)"); }
    QString reportElapsedSeconds() const override;
    QString reportWeekOfYear() const override;
    QString reportDayOfWeekIs(int isoDay) const override;
    bool isKeyClash(const QSqlError& error) const override;
};

/*
 * Declares the Oracle dialect. Small answers that are fixed values are defined inline. Connection
 * setup and every answer that composes SQL text are in the source file. The default VARCHAR type,
 * the single-quote literal and the bound values come from SqlDialect.
 */
#pragma once

#include "SqlDialect.h"

// Oracle through QODBC: the database setting names an ODBC data source (or is an ODBC connection string).
class OracleDialect : public SqlDialect {
public:
    DbEngine engine() const override { return DbEngine::Oracle; }
    QString driverName() const override { return QStringLiteral("QODBC"); }
    QString driverPackage() const override { return QStringLiteral("libqt6sql6-odbc"); }
    void configure(QSqlDatabase& db, const ConnectionSettings& settings) const override;
    QString schemaTest() const override;
    QString indexTest() const override;
    QString textType(int width) const override;
    // Oracle needs a FROM clause in every SELECT, so the ping statement reads from DUAL.
    QString pingStatement() const override { return QStringLiteral("SELECT 1 FROM DUAL"); }
    QString elapsedHours() const override;
    QString firstRow(const QString& select) const override {
        // The clause is appended after the whole statement, so the select passed in must end where
        // a row-limiting clause may follow.
        return select + QStringLiteral(" FETCH FIRST 1 ROWS ONLY");
    }
    // TRUNC drops the time of day but keeps the DATE type.
    QString startDate() const override { return QStringLiteral("TRUNC(StartTime)"); }
    QString dateLiteral(const QDate& value) const override;
    QString dateTimeLiteral(const QDateTime& value) const override;
    QString reportElapsedSeconds() const override;
    QString reportWeekOfYear() const override;
    QString reportDayOfWeekIs(int isoDay) const override;
    bool isKeyClash(const QSqlError& error) const override;
};

#pragma once

#include "SqlDialect.h"

// MySQL and MariaDB through QMYSQL. Sessions talk utf8mb4 and run with NO_BACKSLASH_ESCAPES, so a composed
// literal needs only its quotes doubled.
class MySqlDialect : public SqlDialect {
public:
    DbEngine engine() const override { return DbEngine::MySQL; }
    QString driverName() const override { return QStringLiteral("QMYSQL"); }
    QString driverPackage() const override { return QStringLiteral("libqt6sql6-mysql"); }
    void configure(QSqlDatabase& db, const ConnectionSettings& settings) const override;
    QStringList sessionStatements() const override;
    QString longStatementOptions() const override;
    QString schemaScript() const override { return QStringLiteral("mysql.sql"); }
    QString schemaTest() const override { return QStringLiteral("SHOW TABLES LIKE 'TimeHist'"); }
    QString indexTest() const override;
    QString readOnlyStatement() const override;
    QString elapsedHours() const override;
    QString reportElapsedSeconds() const override;
    QString reportDayOfWeekIs(int isoDay) const override;
    bool isKeyClash(const QSqlError& error) const override;
};

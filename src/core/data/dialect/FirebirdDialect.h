#pragma once

#include "SqlDialect.h"

// Firebird (and the InterBase protocol names) through QIBASE. An empty host opens the database file directly
// (embedded); unquoted names fold to upper case.
class FirebirdDialect : public SqlDialect {
public:
    DbEngine engine() const override { return DbEngine::Firebird; }
    QString driverName() const override { return QStringLiteral("QIBASE"); }
    QString driverPackage() const override { return QStringLiteral("libqt6sql6-ibase"); }
    void configure(QSqlDatabase& db, const ConnectionSettings& settings) const override;
    QString schemaScript() const override { return QStringLiteral("firebird.sql"); }
    QString schemaTest() const override;
    QString indexTest() const override;
    QString pingStatement() const override { return QStringLiteral("SELECT 1 FROM RDB$DATABASE"); }
    QString elapsedHours() const override;
    QString firstRow(const QString& select) const override { return select + QStringLiteral(" ROWS 1"); }
    QString reportElapsedSeconds() const override;
    QString reportDayOfWeekIs(int isoDay) const override;
    bool isKeyClash(const QSqlError& error) const override;
};

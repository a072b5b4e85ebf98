/*
 * Declares the PostgreSQL dialect. It adds the socket look-up, session statements, a read-only
 * statement and date values bound as text. Firstrow, textType and the ping statement keep the
 * SqlDialect defaults.
 */
#pragma once

#include "SqlDialect.h"

// PostgreSQL through QPSQL. Unquoted names fold to lower case, so the tables are "timehist" and so on.
class PostgresDialect : public SqlDialect {
public:
    DbEngine engine() const override { return DbEngine::PostgreSQL; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString driverPackage() const override { return QStringLiteral("libqt6sql6-psql"); }
    void configure(QSqlDatabase& db, const ConnectionSettings& settings) const override;
    QStringList sessionStatements() const override;
    int socketOf(const QSqlDatabase& db) const override;
    // This name is looked up in the sql folder when the schema has to be created.
    QString schemaScript() const override { return QStringLiteral("postgresql.sql"); }
    QString schemaTest() const override;
    QString indexTest() const override;
    QString readOnlyStatement() const override;
    QString elapsedHours() const override;
    QVariant dateTimeValue(const QDateTime& value) const override;
    QVariant dateValue(const QDate& value) const override;
    QString reportElapsedSeconds() const override;
    QString reportDayOfWeekIs(int isoDay) const override;
    bool isKeyClash(const QSqlError& error) const override;
};

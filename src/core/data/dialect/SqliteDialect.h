#pragma once

#include "SqlDialect.h"

// SQLite, the embedded default: one database file in the data folder. Date-times are stored as text in the
// program's SQL form ("yyyy-MM-dd hh:mm:ss.zzz"), so that they compare correctly with the literals of composed
// SQL text.
class SqliteDialect : public SqlDialect {
public:
    DbEngine engine() const override { return DbEngine::SQLite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString driverPackage() const override { return QStringLiteral("libqt6sql6-sqlite"); }
    void configure(QSqlDatabase& db, const ConnectionSettings& settings) const override;
    QStringList sessionStatements() const override;
    QString schemaScript() const override { return QStringLiteral("sqlite.sql"); }
    QString schemaTest() const override;
    QString indexTest() const override;
    QString readOnlyStatement() const override;
    QString elapsedHours() const override;
    QString startDate() const override { return QStringLiteral("date(StartTime)"); }
    QVariant dateTimeValue(const QDateTime& value) const override;
    QVariant dateValue(const QDate& value) const override;
    QString reportElapsedSeconds() const override;
    QString reportWeekOfYear() const override;
    QString reportDayOfWeekIs(int isoDay) const override;
    bool isKeyClash(const QSqlError& error) const override;

    // The database file for these settings: the database name itself when it is an absolute path, otherwise
    // that name plus ".db" in the data folder.
    static QString databaseFile(const ConnectionSettings& settings);
};

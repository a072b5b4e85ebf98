#include "PostgresDialect.h"

#include "app/DateTimeText.h"

#include <QSqlDatabase>
#include <QSqlError>

void PostgresDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    db.setHostName(settings.host);
    db.setPort(settings.port > 0 ? settings.port : -1);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
}

QStringList PostgresDialect::sessionStatements() const {
    return {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ"),
            // Backslashes in composed literals are ordinary characters.
            QStringLiteral("SET standard_conforming_strings = on")};
}

QString PostgresDialect::schemaTest() const {
    return QStringLiteral(
        "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename = 'timehist'");
}

QString PostgresDialect::elapsedHours() const {
    return QStringLiteral("(EXTRACT(EPOCH FROM (EndTime - StartTime)) / 3600.0)");
}

// The driver sends date-time values as UTC time stamps, which the server turns into wall-clock time in its own
// time zone; the columns hold the workstation's wall-clock time, so it is sent as text instead.
QVariant PostgresDialect::dateTimeValue(const QDateTime& value) const {
    return value.isValid() ? QVariant(FormatSQLDateTime(value)) : QVariant(QMetaType::fromType<QString>());
}

QVariant PostgresDialect::dateValue(const QDate& value) const {
    return value.isValid() ? QVariant(FormatSQLDate(value)) : QVariant(QMetaType::fromType<QString>());
}

bool PostgresDialect::isKeyClash(const QSqlError& error) const {
    return error.nativeErrorCode() == QLatin1String("23505"); // unique_violation
}

QString PostgresDialect::reportElapsedSeconds() const {
    return QStringLiteral("CAST(EXTRACT(EPOCH FROM (EndTime - StartTime)) AS INTEGER)");
}

QString PostgresDialect::reportDayOfWeekIs(int isoDay) const {
    return QStringLiteral("EXTRACT(ISODOW FROM StartTime)=%1").arg(isoDay);
}

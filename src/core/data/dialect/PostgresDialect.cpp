#include "PostgresDialect.h"

#include "app/DateTimeText.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>

void PostgresDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    db.setHostName(settings.host);
    db.setPort(settings.port > 0 ? settings.port : -1);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    // A server that cannot be reached is reported within seconds: connecting is limited, an idle connection is
    // probed, and data the server does not acknowledge ends the connection. A statement whose answer is late is
    // cut by the data module (socketOf); libpq has no limit of its own for that wait.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=10;keepalives_interval=3;"
                                        "keepalives_count=3;tcp_user_timeout=%2")
                             .arg(ConnectTimeoutSeconds)
                             .arg(AnswerTimeoutSeconds * 1000));
}

int PostgresDialect::socketOf(const QSqlDatabase& db) const {
    const QSqlDriver* driver = db.driver();
    if (!driver || !db.isOpen())
        return -1;
    const QVariant handle = driver->handle();
    // The driver names the handle by libpq's struct.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return -1;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return connection ? PQsocket(connection) : -1;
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

QString PostgresDialect::indexTest() const {
    return QStringLiteral(
        "SELECT indexname FROM pg_catalog.pg_indexes WHERE schemaname = current_schema() AND indexname = lower(?)");
}

QString PostgresDialect::readOnlyStatement() const {
    return QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
}

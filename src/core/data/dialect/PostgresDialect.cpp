#include "PostgresDialect.h"

#include "app/DateTimeText.h"
#include "data/ServerHosts.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>

void PostgresDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    // A server that cannot be reached is reported within seconds: connecting is limited, an idle connection is
    // probed, and data the server does not acknowledge ends the connection. A statement whose answer is late is
    // cut by the data module (socketOf); libpq has no limit of its own for that wait. Only a server that takes
    // writes is accepted: of several servers the one that is primary now, never a standby.
    QString options = QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=10;keepalives_interval=3;"
                                     "keepalives_count=3;tcp_user_timeout=%2;target_session_attrs=read-write")
                          .arg(ConnectTimeoutSeconds)
                          .arg(AnswerTimeoutSeconds * 1000);
    const std::optional<QList<ServerHost>> servers =
        ServerHosts::isList(settings.host) ? ServerHosts::parse(settings.host) : std::nullopt;
    if (servers) {
        // libpq tries the hosts in order; an empty port in its list is its default port.
        QStringList hosts;
        QStringList ports;
        for (const ServerHost& server : *servers) {
            hosts << server.host;
            const int port = server.port > 0 ? server.port : settings.port;
            ports << (port > 0 ? QString::number(port) : QString());
        }
        db.setHostName(hosts.join(QLatin1Char(',')));
        db.setPort(-1);
        options += QStringLiteral(";port=") + ports.join(QLatin1Char(','));
    } else {
        db.setHostName(settings.host);
        db.setPort(settings.port > 0 ? settings.port : -1);
    }
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(options);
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

#include "MySqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>

void MySqlDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    db.setHostName(settings.host);
    db.setPort(settings.port > 0 ? settings.port : -1);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    // The client library limits connecting and each wait for the server on its own.
    db.setConnectOptions(
        longStatementOptions() +
        QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1").arg(AnswerTimeoutSeconds));
}

QString MySqlDialect::longStatementOptions() const {
    return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(ConnectTimeoutSeconds);
}

QStringList MySqlDialect::sessionStatements() const {
    // utf8mb4 carries every character, emoji included, whatever the client library would pick on its own;
    // with the 3-byte utf8 they would reach the tables as "?".
    return {QStringLiteral("SET NAMES utf8mb4"),
            QStringLiteral("SET SESSION sql_mode = TRIM(BOTH ',' FROM CONCAT(@@SESSION.sql_mode, "
                           "',NO_BACKSLASH_ESCAPES'))"),
            QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ")};
}

QString MySqlDialect::elapsedHours() const {
    // A floating-point divisor keeps the full fraction (an exact divisor rounds to four places), and
    // TIMESTAMPDIFF has no upper limit where TIMEDIFF stops at 838 hours.
    return QStringLiteral("(TIMESTAMPDIFF(MICROSECOND, StartTime, EndTime) / 3.6e9)");
}

bool MySqlDialect::isKeyClash(const QSqlError& error) const {
    return error.nativeErrorCode() == QLatin1String("1062"); // ER_DUP_ENTRY
}

QString MySqlDialect::reportElapsedSeconds() const {
    return QStringLiteral("Time_To_Sec(Timediff(EndTime,StartTime))");
}

// WEEKDAY counts from 0 for Monday.
QString MySqlDialect::reportDayOfWeekIs(int isoDay) const {
    return QStringLiteral("WEEKDAY(StartTime)=%1").arg(isoDay - 1);
}

QString MySqlDialect::indexTest() const {
    return QStringLiteral(
        "SELECT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND INDEX_NAME = ?");
}

QString MySqlDialect::readOnlyStatement() const {
    return QStringLiteral("SET SESSION TRANSACTION READ ONLY");
}

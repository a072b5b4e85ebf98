/*
 * Sets up a Firebird connection from host, port, database file and credentials, using the UTF8
 * character set, and supplies Firebird's system-table queries, date arithmetic, weekday mapping
 * and duplicate-key codes.
 */
#include "FirebirdDialect.h"

#include <QSqlDatabase>
#include <QSqlError>

void FirebirdDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    db.setHostName(settings.host);
    // A port of 0 or below becomes -1, which leaves the choice of port to the driver.
    db.setPort(settings.port > 0 ? settings.port : -1);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
}

QString FirebirdDialect::schemaTest() const {
    return QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIMEHIST'");
}

// For example, 90 minutes is 5400000 milliseconds, and 5400000 / 3600000 gives 1.5 hours.
QString FirebirdDialect::elapsedHours() const {
    // Exact division keeps only the scale of its operands; a double keeps the fraction.
    return QStringLiteral("(CAST(DATEDIFF(MILLISECOND FROM StartTime TO EndTime) AS DOUBLE PRECISION) / 3600000)");
}

bool FirebirdDialect::isKeyClash(const QSqlError& error) const {
    // SQLCODE -803; GDS codes 335544665 (unique key) and 335544349 (unique index).
    const QString code = error.nativeErrorCode();
    // A match on any one of the three codes counts as a duplicate key.
    return code == QLatin1String("-803") || code == QLatin1String("335544665") || code == QLatin1String("335544349");
}

QString FirebirdDialect::reportElapsedSeconds() const {
    return QStringLiteral("DATEDIFF(SECOND FROM StartTime TO EndTime)");
}

// EXTRACT(WEEKDAY ...) counts from 0 for Sunday.
QString FirebirdDialect::reportDayOfWeekIs(int isoDay) const {
    // ISO days 1 to 6 (Monday to Saturday) pass through unchanged, and Sunday's 7 becomes 0.
    return QStringLiteral("EXTRACT(WEEKDAY FROM StartTime)=%1").arg(isoDay % 7);
}

QString FirebirdDialect::indexTest() const {
    // UPPER makes the lookup match, because unquoted index names are stored in upper case.
    return QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME = UPPER(?)");
}

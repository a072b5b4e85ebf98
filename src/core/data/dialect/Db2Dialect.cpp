/*
 * Supplies DB2's connection setup and SQL pieces: the connection is an ODBC string built from the
 * settings with the shared timeout options, and the statements use DB2's catalog views and day and
 * second functions.
 */
#include "Db2Dialect.h"

#include "OdbcConnectionString.h"

#include <QSqlDatabase>
#include <QSqlError>

void Db2Dialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    // The database setting may be a data source name or a complete ODBC string, and user and
    // password are appended either way.
    db.setDatabaseName(OdbcConnectionString::forDataSource(settings.database, settings.user, settings.password));
    db.setConnectOptions(OdbcConnectionString::timeoutOptions());
}

QString Db2Dialect::schemaTest() const {
    return QStringLiteral(
        "SELECT TABNAME FROM SYSCAT.TABLES WHERE TABNAME = 'TIMEHIST' AND TABSCHEMA = CURRENT SCHEMA");
}

// Whole days times 24 plus the seconds-past-midnight difference: from 23:00 to 01:00 the next day
// this is 1*24 + (3600-82800)/3600 = 2.
QString Db2Dialect::elapsedHours() const {
    return QStringLiteral("((DAYS(EndTime) - DAYS(StartTime)) * 24.0 + "
                          "(MIDNIGHT_SECONDS(EndTime) - MIDNIGHT_SECONDS(StartTime)) / 3600.0)");
}

bool Db2Dialect::isKeyClash(const QSqlError& error) const {
    // SQLCODE -803 is DB2's duplicate-key error.
    return error.nativeErrorCode() == QLatin1String("-803");
}

QString Db2Dialect::reportElapsedSeconds() const {
    return QStringLiteral("((DAYS(EndTime) - DAYS(StartTime)) * 86400 + "
                          "(MIDNIGHT_SECONDS(EndTime) - MIDNIGHT_SECONDS(StartTime)))");
}

QString Db2Dialect::reportWeekOfYear() const {
    return QStringLiteral("WEEK_ISO(StartTime)");
}

QString Db2Dialect::reportDayOfWeekIs(int isoDay) const {
    return QStringLiteral("DAYOFWEEK_ISO(StartTime)=%1").arg(isoDay);
}

QString Db2Dialect::indexTest() const {
    return QStringLiteral("SELECT INDNAME FROM SYSCAT.INDEXES WHERE INDNAME = UPPER(?)");
}

/*
 * Builds the Oracle forms of the dialect's SQL and connects through an ODBC data source. Elapsed
 * time casts both columns to DATE and subtracts them, which gives days, then scales the days to
 * hours or seconds. Date and date-time literals wrap the program's SQL text in to_date or
 * to_timestamp with a matching format mask.
 */
#include "OracleDialect.h"

#include "OdbcConnectionString.h"
#include "app/DateTimeText.h"

#include <QSqlDatabase>
#include <QSqlError>

void OracleDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    db.setDatabaseName(OdbcConnectionString::forDataSource(settings.database, settings.user, settings.password));
    db.setConnectOptions(OdbcConnectionString::timeoutOptions());
}

QString OracleDialect::schemaTest() const {
    return QStringLiteral("SELECT table_name FROM user_tables WHERE table_name = 'TIMEHIST'");
}

QString OracleDialect::elapsedHours() const {
    // The casts to DATE drop fractional seconds, and DATE minus DATE is a number of days: 9:00 to
    // 10:30 gives 0.0625 days, times 24 gives 1.5 hours.
    return QStringLiteral("((CAST(EndTime AS DATE) - CAST(StartTime AS DATE)) * 24)");
}

QString OracleDialect::dateLiteral(const QDate& value) const {
    // The format mask must match the text that FormatSQLDate produces, or to_date fails or reads
    // the fields in the wrong order.
    return QStringLiteral("to_date(") + textLiteral(FormatSQLDate(value)) + QStringLiteral(",'YYYY-MM-DD')");
}

QString OracleDialect::dateTimeLiteral(const QDateTime& value) const {
    // FF3 reads the three millisecond digits that the program's SQL date-time text ends with.
    return QStringLiteral("to_timestamp(") + textLiteral(FormatSQLDateTime(value)) +
           QStringLiteral(",'YYYY-MM-DD HH24:MI:SS.FF3')");
}

bool OracleDialect::isKeyClash(const QSqlError& error) const {
    return error.nativeErrorCode() == QLatin1String("1"); // ORA-00001
}

QString OracleDialect::reportElapsedSeconds() const {
    // 86400 seconds per day; ROUND removes the small error left by the day fraction, so 90 minutes
    // gives 5400.
    return QStringLiteral("ROUND((CAST(EndTime AS DATE) - CAST(StartTime AS DATE)) * 86400)");
}

QString OracleDialect::reportWeekOfYear() const {
    // 'IW' is the ISO week number, returned as text and converted to a number.
    return QStringLiteral("TO_NUMBER(TO_CHAR(StartTime, 'IW'))");
}

// Days since the Monday of the ISO week: independent of the session's language and territory.
QString OracleDialect::reportDayOfWeekIs(int isoDay) const {
    // isoDay 1 (Monday) gives "=0", and isoDay 7 (Sunday) gives "=6". TRUNC on both sides makes
    // the difference a whole number of days.
    return QStringLiteral("(TRUNC(StartTime) - TRUNC(StartTime, 'IW'))=%1").arg(isoDay - 1);
}

QString OracleDialect::indexTest() const {
    return QStringLiteral("SELECT index_name FROM user_indexes WHERE index_name = UPPER(?)");
}

QString OracleDialect::textType(int width) const {
    return QStringLiteral("VARCHAR2(%1)").arg(width);
}

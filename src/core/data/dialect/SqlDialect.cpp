/*
 * Holds the engine-independent parts of the dialect. It provides the default literals, rewrites
 * neutral report SQL through each engine's virtual pieces, and maps a DbEngine to its dialect
 * object. translateReportSql calls elapsedHours, reportElapsedSeconds, startDate, reportWeekOfYear
 * and reportDayOfWeekIs on the concrete dialect, so every subclass shapes the report SQL only
 * through these.
 */
#include "SqlDialect.h"

#include "app/DateTimeText.h"
#include "data/dialect/Db2Dialect.h"
#include "data/dialect/FirebirdDialect.h"
#include "data/dialect/MySqlDialect.h"
#include "data/dialect/OracleDialect.h"
#include "data/dialect/PostgresDialect.h"
#include "data/dialect/SqlServerDialect.h"
#include "data/dialect/SqliteDialect.h"

#include <QRegularExpression>

// By default no socket is exposed, so callers do not cut a connection on their own.
int SqlDialect::socketOf(const QSqlDatabase&) const {
    return -1;
}

QString SqlDialect::textLiteral(const QString& text) const {
    QString doubled = text;
    // O'Brien becomes 'O''Brien'; a text with no quotes is only wrapped.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SqlDialect::dateLiteral(const QDate& value) const {
    return textLiteral(FormatSQLDate(value));
}

QString SqlDialect::dateTimeLiteral(const QDateTime& value) const {
    return textLiteral(FormatSQLDateTime(value));
}

QString SqlDialect::translateReportSql(const QString& neutral) const {
    // The negative look-ahead keeps "/36000" or "/3600.5" from matching as hours.
    static const QRegularExpression hours(
        QStringLiteral(
            R"(CAST\s*\(\s*\(\s*EndTime\s*-\s*StartTime\s*\)\s*SECOND\s+AS\s+INTEGER\s*\)\s*/\s*3600(?![0-9.]))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression seconds(
        QStringLiteral(R"(CAST\s*\(\s*\(\s*EndTime\s*-\s*StartTime\s*\)\s*SECOND\s+AS\s+INTEGER\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(QStringLiteral(R"(CAST\s*\(\s*StartTime\s+AS\s+DATE\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression week(QStringLiteral(R"(EXTRACT\s*\(\s*WEEK\s+FROM\s+StartTime\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dayOfWeek(
        QStringLiteral(R"(EXTRACT\s*\(\s*DAYOFWEEK\s+FROM\s+StartTime\s*\)\s*=\s*([1-7])(?![0-9.]))"),
        QRegularExpression::CaseInsensitiveOption);
    QString sql = neutral;
    // The hours form must be replaced before the plain seconds form, because the seconds pattern
    // is its prefix. In the other order the hours form would never be found.
    sql.replace(hours, elapsedHours());
    sql.replace(seconds, reportElapsedSeconds());
    sql.replace(date, startDate());
    sql.replace(week, reportWeekOfYear());
    QString translated;
    qsizetype last = 0;
    // Each match needs its own replacement, built from the captured digit, so the text is rebuilt
    // piece by piece. For example, "EXTRACT(DAYOFWEEK FROM StartTime) = 3" becomes
    // "datepart(weekday,StartTime)=4" on SQL Server.
    for (QRegularExpressionMatchIterator it = dayOfWeek.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        translated += QStringView(sql).mid(last, match.capturedStart() - last);
        translated += reportDayOfWeekIs(match.captured(1).toInt());
        last = match.capturedEnd();
    }
    // Appends the text after the last match, or the whole text when nothing matched.
    translated += QStringView(sql).mid(last);
    return translated;
}

std::unique_ptr<SqlDialect> SqlDialect::forEngine(DbEngine engine) {
    switch (engine) {
    case DbEngine::SQLite:
        return std::make_unique<SqliteDialect>();
    case DbEngine::PostgreSQL:
        return std::make_unique<PostgresDialect>();
    case DbEngine::MySQL:
        return std::make_unique<MySqlDialect>();
    case DbEngine::Firebird:
        return std::make_unique<FirebirdDialect>();
    case DbEngine::SqlServer:
        // SQL Server and Sybase share one class; the flag selects the Sybase variants.
        return std::make_unique<SqlServerDialect>(false);
    case DbEngine::Sybase:
        return std::make_unique<SqlServerDialect>(true);
    case DbEngine::Oracle:
        return std::make_unique<OracleDialect>();
    case DbEngine::DB2:
        return std::make_unique<Db2Dialect>();
    }
    // Reached only for a value outside the enumerators; callers get a null pointer.
    return nullptr;
}

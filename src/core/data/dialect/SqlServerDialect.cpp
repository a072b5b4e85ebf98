/*
 * Builds the Transact-SQL forms of the dialect for SQL Server and, through m_sybase, for Sybase.
 * Every connection goes through one ODBC connection string. The string is taken from ADO settings,
 * from a database setting that already names a driver or data source, or it is built for the
 * FreeTDS driver. The m_sybase flag changes the TDS version, the schema test, the start date form
 * and the creation script.
 */
#include "SqlServerDialect.h"

#include "OdbcConnectionString.h"

#include <QSqlDatabase>
#include <QSqlError>

QString SqlServerDialect::connectionString(const ConnectionSettings& settings) const {
    // With the ADO protocol the database setting holds a whole ADO connection string, which is
    // converted; the user and password settings are not added.
    if (settings.protocol == QLatin1String("ado"))
        return OdbcConnectionString::fromAdo(settings.database);
    // A database setting that already names a driver or data source is used as given, with only
    // user and password added.
    if (OdbcConnectionString::namesDriverOrDsn(settings.database))
        return OdbcConnectionString::forDataSource(settings.database, settings.user, settings.password);
    // An empty PORT value is built when no port is set. TDS 5.0 is the Sybase protocol, 7.4 the
    // SQL Server one.
    return OdbcConnectionString::build(
        {{QStringLiteral("DRIVER"), QStringLiteral("FreeTDS")},
         {QStringLiteral("SERVER"), settings.host},
         {QStringLiteral("PORT"), settings.port > 0 ? QString::number(settings.port) : QString()},
         {QStringLiteral("DATABASE"), settings.database},
         {QStringLiteral("UID"), settings.user},
         {QStringLiteral("PWD"), settings.password},
         {QStringLiteral("TDS_Version"), m_sybase ? QStringLiteral("5.0") : QStringLiteral("7.4")},
         {QStringLiteral("ClientCharset"), QStringLiteral("UTF-8")}});
}

void SqlServerDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    // User and password travel inside the connection string, escaped there.
    db.setDatabaseName(connectionString(settings));
    db.setConnectOptions(OdbcConnectionString::timeoutOptions());
}

QStringList SqlServerDialect::sessionStatements() const {
    return {QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")};
}

QString SqlServerDialect::schemaTest() const {
    if (m_sybase)
        return QStringLiteral("SELECT name FROM sysobjects WHERE name = 'TimeHist'");
    // The Sybase form uses the lower-case catalogue table and column names.
    return QStringLiteral("SELECT * FROM SysObjects WHERE [Name] = 'TimeHist'");
}

QString SqlServerDialect::elapsedHours() const {
    // Seconds, not hour boundaries crossed: 9:50 to 10:10 is a third of an hour.
    return QStringLiteral("(DATEDIFF(second, StartTime, EndTime) / 3600.0)");
}

QString SqlServerDialect::startDate() const {
    if (m_sybase)
        return SqlDialect::startDate();
    // Style 120 writes "yyyy-mm-dd hh:mi:ss"; char(10) keeps only "yyyy-mm-dd", so the date is
    // text here.
    return QStringLiteral("CONVERT(char(10),StartTime,120)");
}

QString SqlServerDialect::firstRow(const QString& select) const {
    // Replaces the first word with "SELECT TOP 1": "SELECT a FROM t" becomes "SELECT TOP 1 a FROM
    // t". Without a space, indexOf gives -1 and the whole text follows the prefix.
    return QStringLiteral("SELECT TOP 1 ") + select.mid(select.indexOf(QLatin1Char(' ')) + 1);
}

bool SqlServerDialect::isKeyClash(const QSqlError& error) const {
    // 2627: primary key or unique constraint; 2601: unique index. The driver may join several codes.
    const QStringList codes = error.nativeErrorCode().split(QLatin1Char(';'));
    // Either code is enough, even when it is one of several in the list.
    return codes.contains(QLatin1String("2627")) || codes.contains(QLatin1String("2601"));
}

QString SqlServerDialect::reportElapsedSeconds() const {
    return QStringLiteral("datediff(second,StartTime,EndTime)");
}

QString SqlServerDialect::reportWeekOfYear() const {
    return QStringLiteral("datepart(week,StartTime)");
}

// datepart(weekday, ...) counts from 1 for Sunday (the server's default first day of the week).
QString SqlServerDialect::reportDayOfWeekIs(int isoDay) const {
    // Monday (1) gives 2, Saturday (6) gives 7, and Sunday (7) gives 7 % 7 + 1 = 1.
    return QStringLiteral("datepart(weekday,StartTime)=%1").arg(isoDay % 7 + 1);
}

QString SqlServerDialect::indexTest() const {
    // The name is compared as bound, with no case folding.
    return QStringLiteral("SELECT name FROM sysindexes WHERE name = ?");
}

QString SqlServerDialect::textType(int width) const {
    // NVARCHAR keeps text outside the server's code page.
    return QStringLiteral("NVARCHAR(%1)").arg(width);
}

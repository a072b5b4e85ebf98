#include "SqliteDialect.h"

#include "app/DateTimeText.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>

QString SqliteDialect::databaseFile(const ConnectionSettings& settings) {
    if (QDir::isAbsolutePath(settings.database))
        return settings.database;
    QString folder = settings.dataPath;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + settings.database + QStringLiteral(".db");
}

void SqliteDialect::configure(QSqlDatabase& db, const ConnectionSettings& settings) const {
    db.setDatabaseName(databaseFile(settings));
    // Two programs on one file wait for each other's short writes instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
}

// Write-ahead logging: a commit appends to the log with one flush instead of rewriting the journal, and the
// programs of several users of the workstation read while one writes. The database must be on a local disk.
QStringList SqliteDialect::sessionStatements() const {
    return {QStringLiteral("PRAGMA journal_mode = WAL")};
}

QString SqliteDialect::schemaTest() const {
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = 'timehist'");
}

QString SqliteDialect::elapsedHours() const {
    // Julian day numbers carry about 50 microseconds of rounding error: round each record to the millisecond.
    return QStringLiteral("(ROUND((julianday(EndTime) - julianday(StartTime)) * 86400000.0) / 3600000.0)");
}

QVariant SqliteDialect::dateTimeValue(const QDateTime& value) const {
    return value.isValid() ? QVariant(FormatSQLDateTime(value)) : QVariant(QMetaType::fromType<QString>());
}

QVariant SqliteDialect::dateValue(const QDate& value) const {
    return value.isValid() ? QVariant(FormatSQLDate(value)) : QVariant(QMetaType::fromType<QString>());
}

bool SqliteDialect::isKeyClash(const QSqlError& error) const {
    // Extended result codes: 1555 primary key, 2067 unique; 19 is the plain constraint code.
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("1555") || code == QLatin1String("2067"))
        return true;
    return code == QLatin1String("19") && error.databaseText().contains(QLatin1String("UNIQUE"));
}

QString SqliteDialect::reportElapsedSeconds() const {
    return QStringLiteral("CAST(ROUND((julianday(EndTime) - julianday(StartTime)) * 86400) AS INTEGER)");
}

// Weeks that begin on Monday, the first Monday of the year starting week 1 (this SQLite has no ISO week).
QString SqliteDialect::reportWeekOfYear() const {
    return QStringLiteral("CAST(strftime('%W', StartTime) AS INTEGER)");
}

// strftime's day of the week counts from 0 for Sunday.
QString SqliteDialect::reportDayOfWeekIs(int isoDay) const {
    return QStringLiteral("CAST(strftime('%w', StartTime) AS INTEGER)=%1").arg(isoDay % 7);
}

QString SqliteDialect::indexTest() const {
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)");
}

QString SqliteDialect::readOnlyStatement() const {
    return QStringLiteral("PRAGMA query_only = ON");
}

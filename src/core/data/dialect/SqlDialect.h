#pragma once

#include "data/ConnectionSettings.h"
#include "data/DbProtocol.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlDatabase;
class QSqlError;

// What differs between the database engines: the Qt driver and how it is set up, the statements run after
// connecting, the creation script, the schema test, the SQL forms of elapsed hours and of the calendar date of
// a start time, the form of bound date-time values, literals for SQL text that is composed on purpose (report
// filters), and how the engine reports a duplicate key. One object per engine.
class SqlDialect {
public:
    // How long connecting and a statement's answer may take on a server before the server counts as unreachable.
    static constexpr int ConnectTimeoutSeconds = 5;
    static constexpr int AnswerTimeoutSeconds = 10;

    virtual ~SqlDialect() = default;

    virtual DbEngine engine() const = 0;
    // The Qt driver ("QSQLITE", "QPSQL", ...) and the Debian package that provides it.
    virtual QString driverName() const = 0;
    virtual QString driverPackage() const = 0;

    // Sets database name, host, port, user, password and connection options for these settings.
    virtual void configure(QSqlDatabase& db, const ConnectionSettings& settings) const = 0;
    // Statements run once after every successful connect (isolation level, text handling).
    virtual QStringList sessionStatements() const { return {}; }
    // The file name of the creation script in the sql folder; empty when the program ships none.
    virtual QString schemaScript() const { return {}; }
    // A query that returns at least one row exactly when table TimeHist exists.
    virtual QString schemaTest() const = 0;
    // A query that returns a row exactly when the index named by its one bound value exists (schema upgrades).
    virtual QString indexTest() const = 0;
    // The statement that makes the session read-only; empty when the engine has none.
    virtual QString readOnlyStatement() const { return {}; }
    // The type of a short text column of the given width in schema upgrades.
    virtual QString textType(int width) const { return QStringLiteral("VARCHAR(%1)").arg(width); }
    // The cheapest statement that succeeds on a live connection: it tells a lost connection from a failing
    // statement.
    virtual QString pingStatement() const { return QStringLiteral("SELECT 1"); }
    // The connect options for work whose statements may take long (schema upgrades) where the engine's client
    // limits each answer by an option of the connection; empty when configure's options serve.
    virtual QString longStatementOptions() const { return {}; }
    // The socket of an open connection, for cutting a connection whose server does not answer in time; -1 when
    // the engine's driver waits with a limit of its own (or there is no socket).
    virtual int socketOf(const QSqlDatabase& db) const;

    // The hours between StartTime and EndTime of a row as a fractional number (NULL while EndTime is NULL).
    virtual QString elapsedHours() const = 0;
    // The calendar date of StartTime.
    virtual QString startDate() const { return QStringLiteral("CAST(StartTime AS DATE)"); }

    // Report templates carry their SQL in one neutral dialect; translateReportSql rewrites its engine-specific
    // forms (all occurrences, without regard to case or blanks), so one template runs on every engine:
    //  - "CAST((EndTime-StartTime) SECOND AS INTEGER)/3600" becomes elapsedHours() (fractional hours);
    //  - "CAST((EndTime-StartTime) SECOND AS INTEGER)" the whole seconds between StartTime and EndTime;
    //  - "CAST(StartTime AS DATE)" startDate();
    //  - "EXTRACT(WEEK FROM StartTime)" the week of the year;
    //  - "EXTRACT(DAYOFWEEK FROM StartTime)=n" the test for the day of the week n, 1 Monday ... 7 Sunday.
    QString translateReportSql(const QString& neutral) const;
    // The pieces of that translation that differ between engines.
    virtual QString reportElapsedSeconds() const = 0;
    virtual QString reportWeekOfYear() const { return QStringLiteral("EXTRACT(WEEK FROM StartTime)"); }
    // isoDay: 1 Monday ... 7 Sunday.
    virtual QString reportDayOfWeekIs(int isoDay) const = 0;

    // The values to bind for a date-time and a date: what the engine stores and compares correctly.
    virtual QVariant dateTimeValue(const QDateTime& value) const { return value; }
    virtual QVariant dateValue(const QDate& value) const { return value; }

    // The select statement limited to its first row (existence tests and first-row look-ups).
    virtual QString firstRow(const QString& select) const { return select + QStringLiteral(" LIMIT 1"); }

    // Literals for SQL text that is composed on purpose (report filters, the invoice conditions). A text is
    // single-quoted with inner quotes doubled; the connection makes sure nothing else in it is special.
    virtual QString textLiteral(const QString& text) const;
    virtual QString dateLiteral(const QDate& value) const;
    virtual QString dateTimeLiteral(const QDateTime& value) const;

    // True when the error is a duplicate value of a primary or unique key.
    virtual bool isKeyClash(const QSqlError& error) const = 0;

    // The dialect of an engine.
    static std::unique_ptr<SqlDialect> forEngine(DbEngine engine);
};

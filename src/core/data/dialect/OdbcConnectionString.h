#pragma once

#include <QList>
#include <QPair>
#include <QString>

// ODBC connection strings for the engines reached through unixODBC. Every value is braced when it holds a
// character that would end or change the key list, so a setting can never add keys of its own.
class OdbcConnectionString {
public:
    using Pairs = QList<QPair<QString, QString>>;

    // "KEY=value;" for each pair with a non-empty value, in order.
    static QString build(const Pairs& pairs);
    static QString escape(const QString& value);

    // Parses "key=value;..." (values may be in double or single quotes) into pairs, in order.
    static Pairs parse(const QString& text);

    // An ADO connection string for SQL Server ("Provider=...;Data Source=host;Initial Catalog=db;User
    // ID=...;Password=...") as an ODBC string for FreeTDS. A text that already names an ODBC driver or data
    // source is returned unchanged.
    static QString fromAdo(const QString& text);

    // A data source name (or an ODBC string when it holds "=") with the user and password.
    static QString forDataSource(const QString& database, const QString& user, const QString& password);

    static bool namesDriverOrDsn(const QString& text);

    // The connect options of every ODBC connection: limits for logging in and for each request's answer.
    static QString timeoutOptions();
};

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The database engines the program talks to. Several protocol names may reach one engine.
enum class DbEngine { SQLite, PostgreSQL, MySQL, Firebird, SqlServer, Sybase, Oracle, DB2 };

// The three families whose statement forms the protocol names choose between. Decided from the protocol name
// alone, exactly and case-sensitively: "mssql" and "ado" are SQL Server, a name starting with "mysql" is MySQL,
// everything else (Oracle and SQLite included) is generic.
enum class SqlFamily { SqlServer, MySql, Generic };

// The protocol names of the connection settings and what they mean.
class DbProtocol {
public:
    // The names offered in the connection settings, in their fixed order; "sqlite" comes last.
    static QStringList offered();
    static bool isOffered(const QString& protocol);

    static SqlFamily familyOf(const QString& protocol);
    // True when the first six characters are "oracle" (the few Oracle-only forms).
    static bool isOracle(const QString& protocol);
    // The engine behind an offered name; nothing for any other name.
    static std::optional<DbEngine> engineOf(const QString& protocol);
};

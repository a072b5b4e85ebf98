/*
 * Maps the protocol names of the connection settings to engines and statement families. A static
 * hash, built once, gives the engine of each name and answers isOffered. offered() lists the same
 * names in its own fixed order, so a new name must go into both to be both listed and recognised.
 * familyOf and isOracle read only the name's text and do not consult the hash.
 */
#include "DbProtocol.h"

#include <QHash>

namespace {

const QHash<QString, DbEngine>& engines() {
    // Several names lead to one engine: the three mysql names all lead to MySQL, and both "ado"
    // and "mssql" lead to SqlServer.
    static const QHash<QString, DbEngine> map{
        {QStringLiteral("ado"), DbEngine::SqlServer},           {QStringLiteral("mysql"), DbEngine::MySQL},
        {QStringLiteral("mysql-4.1"), DbEngine::MySQL},         {QStringLiteral("mysql-5"), DbEngine::MySQL},
        {QStringLiteral("postgresql"), DbEngine::PostgreSQL},   {QStringLiteral("postgresql-7"), DbEngine::PostgreSQL},
        {QStringLiteral("postgresql-8"), DbEngine::PostgreSQL}, {QStringLiteral("interbase-5"), DbEngine::Firebird},
        {QStringLiteral("interbase-6"), DbEngine::Firebird},    {QStringLiteral("firebird-1.0"), DbEngine::Firebird},
        {QStringLiteral("firebird-1.5"), DbEngine::Firebird},   {QStringLiteral("firebird-2.0"), DbEngine::Firebird},
        {QStringLiteral("mssql"), DbEngine::SqlServer},         {QStringLiteral("sybase"), DbEngine::Sybase},
        {QStringLiteral("oracle"), DbEngine::Oracle},           {QStringLiteral("db2"), DbEngine::DB2},
        {QStringLiteral("sqlite"), DbEngine::SQLite},
    };
    return map;
}

} // namespace

QStringList DbProtocol::offered() {
    return {QStringLiteral("ado"),          QStringLiteral("mysql"),        QStringLiteral("mysql-4.1"),
            QStringLiteral("mysql-5"),      QStringLiteral("postgresql"),   QStringLiteral("postgresql-7"),
            QStringLiteral("postgresql-8"), QStringLiteral("interbase-5"),  QStringLiteral("interbase-6"),
            QStringLiteral("firebird-1.0"), QStringLiteral("firebird-1.5"), QStringLiteral("firebird-2.0"),
            QStringLiteral("mssql"),        QStringLiteral("sybase"),       QStringLiteral("oracle"),
            QStringLiteral("db2"),          QStringLiteral("sqlite")};
}

bool DbProtocol::isOffered(const QString& protocol) {
    return engines().contains(protocol);
}

SqlFamily DbProtocol::familyOf(const QString& protocol) {
    if (protocol == QLatin1String("mssql") || protocol == QLatin1String("ado"))
        return SqlFamily::SqlServer;
    // left(5) catches every name that starts with "mysql", such as "mysql-4.1"; a shorter name
    // simply fails the comparison.
    if (protocol.left(5) == QLatin1String("mysql"))
        return SqlFamily::MySql;
    return SqlFamily::Generic;
}

bool DbProtocol::isOracle(const QString& protocol) {
    // Any name starting with "oracle" counts, whether it is offered or not.
    return protocol.left(6) == QLatin1String("oracle");
}

std::optional<DbEngine> DbProtocol::engineOf(const QString& protocol) {
    // A single lookup; an unknown or differently cased name gives nullopt.
    const auto found = engines().constFind(protocol);
    if (found == engines().constEnd())
        return std::nullopt;
    return *found;
}

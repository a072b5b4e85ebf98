#include "SqlDialect.h"

#include "app/DateTimeText.h"
#include "data/dialect/Db2Dialect.h"
#include "data/dialect/FirebirdDialect.h"
#include "data/dialect/MySqlDialect.h"
#include "data/dialect/OracleDialect.h"
#include "data/dialect/PostgresDialect.h"
#include "data/dialect/SqlServerDialect.h"
#include "data/dialect/SqliteDialect.h"

QString SqlDialect::textLiteral(const QString& text) const {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString SqlDialect::dateLiteral(const QDate& value) const {
    return textLiteral(FormatSQLDate(value));
}

QString SqlDialect::dateTimeLiteral(const QDateTime& value) const {
    return textLiteral(FormatSQLDateTime(value));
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
        return std::make_unique<SqlServerDialect>(false);
    case DbEngine::Sybase:
        return std::make_unique<SqlServerDialect>(true);
    case DbEngine::Oracle:
        return std::make_unique<OracleDialect>();
    case DbEngine::DB2:
        return std::make_unique<Db2Dialect>();
    }
    return nullptr;
}

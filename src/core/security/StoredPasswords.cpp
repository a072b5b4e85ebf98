#include "StoredPasswords.h"

#include "PasswordHash.h"
#include "SecurityLog.h"
#include "app/ChvError.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QList>
#include <QSqlQuery>
#include <utility>

namespace {

// How one engine reports and changes the width of column Password.
struct ColumnStatements {
    QString width;
    QString widen;
};

ColumnStatements columnStatements(DbEngine engine) {
    const QString width = QString::number(PasswordColumnWidth);
    switch (engine) {
    case DbEngine::PostgreSQL:
        return {QStringLiteral("SELECT character_maximum_length FROM information_schema.columns WHERE "
                               "table_schema = current_schema() AND LOWER(table_name) = 'security' AND "
                               "LOWER(column_name) = 'password'"),
                QStringLiteral("ALTER TABLE Security ALTER COLUMN Password TYPE VARCHAR(%1)").arg(width)};
    case DbEngine::MySQL:
        return {QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                               "TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = 'security' AND "
                               "LOWER(COLUMN_NAME) = 'password'"),
                QStringLiteral("ALTER TABLE Security MODIFY Password VARCHAR(%1) NULL").arg(width)};
    case DbEngine::Firebird:
        return {QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                               "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'SECURITY' AND "
                               "R.RDB$FIELD_NAME = 'PASSWORD'"),
                QStringLiteral("ALTER TABLE Security ALTER COLUMN Password TYPE VARCHAR(%1)").arg(width)};
    case DbEngine::SqlServer:
        return {QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                               "TABLE_SCHEMA = SCHEMA_NAME() AND TABLE_NAME = 'Security' AND "
                               "COLUMN_NAME = 'Password'"),
                QStringLiteral("ALTER TABLE Security ALTER COLUMN Password NVARCHAR(%1) NULL").arg(width)};
    default:
        return {};
    }
}

} // namespace

void WidenPasswordColumn(const TDM& dm) {
    const ColumnStatements statements = columnStatements(dm.dialect().engine());
    if (statements.width.isEmpty())
        return;
    const QVariant width = dm.scalar(statements.width);
    // No row, NULL (a text or blob column) and SQL Server's -1 (MAX) all mean no limit to widen.
    bool known = false;
    const int characters = width.toInt(&known);
    if (!known || characters <= 0 || characters >= PasswordColumnWidth)
        return;
    qCInfo(lcSecurity) << "widening Security.Password from" << characters << "to" << PasswordColumnWidth
                       << "characters";
    dm.exec(statements.widen);
}

void HashClearPasswords(const TDM& dm) {
    QList<std::pair<QString, QString>> clear;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID, Password FROM Security WHERE Password IS NOT NULL"));
    while (query.next()) {
        const QString stored = query.value(1).toString();
        if (!PasswordHash::isHash(stored))
            clear.append({query.value(0).toString(), stored});
    }
    query.finish();
    for (const auto& [login, stored] : std::as_const(clear)) {
        // The stored text is what a login compares with, so its hash accepts exactly the same password.
        dm.exec(QStringLiteral("UPDATE Security SET Password = ? WHERE LoginID = ? AND Password = ?"),
                {PasswordHash::hash(stored), login, stored});
    }
    if (!clear.isEmpty())
        qCInfo(lcSecurity) << "stored" << clear.size() << "clear passwords as hashes";
}

void SecureStoredPasswords(const TDM& dm) {
    try {
        WidenPasswordColumn(dm);
        HashClearPasswords(dm);
    } catch (const ChvError& error) {
        qCWarning(lcSecurity) << "passwords left as they are:" << error.message();
    }
}

/*
 * Wraps each statement on table Security in a function that binds its values and turns rows into
 * LoginRow. A read fills only the columns it selects, so a password not read stays nothing and a
 * level not read stays empty. Two writes guard against other workstations:
 * InsertLoginRowUnlessPresent turns a key clash into false, and ReplaceLoginPassword puts the
 * password it read before into its WHERE. WidenPasswordColumn picks a pair of statements for the
 * engine and reads the column's width. It alters the column only when the reported width is
 * positive and below PasswordColumnWidth.
 */
#include "LoginRecords.h"

#include "app/ChvError.h"
#include "data/DbLog.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QSqlQuery>

namespace {

// NULL becomes nothing rather than empty text, so a row without a password stays distinct from one
// holding an empty text; ReplaceLoginPassword depends on that to choose IS NULL.
std::optional<QString> passwordOf(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

// How one engine reports and changes the width of column Password.
struct ColumnStatements {
    // A select whose single value is the column's width in characters; empty for an engine with no
    // statements.
    QString width;
    // The ALTER statement that sets the column to PasswordColumnWidth characters.
    QString widen;
};

ColumnStatements passwordColumnStatements(DbEngine engine) {
    // Converted once and placed into each ALTER, giving VARCHAR(128).
    const QString width = QString::number(PasswordColumnWidth);
    switch (engine) {
    case DbEngine::PostgreSQL:
        // LOWER on the catalog's names matches the table however its name was stored;
        // current_schema() keeps tables of other schemas out.
        return {QStringLiteral("SELECT character_maximum_length FROM information_schema.columns WHERE "
                               "table_schema = current_schema() AND LOWER(table_name) = 'security' AND "
                               "LOWER(column_name) = 'password'"),
                QStringLiteral("ALTER TABLE Security ALTER COLUMN Password TYPE VARCHAR(%1)").arg(width)};
    case DbEngine::MySQL:
        // DATABASE() limits the search to the connected database; MODIFY restates NULL because it
        // replaces the whole column definition.
        return {QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                               "TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = 'security' AND "
                               "LOWER(COLUMN_NAME) = 'password'"),
                QStringLiteral("ALTER TABLE Security MODIFY Password VARCHAR(%1) NULL").arg(width)};
    case DbEngine::Firebird:
        // Firebird's system tables hold unquoted names in upper case, hence 'SECURITY' and
        // 'PASSWORD'. The length is read from the field's domain in RDB$FIELDS, joined through
        // RDB$FIELD_SOURCE.
        return {QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                               "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'SECURITY' AND "
                               "R.RDB$FIELD_NAME = 'PASSWORD'"),
                QStringLiteral("ALTER TABLE Security ALTER COLUMN Password TYPE VARCHAR(%1)").arg(width)};
    case DbEngine::SqlServer:
        // The names are compared exactly here. ALTER COLUMN restates NULL, because it replaces
        // both the type and the nullability.
        return {QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                               "TABLE_SCHEMA = SCHEMA_NAME() AND TABLE_NAME = 'Security' AND "
                               "COLUMN_NAME = 'Password'"),
                QStringLiteral("ALTER TABLE Security ALTER COLUMN Password NVARCHAR(%1) NULL").arg(width)};
    default:
        // Both texts empty: WidenPasswordColumn leaves the column alone.
        return {};
    }
}

// Both inserts share this text, so they write the same columns in the same order.
const QString insertLogin = QStringLiteral("INSERT INTO Security (LoginID, Password, Level) VALUES (?, ?, ?)");

} // namespace

QList<LoginRow> ReadLoginLevels(const TDM& dm) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID, Level FROM Security"));
    QList<LoginRow> rows;
    while (query.next())
        rows << LoginRow{query.value(0).toString(), std::nullopt, query.value(1).toString()};
    return rows;
}

std::optional<LoginRow> ReadLoginLevel(const TDM& dm, const QString& loginId) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID, Level FROM Security WHERE LoginID = ?"), {loginId});
    // No matching row gives nothing; if several rows had this LoginID, only the first is read.
    if (!query.next())
        return std::nullopt;
    return LoginRow{query.value(0).toString(), std::nullopt, query.value(1).toString()};
}

std::optional<LoginRow> ReadLoginRow(const TDM& dm, const QString& loginId) {
    QSqlQuery query =
        dm.exec(QStringLiteral("SELECT LoginID, Password, Level FROM Security WHERE LoginID = ?"), {loginId});
    if (!query.next())
        return std::nullopt;
    return LoginRow{query.value(0).toString(), passwordOf(query.value(1)), query.value(2).toString()};
}

bool LoginRowExists(const TDM& dm, const QString& loginId) {
    // Level is selected only so that the statement has a column; its value is not read.
    return dm.hasRow(QStringLiteral("SELECT Level FROM Security WHERE LoginID = ?"), {loginId});
}

QList<LoginRow> ReadStoredPasswords(const TDM& dm) {
    // NULL passwords are filtered out in SQL, so every returned row has a password; the level is
    // left empty.
    QSqlQuery query = dm.exec(QStringLiteral("SELECT LoginID, Password FROM Security WHERE Password IS NOT NULL"));
    QList<LoginRow> rows;
    while (query.next())
        rows << LoginRow{query.value(0).toString(), query.value(1).toString(), QString()};
    return rows;
}

void InsertLoginRow(const TDM& dm, const QString& loginId, const QString& storedPassword, const QString& level) {
    dm.exec(insertLogin, {loginId, storedPassword, level});
}

bool InsertLoginRowUnlessPresent(const TDM& dm, const QString& loginId, const QString& storedPassword,
                                 const QString& level) {
    const std::optional<QSqlError> error = dm.tryExec(insertLogin, {loginId, storedPassword, level});
    if (!error)
        return true;
    // A clash means the row exists already and is kept as it is; any other error is thrown with
    // its trimmed text.
    if (dm.dialect().isKeyClash(*error))
        return false;
    throw ChvError(error->text().trimmed(), QStringLiteral("INSERT INTO Security"));
}

void UpdateLoginRow(const TDM& dm, const QString& key, const QString& loginId,
                    const std::optional<QString>& storedPassword, const QString& level) {
    // Two statements, so that without a password the stored column keeps its value instead of
    // becoming NULL.
    if (storedPassword)
        dm.exec(QStringLiteral("UPDATE Security SET LoginID = ?, Password = ?, Level = ? WHERE LoginID = ?"),
                {loginId, *storedPassword, level, key});
    else
        dm.exec(QStringLiteral("UPDATE Security SET LoginID = ?, Level = ? WHERE LoginID = ?"), {loginId, level, key});
}

void SetLoginLevel(const TDM& dm, const QString& loginId, const QString& level) {
    dm.exec(QStringLiteral("UPDATE Security SET Level = ? WHERE LoginID = ?"), {level, loginId});
}

void SetLoginPassword(const TDM& dm, const QString& loginId, const QString& storedPassword) {
    dm.exec(QStringLiteral("UPDATE Security SET Password = ? WHERE LoginID = ?"), {storedPassword, loginId});
}

void ReplaceLoginPassword(const TDM& dm, const QString& loginId, const std::optional<QString>& readBefore,
                          const QString& storedPassword) {
    // The old password is part of the WHERE; if it changed meanwhile, no row matches and nothing
    // is written, without any report to the caller.
    if (readBefore)
        dm.exec(QStringLiteral("UPDATE Security SET Password = ? WHERE LoginID = ? AND Password = ?"),
                {storedPassword, loginId, *readBefore});
    else
        dm.exec(QStringLiteral("UPDATE Security SET Password = ? WHERE LoginID = ? AND Password IS NULL"),
                {storedPassword, loginId});
}

void DeleteLoginRow(const TDM& dm, const QString& loginId) {
    dm.exec(QStringLiteral("DELETE FROM Security WHERE LoginID = ?"), {loginId});
}

QStringList ReadWorkGroupLogins(const TDM& dm, const QString& workGroup) {
    // Both tables have a LoginID column: the select names the one it means.
    QSqlQuery query = dm.exec(QStringLiteral("SELECT S.LoginID FROM Security S JOIN WorkGrp W ON (W.LoginID = "
                                             "S.LoginID) WHERE W.WorkGroup = ? GROUP BY S.LoginID ORDER BY S.LoginID"),
                              {workGroup});
    // GROUP BY lists a login once even when WorkGrp has several rows for it.
    QStringList logins;
    while (query.next())
        logins << query.value(0).toString();
    return logins;
}

void WidenPasswordColumn(const TDM& dm) {
    const ColumnStatements statements = passwordColumnStatements(dm.dialect().engine());
    // An engine without a width query also has no ALTER to run.
    if (statements.width.isEmpty())
        return;
    const QVariant width = dm.scalar(statements.width);
    // No row, NULL (a text or blob column) and SQL Server's -1 (MAX) all mean no limit to widen.
    bool known = false;
    // toInt reports failure for an invalid or NULL value; a reported 50 widens to 128, while 128
    // or 255 stay as they are.
    const int characters = width.toInt(&known);
    if (!known || characters <= 0 || characters >= PasswordColumnWidth)
        return;
    qCInfo(lcDb) << "widening Security.Password from" << characters << "to" << PasswordColumnWidth << "characters";
    dm.exec(statements.widen);
}

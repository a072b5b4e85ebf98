/*
 * Reads and edits the rows that assign accounts to logins, building each statement from two small
 * name maps. tablesOf maps the account kind to its account table, key column and assignment table,
 * and tableName maps the login source to its table. Table and column names are pasted into the SQL
 * text, while login and account IDs are bound as values. The readers return rows in their ORDER BY
 * order, and the single-row statements match on login and key together.
 */
#include "AssignmentRecords.h"

#include "app/TConfig.h"
#include "data/TDM.h"

#include <QSqlQuery>

namespace {

// The fixed names of one kind: account table and key, assignment table.
struct Tables {
    QString accounts;
    QString key;
    QString assignments;
};

// Task breaks out of the switch to the shared return below, so any value not matched above also
// gets the Task tables.
Tables tablesOf(AssignedAccount kind) {
    switch (kind) {
    case AssignedAccount::Client:
        return {QStringLiteral("Clients"), QStringLiteral("ClientID"), QStringLiteral("UserClients")};
    case AssignedAccount::Project:
        return {QStringLiteral("Projects"), QStringLiteral("ProjectID"), QStringLiteral("UserProjects")};
    case AssignedAccount::Task:
        break;
    }
    return {QStringLiteral("Tasks"), QStringLiteral("TaskID"), QStringLiteral("UserTasks")};
}

QString tableName(LoginTable table) {
    switch (table) {
    case LoginTable::WorkGroups:
        return QStringLiteral("WorkGrp");
    case LoginTable::Logins:
        return QStringLiteral("Security");
    case LoginTable::DesktopUsers:
        break;
    }
    return QStringLiteral("Users");
}

// Collects column 0 of every remaining row as text and leaves the query at its end.
QStringList firstColumn(QSqlQuery& query) {
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace

QStringList ReadLoginIDs(const TDM& dm, LoginTable table) {
    // A login that belongs to several work groups is still one login.
    QSqlQuery query = dm.exec(QStringLiteral("SELECT DISTINCT LoginID FROM %1 ORDER BY LoginID").arg(tableName(table)));
    return firstColumn(query);
}

QStringList ReadActiveAccountIDs(const TDM& dm, AssignedAccount kind) {
    const Tables names = tablesOf(kind);
    // Active is compared with the configured SQLTrue as an integer rather than with a literal, so
    // the stored form of the flag follows the configuration.
    QSqlQuery query =
        dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE Active = ? ORDER BY %1").arg(names.key, names.accounts),
                {dm.config().SQLTrue.toInt()});
    return firstColumn(query);
}

QList<Assignment> ReadAssignments(const TDM& dm, AssignedAccount kind) {
    const Tables names = tablesOf(kind);
    QSqlQuery query =
        dm.exec(QStringLiteral("SELECT LoginID, %1 FROM %2 ORDER BY LoginID, %1").arg(names.key, names.assignments));
    QList<Assignment> assignments;
    while (query.next())
        assignments << Assignment{query.value(0).toString(), query.value(1).toString()};
    return assignments;
}

bool AssignmentExists(const TDM& dm, AssignedAccount kind, const Assignment& assignment) {
    const Tables names = tablesOf(kind);
    // Rate is selected only so that the statement has a column for the login and account pair; its
    // value is not read here.
    return dm.hasRow(
        QStringLiteral("SELECT Rate FROM %1 WHERE LoginID = ? AND %2 = ?").arg(names.assignments, names.key),
        {assignment.loginId, assignment.accountId});
}

void InsertAssignment(const TDM& dm, AssignedAccount kind, const Assignment& assignment) {
    const Tables names = tablesOf(kind);
    dm.exec(QStringLiteral("INSERT INTO %1 (LoginID, %2) VALUES (?, ?)").arg(names.assignments, names.key),
            {assignment.loginId, assignment.accountId});
}

void DeleteAssignment(const TDM& dm, AssignedAccount kind, const Assignment& assignment) {
    const Tables names = tablesOf(kind);
    dm.exec(QStringLiteral("DELETE FROM %1 WHERE LoginID = ? AND %2 = ?").arg(names.assignments, names.key),
            {assignment.loginId, assignment.accountId});
}

/*
 * Reads the client, project and task rows that a handheld receives and writes the time records it
 * sends back. Each read takes the login's assigned rows when that kind of assignment is in use,
 * otherwise the whole table, and rowsOf turns the result into trimmed field texts. The insert runs
 * all records under one DbTransaction.
 */
#include "HandheldRecords.h"

#include "data/DbTransaction.h"
#include "data/Lookups.h"
#include "data/TDM.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Reads every column of each row. A NULL field becomes a null QString; any other value is
// converted to text and trimmed of padding.
QList<QStringList> rowsOf(QSqlQuery query) {
    QList<QStringList> rows;
    while (query.next()) {
        QStringList fields;
        for (int column = 0; column < query.record().count(); ++column) {
            const QVariant value = query.value(column);
            fields << (value.isNull() ? QString() : value.toString().trimmed());
        }
        rows << fields;
    }
    return rows;
}

} // namespace

QList<QStringList> HandheldClientRows(const TDM& dm, const QString& loginId) {
    // Clients have a name where projects and tasks have a description.
    if (ClientAssignmentsUsed(dm))
        return rowsOf(dm.exec(QStringLiteral("SELECT DISTINCT C.ClientID, C.Name FROM Clients C JOIN UserClients U "
                                             "ON C.ClientID = U.ClientID AND U.LoginID = ?"),
                              {loginId}));
    // Without assignments, SELECT * sends every column, so these rows can be wider than the two
    // fields of the assigned case.
    return rowsOf(dm.exec(QStringLiteral("SELECT * FROM Clients")));
}

QList<QStringList> HandheldProjectRows(const TDM& dm, const QString& loginId) {
    // This join filters the login in WHERE, while the client and task joins filter it in ON; for
    // an inner join both keep the same rows.
    if (ProjectAssignmentsUsed(dm))
        return rowsOf(dm.exec(QStringLiteral("SELECT DISTINCT P.ProjectID, P.Description FROM Projects P JOIN "
                                             "UserProjects U ON P.ProjectID = U.ProjectID WHERE U.LoginID = ?"),
                              {loginId}));
    return rowsOf(dm.exec(QStringLiteral("SELECT * FROM Projects")));
}

QList<QStringList> HandheldTaskRows(const TDM& dm, const QString& loginId) {
    if (TaskAssignmentsUsed(dm))
        return rowsOf(dm.exec(QStringLiteral("SELECT DISTINCT T.TaskID, T.Description FROM Tasks T JOIN UserTasks U "
                                             "ON T.TaskID = U.TaskID AND U.LoginID = ?"),
                              {loginId}));
    return rowsOf(dm.exec(QStringLiteral("SELECT * FROM Tasks")));
}

void InsertHandheldTimeRecords(const TDM& dm, const QList<HandheldTimeRecord>& records) {
    // If any insert throws, the transaction's destructor rolls back the inserts already made by
    // this call.
    DbTransaction transaction(dm);
    for (const HandheldTimeRecord& record : records)
        dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                               "Comments) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {record.loginId, record.clientId, record.projectId, record.taskId, dm.bindable(record.start),
                 dm.bindable(record.end), record.comments});
    // The commit comes only after the loop, so an empty list commits an empty transaction.
    transaction.commit();
}

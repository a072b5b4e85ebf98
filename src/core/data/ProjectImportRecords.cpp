/*
 * Writes the rows of a project import through TDM. Each Save function looks a row up by its key
 * and then updates it or inserts it, returning true only when it inserted. The keys are the
 * project ID, the login, the login with the project, an item's description, or a project's
 * task-less expense with that description. TaskDescriptions and TaskIds read the tasks already
 * stored, for the caller to choose the tasks and estimates it then inserts.
 */
#include "data/ProjectImportRecords.h"

#include "data/TDM.h"

#include <QSqlQuery>

namespace {

// An invalid date-time, such as one never set, goes in as TDM::NullDateTime(); a valid one goes in
// as dm.bindable gives it.
QVariant dateTimeOrNull(const TDM& dm, const QDateTime& value) {
    return value.isValid() ? dm.bindable(value) : TDM::NullDateTime();
}

// An empty text becomes a null QVariant of type QString, which binds as SQL NULL. This gives a
// resource expense TaskID NULL, the value SaveImportedResourceExpense looks for.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

bool SaveImportedProject(const TDM& dm, const QString& projectId, const QString& description) {
    // The project is found by ID; an existing one gets the new description, and Active = 1 makes
    // it active again if it was not.
    if (dm.hasRow(QStringLiteral("SELECT ProjectID FROM Projects WHERE ProjectID = ?"), {projectId})) {
        dm.exec(QStringLiteral("UPDATE Projects SET Description = ?, Active = 1 WHERE ProjectID = ?"),
                {description, projectId});
        return false;
    }
    dm.exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, Active) VALUES (?, ?, 1)"),
            {projectId, description});
    return true;
}

bool EnsureUserRow(const TDM& dm, const QString& loginId) {
    if (dm.hasRow(QStringLiteral("SELECT LoginID FROM Users WHERE LoginID = ?"), {loginId}))
        return false;
    dm.exec(QStringLiteral("INSERT INTO Users (LoginID) VALUES (?)"), {loginId});
    return true;
}

void SaveUserProjectRate(const TDM& dm, const QString& loginId, const QString& projectId, double rate) {
    if (dm.hasRow(QStringLiteral("SELECT LoginID FROM UserProjects WHERE LoginID = ? AND ProjectID = ?"),
                  {loginId, projectId})) {
        dm.exec(QStringLiteral("UPDATE UserProjects SET Rate = ? WHERE LoginID = ? AND ProjectID = ?"),
                {rate, loginId, projectId});
        return;
    }
    dm.exec(QStringLiteral("INSERT INTO UserProjects (LoginID, ProjectID, Rate) VALUES (?, ?, ?)"),
            {loginId, projectId, rate});
}

bool SaveImportedItem(const TDM& dm, const QString& description, const QString& newItemId, double cost) {
    // Items are matched by description, not by ID. newItemId is used only when nothing matches,
    // and the update sets the cost of every item with that description.
    if (dm.hasRow(QStringLiteral("SELECT ItemID FROM Items WHERE Description = ?"), {description})) {
        dm.exec(QStringLiteral("UPDATE Items SET Cost = ? WHERE Description = ?"), {cost, description});
        return false;
    }
    dm.exec(QStringLiteral("INSERT INTO Items (ItemID, Description, Cost) VALUES (?, ?, ?)"),
            {newItemId, description, cost});
    return true;
}

QSet<QString> TaskDescriptions(const TDM& dm) {
    // NULL descriptions are left out; toString() would turn each into an empty string in the set.
    QSqlQuery query = dm.exec(QStringLiteral("SELECT Description FROM Tasks WHERE Description IS NOT NULL"));
    QSet<QString> descriptions;
    while (query.next())
        descriptions.insert(query.value(0).toString());
    return descriptions;
}

QSet<QString> TaskIds(const TDM& dm) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT TaskID FROM Tasks"));
    QSet<QString> ids;
    while (query.next())
        ids.insert(query.value(0).toString());
    return ids;
}

void InsertImportedTask(const TDM& dm, const ImportedTask& task) {
    dm.exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, Active) VALUES (?, ?, ?)"),
            {task.taskId, task.description, task.active ? 1 : 0});
}

void InsertImportedEstimate(const TDM& dm, const ImportedEstimate& estimate) {
    dm.exec(QStringLiteral("INSERT INTO Estimate (ProjectID, TaskID, EstHrs, ActHrs, EstCost, ActCost, EstStart, "
                           "ActStart, EstFinish, ActFinish) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {estimate.projectId, estimate.taskId, estimate.estHrs, estimate.actHrs, estimate.estCost, estimate.actCost,
             dateTimeOrNull(dm, estimate.estStart), dateTimeOrNull(dm, estimate.actStart),
             dateTimeOrNull(dm, estimate.estFinish), dateTimeOrNull(dm, estimate.actFinish)});
}

bool SaveImportedResourceExpense(const TDM& dm, const QString& projectId, double amount, const QString& description) {
    const QString found = QStringLiteral("ProjectID = ? AND Description = ? AND TaskID IS NULL");
    if (!dm.hasRow(QStringLiteral("SELECT ExpenseID FROM Expenses WHERE ") + found, {projectId, description})) {
        InsertImportedExpense(dm, projectId, QString(), amount, description);
        return true;
    }
    // A row found is updated only when it is on no invoice and its amount differs, and the return
    // is false either way. Example: for amount 150, an uninvoiced row at 120 becomes 150, while an
    // invoiced one stays at 120. The amount is bound twice, first for SET and last for the <>
    // test, in the order of the placeholders.
    dm.exec(QStringLiteral("UPDATE Expenses SET Amount = ? WHERE ") + found +
                QStringLiteral(" AND (Invoice IS NULL OR Invoice = '') AND Amount <> ?"),
            {amount, projectId, description, amount});
    return false;
}

void InsertImportedExpense(const TDM& dm, const QString& projectId, const QString& taskId, double amount,
                           const QString& description) {
    dm.exec(QStringLiteral("INSERT INTO Expenses (Description, ProjectID, TaskID, Amount) VALUES (?, ?, ?, ?)"),
            {description, projectId, textOrNull(taskId), amount});
}

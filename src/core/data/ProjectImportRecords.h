#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

class TDM;

// The statements of the project import: the project row, logins and their rate on the project, items, tasks
// with their estimates, and expenses. Each function throws ChvError when the database refuses (DbUnreachableError
// when the server cannot be reached). The caller holds them in one transaction.

// Adds the project or updates its description; the project is active either way. True when it was added.
bool SaveImportedProject(const TDM& dm, const QString& projectId, const QString& description);
// Adds the login to Users unless it is there. True when it was added.
bool EnsureUserRow(const TDM& dm, const QString& loginId);
// The login's rate on the project (UserProjects), added or replaced.
void SaveUserProjectRate(const TDM& dm, const QString& loginId, const QString& projectId, double rate);
// Updates the cost of the item with that description, or adds it under the new ID. True when it was added.
bool SaveImportedItem(const TDM& dm, const QString& description, const QString& newItemId, double cost);
// The descriptions of every task (to find tasks imported before).
QSet<QString> TaskDescriptions(const TDM& dm);
// The IDs of every task.
QSet<QString> TaskIds(const TDM& dm);

struct ImportedTask {
    QString taskId;
    QString description;
    bool active = true;
};
void InsertImportedTask(const TDM& dm, const ImportedTask& task);

// An estimate row of the project import; invalid date-times are stored as NULL.
struct ImportedEstimate {
    QString projectId;
    QString taskId;
    double estHrs = 0;
    double actHrs = 0;
    double estCost = 0;
    double actCost = 0;
    QDateTime estStart;
    QDateTime actStart;
    QDateTime estFinish;
    QDateTime actFinish;
};
void InsertImportedEstimate(const TDM& dm, const ImportedEstimate& estimate);

// The expense of the project with that description and no task: added, or, when an earlier import added it and it
// is on no invoice yet, its amount set. True when it was added.
bool SaveImportedResourceExpense(const TDM& dm, const QString& projectId, double amount, const QString& description);
// An expense of the project (the task may be empty).
void InsertImportedExpense(const TDM& dm, const QString& projectId, const QString& taskId, double amount,
                           const QString& description);

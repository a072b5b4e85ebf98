#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDM;

// The statements of the account assignments: which clients, projects or tasks a login may book on, one row of
// UserClients, UserProjects or UserTasks each. Each function throws ChvError when the database refuses
// (DbUnreachableError when the server cannot be reached).

// The kind of account an assignment hands out; it names the account table, its key and the assignment table.
enum class AssignedAccount { Client, Project, Task };

// The table whose logins may get assignments: the work groups, the logins of table Security, or the desktop
// users recorded in Users.
enum class LoginTable { WorkGroups, Logins, DesktopUsers };

// The logins of the table, each once, in order.
QStringList ReadLoginIDs(const TDM& dm, LoginTable table);
// The IDs of the active accounts of that kind, in order.
QStringList ReadActiveAccountIDs(const TDM& dm, AssignedAccount kind);

struct Assignment {
    QString loginId;
    QString accountId;
};
// Every assignment of that kind, by login and account.
QList<Assignment> ReadAssignments(const TDM& dm, AssignedAccount kind);
bool AssignmentExists(const TDM& dm, AssignedAccount kind, const Assignment& assignment);
void InsertAssignment(const TDM& dm, AssignedAccount kind, const Assignment& assignment);
void DeleteAssignment(const TDM& dm, AssignedAccount kind, const Assignment& assignment);

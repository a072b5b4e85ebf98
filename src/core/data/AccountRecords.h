#pragma once

#include <QString>

class TDM;

// Statements on the account tables (Clients, Projects, Tasks) outside the record editors: the quick-add window's
// new accounts and the checks before a project goes. Each throws ChvError when the database refuses.

// A new account with its rate and, for a project or task, the account it belongs to; the other columns take
// their defaults (active, no deposit).
void InsertClient(const TDM& dm, const QString& clientId, const QString& name, double rate);
void InsertProject(const TDM& dm, const QString& projectId, const QString& description, double rate,
                   const QString& clientId);
void InsertTask(const TDM& dm, const QString& taskId, const QString& description, double rate,
                const QString& projectId);

// True when rows of another table still refer to the project: time records, the archive, tasks, assignments,
// estimates or expenses.
bool ProjectStillReferredTo(const TDM& dm, const QString& projectId);
// True when projects, time records (also archived ones), estimates, expenses or invoices still name the client.
bool ClientStillReferredTo(const TDM& dm, const QString& clientId);

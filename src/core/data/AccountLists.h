#pragma once

#include <QString>
#include <QStringList>

class PickList;
class TDM;

// The loaders of the account pick lists. Each clears the list, adds the blank row 0 and then one row per
// active account: the ID in column 0 and the description in column 2 when IDsInFirstColumn is on, the other
// way round otherwise. Once an assignment table has any row, the list holds only the accounts assigned to the
// current login. Database errors are shown as a warning; the list keeps what was filled.

// The active projects, of client clientId (or of no client) when clientFilter is set and clientId is not
// empty. A login without any matching assignment gets all active projects.
void LoadProjectList(TDM& dm, PickList& list, const QString& clientId, bool clientFilter);
// The active tasks of the project (all active tasks when projectId is empty, or when ShowAllTasksIfUnassigned
// is on and the project has no task at all). With ShowAllTasksIfUnassigned on, an empty result falls back to
// all active tasks.
void LoadTaskList(TDM& dm, PickList& list, const QString& projectId);
void LoadClientList(TDM& dm, PickList& list);
// Every item, by ID.
void LoadItemList(TDM& dm, PickList& list);
// Every login of table Security, in order.
void LoadLoginList(TDM& dm, QStringList& list);

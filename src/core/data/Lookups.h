#pragma once

#include <QDateTime>
#include <QString>

class TDM;

// Look-ups by ID and existence checks shared by many windows. Each runs one bound statement (two for
// ClientOfProject) and reads the first row. A look-up that finds no row returns an empty text (or an invalid
// date-time); database errors reach the caller as ChvError.

// The description of a project, task or item and the name of a client; an empty ID gives empty without a query.
QString ProjectDescription(const TDM& dm, const QString& projectId);
QString TaskDescription(const TDM& dm, const QString& taskId);
QString ClientName(const TDM& dm, const QString& clientId);
// With IDsInFirstColumn on, the pick lists show IDs, so the argument is returned unchanged.
QString ItemDescription(const TDM& dm, const QString& itemId);

// The ID of the first account with this description or name. With IDsInFirstColumn on, the pick lists show
// IDs, so the argument is returned unchanged.
QString ProjectIDByDescription(const TDM& dm, const QString& description);
QString TaskIDByDescription(const TDM& dm, const QString& description);
QString ClientIDByName(const TDM& dm, const QString& name);

// The project a task belongs to; empty for an empty ID.
QString ProjectOfTask(const TDM& dm, const QString& taskId);
// The client a project belongs to when that client exists, otherwise empty.
QString ClientOfProject(const TDM& dm, const QString& projectId);

// The invoice's date; invalid when the invoice is unknown or has no date.
QDateTime GetInvoiceDate(const TDM& dm, const QString& invoice);
// The start of a time record; invalid when there is no such record.
QDateTime GetRecordStartTime(const TDM& dm, int recordId);
// The project of the current login's first open record; empty when the login is not punched in.
QString GetOpenProject(const TDM& dm);
// The work group of a login (its first row in WorkGrp); empty when it has none.
QString GetWorkGroup(const TDM& dm, const QString& loginId);

// True when the account exists, active or not.
bool ClientExists(const TDM& dm, const QString& clientId);
bool ProjectExists(const TDM& dm, const QString& projectId);
bool TaskExists(const TDM& dm, const QString& taskId);
// True when any task (active or not) belongs to the project.
bool ProjectHasTasks(const TDM& dm, const QString& projectId);

// True as soon as the assignment table has any row: the matching pick list then shows assigned accounts only.
bool ClientAssignmentsUsed(const TDM& dm);
bool ProjectAssignmentsUsed(const TDM& dm);
bool TaskAssignmentsUsed(const TDM& dm);

// True when the current login (first 30 characters, compared without regard to case) is in a work group.
bool HasWorkGroup(const TDM& dm);

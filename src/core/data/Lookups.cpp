/*
 * Runs single look-ups as bound selects, passing each select through the dialect's firstRow.
 * firstText returns the first column as text, and exists reports whether any row came back.
 * Look-ups by ID return empty for an empty ID without a query. Translations between shown text and
 * ID return the argument unchanged when the configuration shows IDs. Look-ups for the current
 * login pass the session's LoginID through StoredLoginID.
 */
#include "Lookups.h"

#include "app/Session.h"
#include "app/TConfig.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

namespace {

// The first column of the first row as text; empty when there is no row.
QString firstText(const TDM& dm, const QString& select, const QString& value) {
    // The caller cannot tell a missing row from one whose column is empty or NULL; all of them
    // give empty text.
    return dm.scalar(dm.dialect().firstRow(select), {value}).toString();
}

// values defaults to empty for selects with no "?".
bool exists(const TDM& dm, const QString& select, const QVariantList& values = {}) {
    return dm.hasRow(dm.dialect().firstRow(select), values);
}

} // namespace

QString ProjectDescription(const TDM& dm, const QString& projectId) {
    if (projectId.isEmpty())
        return {};
    return firstText(dm, QStringLiteral("SELECT Description FROM Projects WHERE ProjectID = ?"), projectId);
}

QString TaskDescription(const TDM& dm, const QString& taskId) {
    if (taskId.isEmpty())
        return {};
    return firstText(dm, QStringLiteral("SELECT Description FROM Tasks WHERE TaskID = ?"), taskId);
}

QString ClientName(const TDM& dm, const QString& clientId) {
    if (clientId.isEmpty())
        return {};
    return firstText(dm, QStringLiteral("SELECT Name FROM Clients WHERE ClientID = ?"), clientId);
}

QString ItemDescription(const TDM& dm, const QString& itemId) {
    // Unlike the three look-ups above, an empty ID is not short-cut here; the query runs.
    if (dm.config().IDsInFirstColumn)
        return itemId;
    return firstText(dm, QStringLiteral("SELECT Description FROM Items WHERE ItemID = ?"), itemId);
}

QString ProjectIDByDescription(const TDM& dm, const QString& description) {
    if (dm.config().IDsInFirstColumn)
        return description;
    // When several projects share a description, the first row returned decides; the select has no
    // ORDER BY.
    return firstText(dm, QStringLiteral("SELECT ProjectID FROM Projects WHERE Description = ?"), description);
}

QString TaskIDByDescription(const TDM& dm, const QString& description) {
    if (dm.config().IDsInFirstColumn)
        return description;
    return firstText(dm, QStringLiteral("SELECT TaskID FROM Tasks WHERE Description = ?"), description);
}

QString ClientIDByName(const TDM& dm, const QString& name) {
    if (dm.config().IDsInFirstColumn)
        return name;
    return firstText(dm, QStringLiteral("SELECT ClientID FROM Clients WHERE Name = ?"), name);
}

QString ProjectOfTask(const TDM& dm, const QString& taskId) {
    if (taskId.isEmpty())
        return {};
    return firstText(dm, QStringLiteral("SELECT ProjectID FROM Tasks WHERE TaskID = ?"), taskId);
}

QString ClientOfProject(const TDM& dm, const QString& projectId) {
    if (projectId.isEmpty())
        return {};
    // First the project's ClientID is read, then that ID is read back from Clients, so a project
    // pointing to a removed client gives empty.
    const QString client =
        firstText(dm, QStringLiteral("SELECT ClientID FROM Projects WHERE ProjectID = ?"), projectId);
    if (client.isEmpty())
        return {};
    return firstText(dm, QStringLiteral("SELECT ClientID FROM Clients WHERE ClientID = ?"), client);
}

QDateTime GetInvoiceDate(const TDM& dm, const QString& invoice) {
    // An empty result converts to an invalid date-time through TDM::toDateTime.
    return TDM::toDateTime(dm.scalar(
        dm.dialect().firstRow(QStringLiteral("SELECT InvoiceDate FROM Invoices WHERE Invoice = ?")), {invoice}));
}

QDateTime GetRecordStartTime(const TDM& dm, int recordId) {
    return TDM::toDateTime(dm.scalar(QStringLiteral("SELECT StartTime FROM TimeHist WHERE ID = ?"), {recordId}));
}

QString GetOpenProject(const TDM& dm) {
    // EndTime IS NULL marks an open record. The session's login is passed through StoredLoginID
    // before it is compared with TimeHist.LoginID.
    return firstText(dm, QStringLiteral("SELECT ProjectID FROM TimeHist WHERE EndTime IS NULL AND LoginID = ?"),
                     StoredLoginID(dm.session().LoginID));
}

QString GetWorkGroup(const TDM& dm, const QString& loginId) {
    return firstText(dm, QStringLiteral("SELECT WorkGroup FROM WorkGrp WHERE LoginID = ?"), loginId);
}

bool ClientExists(const TDM& dm, const QString& clientId) {
    // Active is selected only so that the statement has a column; its value is not read.
    return exists(dm, QStringLiteral("SELECT Active FROM Clients WHERE ClientID = ?"), {clientId});
}

bool ProjectExists(const TDM& dm, const QString& projectId) {
    return exists(dm, QStringLiteral("SELECT Active FROM Projects WHERE ProjectID = ?"), {projectId});
}

bool TaskExists(const TDM& dm, const QString& taskId) {
    return exists(dm, QStringLiteral("SELECT Active FROM Tasks WHERE TaskID = ?"), {taskId});
}

bool ProjectHasTasks(const TDM& dm, const QString& projectId) {
    return exists(dm, QStringLiteral("SELECT Active FROM Tasks WHERE ProjectID = ?"), {projectId});
}

bool ClientAssignmentsUsed(const TDM& dm) {
    // No WHERE: any row of UserClients, whatever its rate, counts.
    return exists(dm, QStringLiteral("SELECT Rate FROM UserClients"));
}

bool ProjectAssignmentsUsed(const TDM& dm) {
    return exists(dm, QStringLiteral("SELECT Rate FROM UserProjects"));
}

bool TaskAssignmentsUsed(const TDM& dm) {
    return exists(dm, QStringLiteral("SELECT Rate FROM UserTasks"));
}

bool HasWorkGroup(const TDM& dm) {
    // Both sides are upper-cased, so the match ignores case whatever the engine's collation.
    return exists(dm, QStringLiteral("SELECT LoginID FROM WorkGrp WHERE UPPER(LoginID) = ?"),
                  {StoredLoginID(dm.session().LoginID).toUpper()});
}

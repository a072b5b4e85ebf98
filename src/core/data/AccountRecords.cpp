/*
 * Inserts new clients, projects and tasks with one INSERT each, and answers whether an account ID
 * is still named elsewhere. The two checks share referredTo. It probes a fixed list of table and
 * column pairs one by one and stops at the first table with a matching row, so the order of the
 * pairs changes only how many queries run, not the answer.
 */
#include "AccountRecords.h"

#include "data/TDM.h"

void InsertClient(const TDM& dm, const QString& clientId, const QString& name, double rate) {
    dm.exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Rate) VALUES (?, ?, ?)"), {clientId, name, rate});
}

void InsertProject(const TDM& dm, const QString& projectId, const QString& description, double rate,
                   const QString& clientId) {
    dm.exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, Rate, ClientID) VALUES (?, ?, ?, ?)"),
            {projectId, description, rate, clientId});
}

void InsertTask(const TDM& dm, const QString& taskId, const QString& description, double rate,
                const QString& projectId) {
    dm.exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, Rate, ProjectID) VALUES (?, ?, ?, ?)"),
            {taskId, description, rate, projectId});
}

namespace {

// True when a row of one of the tables names the ID in its column.
bool referredTo(const TDM& dm, const QString& id, std::initializer_list<std::pair<const char*, const char*>> columns) {
    // The table and column names come from the literal pairs and are pasted into the SQL text;
    // only the ID is bound. For example, {"Invoices", "Client"} gives SELECT Client FROM Invoices
    // WHERE Client = ?.
    for (const auto& [table, column] : columns) {
        if (dm.hasRow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(QLatin1String(column), QLatin1String(table)),
                      {id}))
            return true;
    }
    // An empty list of pairs also ends here, so then nothing counts as a reference.
    return false;
}

} // namespace

bool ClientStillReferredTo(const TDM& dm, const QString& clientId) {
    // Invoices names its client column Client rather than ClientID, so its pair differs from the
    // others.
    return referredTo(dm, clientId,
                      {{"Projects", "ClientID"},
                       {"TimeHist", "ClientID"},
                       {"Archive", "ClientID"},
                       {"Estimate", "ClientID"},
                       {"Expenses", "ClientID"},
                       {"Invoices", "Client"}});
}

bool ProjectStillReferredTo(const TDM& dm, const QString& projectId) {
    return referredTo(dm, projectId,
                      {{"TimeHist", "ProjectID"},
                       {"Archive", "ProjectID"},
                       {"Tasks", "ProjectID"},
                       {"UserProjects", "ProjectID"},
                       {"Estimate", "ProjectID"},
                       {"Expenses", "ProjectID"}});
}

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

bool ClientStillReferredTo(const TDM& dm, const QString& clientId) {
    const QList<std::pair<const char*, const char*>> referring{{"Projects", "ClientID"}, {"TimeHist", "ClientID"},
                                                               {"Archive", "ClientID"},  {"Estimate", "ClientID"},
                                                               {"Expenses", "ClientID"}, {"Invoices", "Client"}};
    for (const auto& [table, column] : referring) {
        if (dm.hasRow(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(QLatin1String(column), QLatin1String(table)),
                      {clientId}))
            return true;
    }
    return false;
}

bool ProjectStillReferredTo(const TDM& dm, const QString& projectId) {
    for (const char* table : {"TimeHist", "Archive", "Tasks", "UserProjects", "Estimate", "Expenses"}) {
        if (dm.hasRow(QStringLiteral("SELECT ProjectID FROM ") + QLatin1String(table) +
                          QStringLiteral(" WHERE ProjectID = ?"),
                      {projectId}))
            return true;
    }
    return false;
}

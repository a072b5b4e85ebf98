/*
 * Helpers shared by the punch clock for its client, project and task rows: their order and
 * visibility, selecting an ID in a pick list, their terms, and which required one an account
 * lacks.
 */
#include "AccountRows.h"

#include "app/Messages.h"
#include "app/PickList.h"
#include "app/TConfig.h"

#include <algorithm>
#include <utility>

QList<AccountRow> VisibleAccountRows(const TConfig& config) {
    QList<std::pair<int, AccountRow>> ranked{{config.ClientRank, AccountRow::Client},
                                             {config.ProjRank, AccountRow::Project},
                                             {config.TaskRank, AccountRow::Task}};
    // The stable sort keeps Client, Project, Task order for equal ranks. ClientRank 2, ProjRank 1
    // and TaskRank 3 with TaskVis off give Project, Client; the project row is never hidden.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<AccountRow> rows;
    for (const auto& [rank, row] : ranked) {
        if ((row == AccountRow::Client && !config.ClientVis) || (row == AccountRow::Task && !config.TaskVis))
            continue;
        rows << row;
    }
    return rows;
}

void SelectAccountID(PickList& list, const QString& id, bool idsInFirstColumn, bool clearWhenMissing) {
    const int index = IndexOfID(id, list, idsInFirstColumn);
    // A missing ID clears the selection, by passing IndexOfID's negative result, only when asked;
    // otherwise the current selection stays.
    if (index >= 0 || clearWhenMissing)
        list.setItemIndex(index);
}

QString MissingAccountMessage(const QString& term) {
    // Only the fixed part is translated, and the term is added as configured, e.g. "You are
    // missing a Project."
    return Translate(QStringLiteral("You are missing a")) + QLatin1Char(' ') + term + QLatin1Char('.');
}

QString AccountTerm(const TConfig& config, AccountRow row) {
    switch (row) {
    case AccountRow::Client:
        return config.ClientTerm;
    case AccountRow::Project:
        return config.ProjectTerm;
    case AccountRow::Task:
        break;
    }
    // Task falls out of the switch, so every path returns a term.
    return config.TaskTerm;
}

std::optional<AccountRow> MissingRequiredAccount(const TConfig& config, const ChargeAccount& account) {
    // The checks run project, then task, then client: when both project and client are missing and
    // required, Project is reported.
    if (account.project.isEmpty() && config.ForceProject)
        return AccountRow::Project;
    if (account.task.isEmpty() && config.ForceTask)
        return AccountRow::Task;
    if (account.client.isEmpty() && config.ForceClient)
        return AccountRow::Client;
    return std::nullopt;
}

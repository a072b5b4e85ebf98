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
    if (index >= 0 || clearWhenMissing)
        list.setItemIndex(index);
}

QString MissingAccountMessage(const QString& term) {
    return Translate(QStringLiteral("You are missing a")) + QLatin1Char(' ') + term + QLatin1Char('.');
}

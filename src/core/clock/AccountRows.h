#pragma once

#include <QList>
#include <QString>

class PickList;
class TConfig;

// The client, project and task rows that the punch windows show and the user may reorder and hide.
enum class AccountRow { Client, Project, Task };

// The account rows from top to bottom by their ranks, without the hidden client and task rows; also their tab
// order.
QList<AccountRow> VisibleAccountRows(const TConfig& config);

// Selects the row of that ID; an ID the list does not hold clears the selection when clearWhenMissing is set
// and otherwise leaves it.
void SelectAccountID(PickList& list, const QString& id, bool idsInFirstColumn, bool clearWhenMissing);

// The refusal of a required account part: "You are missing a" and the account term.
QString MissingAccountMessage(const QString& term);

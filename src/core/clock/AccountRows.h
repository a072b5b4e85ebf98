#pragma once

#include "data/TimeRecords.h"

#include <QList>
#include <QString>
#include <optional>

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
// The firm's own word for an account row (ClientTerm, ProjectTerm, TaskTerm).
QString AccountTerm(const TConfig& config, AccountRow row);
// The first account part the forcing rules require (ForceProject, ForceTask, ForceClient, in that order) and the
// account lacks; nothing when it has every required part.
std::optional<AccountRow> MissingRequiredAccount(const TConfig& config, const ChargeAccount& account);

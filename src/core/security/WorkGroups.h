#pragma once

#include "data/Lookups.h" // HasWorkGroup, GetWorkGroup

#include <QStringList>

class TDM;

// The user pick list of the report window and the administrators' editors: an empty first entry, then, for a
// manager with security on, the logins of the manager's work group, otherwise every login that has time
// records; in order. Database errors reach the caller as ChvError; the list then holds what was read.
void FillLoginPicker(const TDM& dm, QStringList& list);

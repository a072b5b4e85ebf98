#pragma once

#include "data/RowCondition.h"

#include <QString>
#include <QStringList>

class TConfig;
struct Session;
class TDM;

// The row condition that confines a restricted login to its own rows. Every place that shows TimeHist,
// Archive, Estimate, Expenses or ProgramTime (record editors, table browser, reports) asks for it when it builds
// its query, so the condition always follows the login of that moment. The data floor writes its SQL form.
using LoginFilter = RowCondition;

// The tables whose rows belong to a login.
const QStringList& LoginFilteredTables();
bool IsLoginFilteredTable(const QString& table);

// True when security is on and the level is not administrator: the login sees only its own rows. With an empty
// login ID (logged out without a forced login) that is no rows at all.
bool IsRestrictedLogin(const TConfig& config, const Session& session);

// True when security is on and nobody is logged in (after "L&ogout" without a forced login): no login's rows are
// shown and nothing may be changed until somebody logs in.
bool NobodyLoggedIn(const TConfig& config, const Session& session);

// The condition for one of the tables above (any letter case), for the current login; empty for an
// unrestricted login or another table. alias qualifies the column ("T" gives "T.LoginID"). When nobody is logged
// in the condition holds for no row.
LoginFilter ApplyLoginFilter(const TDM& dm, const QString& table, const QString& alias = QString());

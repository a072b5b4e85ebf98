#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class TConfig;
class TDM;

// The row condition that confines a restricted login to its own rows. Every place that shows TimeHist,
// Archive, Estimate, Expenses or ProgramTime (record editors, table browser, reports) asks for it when it builds
// its query, so the condition always follows the login of that moment.
struct LoginFilter {
    // "LoginID = ?" (qualified when an alias was given) for statements that bind their values; empty when
    // nothing is filtered.
    QString condition;
    QVariantList values;
    // The same condition with the login written as the dialect's text literal, for filter texts that are
    // composed or kept as SQL text (report conditions).
    QString literal;

    bool isEmpty() const { return condition.isEmpty(); }
    // The select with the bound condition added (joined with " WHERE " or " AND "); the values are the caller's
    // to bind after any of its own that come before the condition.
    QString applyTo(const QString& select) const;
};

// The tables whose rows belong to a login.
const QStringList& LoginFilteredTables();
bool IsLoginFilteredTable(const QString& table);

// True when security is on and the level is not administrator: the login sees only its own rows. With an empty
// login ID (logged out without a forced login) that is no rows at all.
bool IsRestrictedLogin(TConfig& config);

// True when security is on and nobody is logged in (after "L&ogout" without a forced login): no login's rows are
// shown and nothing may be changed until somebody logs in.
bool NobodyLoggedIn(TConfig& config);

// The condition for one of the tables above (any letter case), for the current login; empty for an
// unrestricted login or another table. alias qualifies the column ("T" gives "T.LoginID"). When nobody is logged
// in the condition holds for no row.
LoginFilter ApplyLoginFilter(const TDM& dm, const QString& table, const QString& alias = QString());

#include "LoginFilter.h"

#include "TSecure.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"

const QStringList& LoginFilteredTables() {
    static const QStringList tables{QStringLiteral("TimeHist"), QStringLiteral("Archive"), QStringLiteral("Estimate"),
                                    QStringLiteral("Expenses"), QStringLiteral("ProgramTime")};
    return tables;
}

bool IsLoginFilteredTable(const QString& table) {
    return LoginFilteredTables().contains(table.trimmed(), Qt::CaseInsensitive);
}

bool IsRestrictedLogin(const TConfig& config, const Session& session) {
    return config.Security && !session.IsAdmin();
}

bool NobodyLoggedIn(const TConfig& config, const Session& session) {
    return config.Security && session.LoginID.isEmpty();
}

LoginFilter ApplyLoginFilter(const TDM& dm, const QString& table, const QString& alias) {
    if (!IsRestrictedLogin(dm.config(), dm.session()) || !IsLoginFilteredTable(table))
        return {};
    // Rows without a login belong to nobody who may see them.
    if (dm.session().LoginID.isEmpty())
        return NoRowsCondition();
    // The tables keep at most 30 characters of a login, as the punch clock writes it.
    return LoginRowsCondition(dm, dm.session().LoginID, alias);
}

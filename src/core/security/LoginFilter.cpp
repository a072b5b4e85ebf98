#include "LoginFilter.h"

#include "TSecure.h"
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

bool IsRestrictedLogin(TConfig& config) {
    return config.Security && !config.IsAdmin();
}

bool NobodyLoggedIn(TConfig& config) {
    return config.Security && config.LoginID.isEmpty();
}

LoginFilter ApplyLoginFilter(const TDM& dm, const QString& table, const QString& alias) {
    if (!IsRestrictedLogin(dm.config()) || !IsLoginFilteredTable(table))
        return {};
    // Rows without a login belong to nobody who may see them.
    if (dm.config().LoginID.isEmpty())
        return NoRowsCondition();
    // The tables keep at most 30 characters of a login, as the punch clock writes it.
    return LoginRowsCondition(dm, dm.config().LoginID, alias);
}

#include "LoginFilter.h"

#include "TSecure.h"
#include "app/SqlText.h"
#include "app/TConfig.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

QString LoginFilter::applyTo(const QString& select) const {
    return AddWhereCondition(select, condition);
}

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
    LoginFilter filter;
    if (!IsRestrictedLogin(dm.config()) || !IsLoginFilteredTable(table))
        return filter;
    if (dm.config().LoginID.isEmpty()) {
        // Rows without a login belong to nobody who may see them.
        filter.condition = filter.literal = QStringLiteral("1 = 0");
        return filter;
    }
    // The tables keep at most 30 characters of a login, as the punch clock writes it.
    const QString login = StoredLoginID(dm.config().LoginID);
    const QString column = alias.isEmpty() ? QStringLiteral("LoginID") : alias + QStringLiteral(".LoginID");
    filter.condition = column + QStringLiteral(" = ?");
    filter.values = {login};
    filter.literal = column + QStringLiteral(" = ") + dm.dialect().textLiteral(login);
    return filter;
}

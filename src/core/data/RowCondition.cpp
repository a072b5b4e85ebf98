/*
 * Builds the bound and the literal form of a row condition, so that both select the same rows.
 */
#include "RowCondition.h"

#include "app/SqlText.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

QString RowCondition::applyTo(const QString& select) const {
    return AddWhereCondition(select, condition);
}

RowCondition LoginRowsCondition(const TDM& dm, const QString& login, const QString& alias) {
    const QString stored = StoredLoginID(login);
    const QString column = alias.isEmpty() ? QStringLiteral("LoginID") : alias + QStringLiteral(".LoginID");
    RowCondition rows;
    rows.condition = column + QStringLiteral(" = ?");
    rows.values = {stored};
    // The literal holds the same stored login as the bound value, so a report filter and a bound
    // statement select the same rows.
    rows.literal = column + QStringLiteral(" = ") + dm.dialect().textLiteral(stored);
    return rows;
}

RowCondition NoRowsCondition() {
    RowCondition none;
    none.condition = none.literal = QStringLiteral("1 = 0");
    return none;
}

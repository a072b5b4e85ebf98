/*
 * Checks and adjusts one row of values before it is written, finding each rule's column by name in
 * the browsed table, so a table without that column skips the rule. The rules run in a fixed
 * order: login ownership, time order, item count, billing type, then text widths. The first rule
 * broken throws, so a row reports one refusal at a time.
 */
#include "BrowsedRowRules.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "data/ColumnWidths.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "security/LoginFilter.h"

namespace {

// Each refusal puts the column name ahead of the translated message, separated by a colon and a
// blank.
[[noreturn]] void refuse(const QString& column, const QString& message) {
    throw ChvError(column + QStringLiteral(": ") + Translate(message));
}

// A null value and an empty text both count as no value, so blank cells pass every range check.
bool isEmpty(const QVariant& value) {
    return value.isNull() || value.toString().isEmpty();
}

} // namespace

BrowsedRowRules::BrowsedRowRules(const TConfig& config, const Session& session)
    : m_config(config)
    , m_session(session) {}

QVariantList BrowsedRowRules::apply(const BrowsedTable& table, QVariantList values) const {
    // Points into the local copy of values, so assigning through it changes what apply returns; a
    // column the table lacks, or one past the end of values, gives null.
    const auto valueOf = [&](const char* column) -> QVariant* {
        const int index = table.indexOf(QLatin1String(column));
        return index >= 0 && index < values.size() ? &values[index] : nullptr;
    };
    if (IsRestrictedLogin(m_config, m_session) && IsLoginFilteredTable(table.table)) {
        if (QVariant* login = valueOf("LoginID")) {
            const QString own = StoredLoginID(m_session.LoginID);
            if (isEmpty(*login))
                *login = own;
            else if (login->toString() != own)
                refuse(QStringLiteral("LoginID"), QStringLiteral("You may only write rows of your own login."));
        }
    }
    const QVariant* start = valueOf("StartTime");
    const QVariant* end = valueOf("EndTime");
    // The times are compared only when both are present, so a row with no end time yet passes.
    if (start && end && !isEmpty(*start) && !isEmpty(*end) && TDM::toDateTime(*end) < TDM::toDateTime(*start))
        refuse(QStringLiteral("EndTime"),
               QStringLiteral("Your billing end time cannot be sooner that the billing start time."));
    if (const QVariant* items = valueOf("NumItems"); items && !isEmpty(*items) && items->toLongLong() < 0)
        refuse(QStringLiteral("NumItems"), QStringLiteral("Item Quantity must be an unsigned integer."));
    if (const QVariant* type = valueOf("BillingType");
        type && !isEmpty(*type) && (type->toLongLong() < 0 || type->toLongLong() > 3))
        refuse(QStringLiteral("BillingType"),
               QStringLiteral("The billing type must be 0 (normal), 1 (holiday), 2 (sick day) or 3 (overtime)."));
    for (int i = 0; i < table.columns.size() && i < values.size(); ++i) {
        const BrowsedColumn& column = table.columns[i];
        if (column.kind != ColumnKind::Text && column.kind != ColumnKind::Memo)
            continue;
        if (const QString why = ColumnWidths::refusal(column.name, table.table, column.name, values[i].toString());
            !why.isEmpty())
            throw ChvError(why);
    }
    return values;
}

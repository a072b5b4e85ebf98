/*
 * Describes the time record and expense grids column by column. Each GridColumn pairs a caption
 * with a display kind and the position of its value in rows read with the matching stored-column
 * list. Captions are translated, except the account columns, which take the client, project and
 * task terms from TConfig. The stored-column lists and the billing type names are function-local
 * statics, built on the first call and shared afterwards.
 */
#include "GridColumns.h"

#include "app/Messages.h"
#include "app/TConfig.h"

using DisplayFormats::GridColumn;
using Kind = DisplayFormats::Kind;

namespace GridColumns {

const QStringList& timeRecordColumns() {
    // The positions 0 to 14 of these names are the sources used by timeRecords(), so inserting or
    // reordering a name shifts every later source.
    static const QStringList columns{
        QStringLiteral("ID"),        QStringLiteral("LoginID"),  QStringLiteral("ClientID"),
        QStringLiteral("ProjectID"), QStringLiteral("TaskID"),   QStringLiteral("StartTime"),
        QStringLiteral("EndTime"),   QStringLiteral("Comments"), QStringLiteral("Synch"),
        QStringLiteral("Invoice"),   QStringLiteral("Printed"),  QStringLiteral("Billable"),
        QStringLiteral("Item"),      QStringLiteral("NumItems"), QStringLiteral("BillingType")};
    return columns;
}

const QStringList& billingTypeNames() {
    // The index of a name is the stored BillingType value, so the order matters: the Choice column
    // offers the names in this order.
    static const QStringList names{QStringLiteral("normal hours"), QStringLiteral("holiday hours"),
                                   QStringLiteral("sick day hours"), QStringLiteral("overtime hours")};
    return names;
}

QList<GridColumn> timeRecords(const TConfig& config) {
    // The names are translated on each call, while the static list stays untranslated.
    QStringList types;
    for (const QString& name : billingTypeNames())
        types << Translate(name);
    // Hours has no stored column of its own: it takes sources 5 and 6, start and end, and shows
    // the duration between them. Billing Type passes -1 as its second source so that it can hand
    // over the translated type names as its choices.
    return {{Translate(QStringLiteral("ID")), Kind::Whole, 0},
            {Translate(QStringLiteral("Login ID")), Kind::Text, 1},
            {config.ClientTerm, Kind::Text, 2},
            {config.ProjectTerm, Kind::Text, 3},
            {config.TaskTerm, Kind::Text, 4},
            {Translate(QStringLiteral("Start")), Kind::DateTime, 5},
            {Translate(QStringLiteral("End")), Kind::DateTime, 6},
            {Translate(QStringLiteral("Hours")), Kind::Duration, 5, 6},
            {Translate(QStringLiteral("Comments")), Kind::Text, 7},
            {Translate(QStringLiteral("Synch")), Kind::Check, 8},
            {Translate(QStringLiteral("Invoice")), Kind::Text, 9},
            {Translate(QStringLiteral("Printed")), Kind::Check, 10},
            {Translate(QStringLiteral("Billable")), Kind::Check, 11},
            {Translate(QStringLiteral("Item")), Kind::Text, 12},
            {Translate(QStringLiteral("Quantity")), Kind::Whole, 13},
            {Translate(QStringLiteral("Billing Type")), Kind::Choice, 14, -1, types}};
}

const QStringList& expenseColumns() {
    // Positions 0 to 9 are the sources of expenses(). ClientID comes before ProjectID here, while
    // the expense statements bind them in another order, so only this list fixes the grid's
    // positions.
    static const QStringList columns{QStringLiteral("ExpenseID"), QStringLiteral("Description"),
                                     QStringLiteral("ClientID"),  QStringLiteral("ProjectID"),
                                     QStringLiteral("TaskID"),    QStringLiteral("LoginID"),
                                     QStringLiteral("Invoice"),   QStringLiteral("Amount"),
                                     QStringLiteral("Currency"),  QStringLiteral("ExpenseDate")};
    return columns;
}

QList<GridColumn> expenses(const TConfig& config) {
    // Currency shows as a whole number, the row number in Currencies, not its code.
    return {{Translate(QStringLiteral("ID")), Kind::Whole, 0},
            {Translate(QStringLiteral("Description")), Kind::Text, 1},
            {config.ClientTerm, Kind::Text, 2},
            {config.ProjectTerm, Kind::Text, 3},
            {config.TaskTerm, Kind::Text, 4},
            {Translate(QStringLiteral("Login ID")), Kind::Text, 5},
            {Translate(QStringLiteral("Invoice")), Kind::Text, 6},
            {Translate(QStringLiteral("Amount")), Kind::Money, 7},
            {Translate(QStringLiteral("Currency")), Kind::Whole, 8},
            {Translate(QStringLiteral("Date")), Kind::Date, 9}};
}

} // namespace GridColumns

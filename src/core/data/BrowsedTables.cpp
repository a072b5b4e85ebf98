/*
 * Holds a fixed description of every table the data manager shows: its name, column kinds, key
 * columns and whether the engine generates the key. makeTables builds the list once, on the first
 * call of BrowsedTables, and the list is kept unchanged from then on. Lookups by table or column
 * name ignore letter case. FindBrowsedTable returns a pointer into that one static list. TimeHist
 * and Archive take their columns from the same function, so the two always match.
 */
#include "BrowsedTables.h"

QStringList BrowsedTable::columnNames() const {
    QStringList names;
    for (const BrowsedColumn& column : columns)
        names << column.name;
    return names;
}

// Linear search in which the first name that matches without regard to case wins; for example,
// "clientid" finds ClientID at 0 in Clients.
int BrowsedTable::indexOf(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool BrowsedTable::isNumeric(int column) const {
    // QList::value gives a value-initialized column for an index out of range, whose kind is the
    // first enumerator, Text. A bad index therefore answers false instead of failing, while Flag
    // counts as numeric because it holds 0 or 1.
    const ColumnKind kind = columns.value(column).kind;
    return kind == ColumnKind::Integer || kind == ColumnKind::Float || kind == ColumnKind::Flag;
}

namespace {

// Builds a column from a Latin-1 literal name.
BrowsedColumn col(const char* name, ColumnKind kind) {
    return {QLatin1String(name), kind};
}

// Lists the fifteen columns of a time record in creation order, with ID first.
QList<BrowsedColumn> timeRecordColumns() {
    using K = ColumnKind;
    return {col("ID", K::Integer),       col("LoginID", K::Text),     col("ClientID", K::Text),
            col("ProjectID", K::Text),   col("TaskID", K::Text),      col("StartTime", K::DateTime),
            col("EndTime", K::DateTime), col("Comments", K::Memo),    col("Synch", K::Flag),
            col("Invoice", K::Text),     col("Printed", K::Flag),     col("Billable", K::Flag),
            col("Item", K::Text),        col("NumItems", K::Integer), col("BillingType", K::Integer)};
}

QList<BrowsedTable> makeTables() {
    using K = ColumnKind;
    const QStringList id{QStringLiteral("ID")};
    // Each entry gives the name, the columns, the key columns and, optionally, true for
    // generatedKey; entries without that fourth value keep false. Estimate, Expenses, TimeHist,
    // Archive and ProgramTime are the only ones set to true. In the composite keys of WorkGrp and
    // the three assignment tables, LoginID comes first, even in WorkGrp, where it is the second
    // column.
    return {
        {QStringLiteral("Clients"),
         {col("ClientID", K::Text), col("Name", K::Text), col("Contact", K::Text), col("Address1", K::Text),
          col("Address2", K::Text), col("City", K::Text), col("State", K::Text), col("Country", K::Text),
          col("Postal", K::Text), col("EMail", K::Text), col("Web", K::Text), col("Phone", K::Text),
          col("Fax", K::Text), col("Rate", K::Float), col("DepositHours", K::Integer), col("Active", K::Flag)},
         {QStringLiteral("ClientID")}},
        {QStringLiteral("Currencies"),
         {col("Currency", K::Integer), col("Description", K::Text), col("Symbol", K::Text),
          col("ExchangeRate", K::Float)},
         {QStringLiteral("Currency")}},
        {QStringLiteral("Estimate"),
         {col("EstID", K::Integer), col("Description", K::Text), col("LoginID", K::Text), col("ClientID", K::Text),
          col("ProjectID", K::Text), col("TaskID", K::Text), col("EMail", K::Text), col("EstHrs", K::Float),
          col("ActHrs", K::Float), col("EstCost", K::Float), col("ActCost", K::Float), col("EstStart", K::DateTime),
          col("EstFinish", K::DateTime), col("ActStart", K::DateTime), col("ActFinish", K::DateTime),
          col("Priority", K::Integer), col("Status", K::Text), col("Notified", K::Flag)},
         {QStringLiteral("EstID")},
         true},
        {QStringLiteral("Expenses"),
         {col("ExpenseID", K::Integer), col("Description", K::Text), col("ClientID", K::Text),
          col("ProjectID", K::Text), col("TaskID", K::Text), col("LoginID", K::Text), col("Invoice", K::Text),
          col("Amount", K::Float), col("Currency", K::Integer), col("ExpenseDate", K::DateTime)},
         {QStringLiteral("ExpenseID")},
         true},
        {QStringLiteral("Invoices"),
         {col("Invoice", K::Text), col("InvoiceDate", K::DateTime), col("Client", K::Text), col("Paid", K::Flag),
          col("PaidDate", K::DateTime)},
         {QStringLiteral("Invoice")}},
        {QStringLiteral("Items"),
         {col("ItemID", K::Text), col("Description", K::Text), col("Cost", K::Float)},
         {QStringLiteral("ItemID")}},
        {QStringLiteral("Projects"),
         {col("ProjectID", K::Text), col("Description", K::Text), col("Rate", K::Float), col("ClientID", K::Text),
          col("DepositHours", K::Integer), col("Active", K::Flag)},
         {QStringLiteral("ProjectID")}},
        {QStringLiteral("Tasks"),
         {col("TaskID", K::Text), col("Description", K::Text), col("Rate", K::Float), col("ProjectID", K::Text),
          col("Priority", K::Integer), col("IssueDate", K::DateTime), col("CompleteDate", K::DateTime),
          col("Active", K::Flag)},
         {QStringLiteral("TaskID")}},
        {QStringLiteral("TimeHist"), timeRecordColumns(), id, true},
        {QStringLiteral("Archive"), timeRecordColumns(), id, true},
        {QStringLiteral("Programs"), {col("Program", K::Text), col("Rate", K::Float)}, {QStringLiteral("Program")}},
        {QStringLiteral("ProgramTime"),
         {col("ID", K::Integer), col("LoginID", K::Text), col("Program", K::Text), col("StartTime", K::DateTime),
          col("EndTime", K::DateTime), col("Invoice", K::Text), col("Workstation", K::Text)},
         id,
         true},
        {QStringLiteral("WorkGrp"),
         {col("WorkGroup", K::Text), col("LoginID", K::Text)},
         {QStringLiteral("LoginID"), QStringLiteral("WorkGroup")}},
        {QStringLiteral("UserClients"),
         {col("LoginID", K::Text), col("ClientID", K::Text), col("Rate", K::Float)},
         {QStringLiteral("LoginID"), QStringLiteral("ClientID")}},
        {QStringLiteral("UserProjects"),
         {col("LoginID", K::Text), col("ProjectID", K::Text), col("Rate", K::Float)},
         {QStringLiteral("LoginID"), QStringLiteral("ProjectID")}},
        {QStringLiteral("Users"),
         {col("LoginID", K::Text), col("LastIn", K::DateTime), col("LastOut", K::DateTime)},
         {QStringLiteral("LoginID")}},
        {QStringLiteral("UserTasks"),
         {col("LoginID", K::Text), col("TaskID", K::Text), col("Rate", K::Float)},
         {QStringLiteral("LoginID"), QStringLiteral("TaskID")}},
        {QStringLiteral("Security"),
         {col("LoginID", K::Text), col("Password", K::Text), col("Level", K::Text)},
         {QStringLiteral("LoginID")}},
    };
}

} // namespace

const QList<BrowsedTable>& BrowsedTables() {
    // The function-local static is initialized once, on the first call, even if calls race; later
    // calls return the same list.
    static const QList<BrowsedTable> tables = makeTables();
    return tables;
}

const BrowsedTable* FindBrowsedTable(const QString& table) {
    for (const BrowsedTable& each : BrowsedTables())
        if (each.table.compare(table, Qt::CaseInsensitive) == 0)
            return &each;
    // An unknown name gives nullptr, which the caller has to check before use.
    return nullptr;
}

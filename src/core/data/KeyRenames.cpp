/*
 * Holds a fixed list of the four tables whose keys can be renamed: Clients, Projects, Tasks and
 * Items. Each entry gives the table's key column, the word used in the question and the columns of
 * other tables that hold its IDs. Every public function finds its entry by table name, ignoring
 * case, and answers empty for a table not listed. MoveLinkedRows then passes each linked column to
 * UpdateTableRows, moving it from the old ID to the new one.
 */
#include "KeyRenames.h"

#include "data/TableRows.h"

namespace {

// The linked column need not share the key's name: Clients' IDs sit in Invoices.Client, and Items'
// IDs sit in TimeHist.Item.
struct RenamedTable {
    QString table;
    QString key;
    QString word; // in the question
    QList<LinkedColumn> linked;
};

// A function-local static is built once, on first use, and is returned by reference, so the
// pointers renamedTable returns stay valid for the rest of the program.
const QList<RenamedTable>& renamedTables() {
    static const QList<RenamedTable> tables{
        {QStringLiteral("Clients"),
         QStringLiteral("ClientID"),
         QStringLiteral("Client"),
         {{QStringLiteral("TimeHist"), QStringLiteral("ClientID")},
          {QStringLiteral("Estimate"), QStringLiteral("ClientID")},
          {QStringLiteral("Expenses"), QStringLiteral("ClientID")},
          {QStringLiteral("Invoices"), QStringLiteral("Client")},
          {QStringLiteral("Projects"), QStringLiteral("ClientID")}}},
        {QStringLiteral("Projects"),
         QStringLiteral("ProjectID"),
         QStringLiteral("Project"),
         {{QStringLiteral("TimeHist"), QStringLiteral("ProjectID")},
          {QStringLiteral("UserProjects"), QStringLiteral("ProjectID")},
          {QStringLiteral("Estimate"), QStringLiteral("ProjectID")},
          {QStringLiteral("Expenses"), QStringLiteral("ProjectID")},
          {QStringLiteral("Tasks"), QStringLiteral("ProjectID")}}},
        {QStringLiteral("Tasks"),
         QStringLiteral("TaskID"),
         QStringLiteral("Task"),
         {{QStringLiteral("TimeHist"), QStringLiteral("TaskID")},
          {QStringLiteral("UserTasks"), QStringLiteral("TaskID")},
          {QStringLiteral("Estimate"), QStringLiteral("TaskID")},
          {QStringLiteral("Expenses"), QStringLiteral("TaskID")}}},
        {QStringLiteral("Items"),
         QStringLiteral("ItemID"),
         QStringLiteral("Item"),
         {{QStringLiteral("TimeHist"), QStringLiteral("Item")}}},
    };
    return tables;
}

// Returns the first entry whose name matches without regard to case ("clients" finds Clients), or
// null for any table not in the list.
const RenamedTable* renamedTable(const QString& table) {
    for (const RenamedTable& each : renamedTables()) {
        if (each.table.compare(table, Qt::CaseInsensitive) == 0)
            return &each;
    }
    return nullptr;
}

} // namespace

QList<LinkedColumn> LinkedColumnsOf(const QString& table) {
    const RenamedTable* renamed = renamedTable(table);
    // The caller gets its own copy of the list; an unlisted table gives an empty one.
    return renamed ? renamed->linked : QList<LinkedColumn>();
}

QString RenamedKeyOf(const QString& table) {
    const RenamedTable* renamed = renamedTable(table);
    return renamed ? renamed->key : QString();
}

QString RenameQuestionOf(const QString& table) {
    const RenamedTable* renamed = renamedTable(table);
    // Tasks gives "Update all linked tables with this changed Task?".
    return renamed ? QStringLiteral("Update all linked tables with this changed %1?").arg(renamed->word) : QString();
}

// Columns are updated in list order. Each call passes the column with newId as the value to set
// and the column with oldId as the match. An unlisted table sends no statement.
void MoveLinkedRows(const TDM& dm, const QString& table, const QString& oldId, const QString& newId) {
    for (const LinkedColumn& linked : LinkedColumnsOf(table))
        UpdateTableRows(dm, linked.table, {{linked.column, newId}}, {linked.column, oldId});
}

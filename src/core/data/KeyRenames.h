#pragma once

#include <QList>
#include <QString>

class TDM;

// What follows a client's, project's, task's or item's ID when it changes: the columns of other tables that hold
// the ID. The record editors and the data manager rename through the same functions, so a renamed record takes its
// history with it whichever window changed it.

// A column of another table that holds a record's ID.
struct LinkedColumn {
    QString table;
    QString column;
};

// The columns that hold the IDs of the table's records; empty for a table whose IDs nothing else holds.
QList<LinkedColumn> LinkedColumnsOf(const QString& table);
// The key column whose rename moves the linked rows ("ClientID" for Clients); empty for any other table.
QString RenamedKeyOf(const QString& table);
// The question asked before a rename: "Update all linked tables with this changed Client?"
QString RenameQuestionOf(const QString& table);

// Sets every linked column that holds oldId to newId. Runs inside the caller's transaction, which also renames the
// record itself, so that the rows and the record change together. Throws ChvError when the database refuses.
void MoveLinkedRows(const TDM& dm, const QString& table, const QString& oldId, const QString& newId);

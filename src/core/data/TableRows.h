#pragma once

#include "data/RowCondition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

class TDM;

// The statements of the generic editors, which edit a table the program names: the record editors (clients,
// projects, tasks, items) and the grids of the estimate, expense and time-history editors. Table and column names
// come from the editors' own lists, never from what a user typed; a name that is not a plain SQL name (letters,
// digits and underscores) is refused with ChvError before anything runs. Every value is bound. Each function
// throws ChvError when the database refuses (DbUnreachableError when the server cannot be reached). The
// statements on chosen rows refuse an empty list of conditions rather than reach every row.

// A column and a value: one assignment of an insert or update, or the condition "column = value".
struct ColumnValue {
    QString column;
    QVariant value;
};

// The rows a grid shows: the columns of table, of the rows where every match and the condition hold, ordered by
// the column orderBy (the engine's order when it is empty).
struct TableQuery {
    QString table;
    QStringList columns;
    QList<ColumnValue> matches;
    RowCondition condition;
    QString orderBy;
};

// One list of values per row, in the order of the query's columns.
QList<QVariantList> ReadTableRows(const TDM& dm, const TableQuery& query);
// The columns of the first row where key holds; nothing when there is none.
std::optional<QVariantList> ReadTableRow(const TDM& dm, const QString& table, const QStringList& columns,
                                         const ColumnValue& key);
// True when a row of table matches every one of the conditions.
bool TableRowExists(const TDM& dm, const QString& table, const QList<ColumnValue>& matches);
void InsertTableRow(const TDM& dm, const QString& table, const QList<ColumnValue>& values);
// Sets the columns of every row where key holds (the key column itself may be among them: a rename).
void UpdateTableRows(const TDM& dm, const QString& table, const QList<ColumnValue>& values, const ColumnValue& key);
void DeleteTableRows(const TDM& dm, const QString& table, const QList<ColumnValue>& matches);

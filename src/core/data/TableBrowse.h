#pragma once

#include "data/BrowsedTables.h"
#include "data/RowCondition.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class TDM;

// The statements of the data manager's table browser. Table and column names come from the program's own table
// list (BrowsedTables); every value, typed filters and search texts included, is bound. Each function throws
// ChvError when the database refuses (DbUnreachableError when the server cannot be reached).

// A filter typed above a grid column: "text" (contains, ignoring case), "=text", "<x", ">x", "<=x", ">=x",
// "a..b" (from a to b, both included), "=" alone or "empty" (no value). Numbers are compared as numbers and
// date-times as dates ("yyyy-MM-dd", a day compared with "=" stands for the whole day).
struct ColumnFilter {
    QString column;
    QString text;
};

// The rows a grid of the browser shows: the table's columns, of the rows that pass every filter and the
// condition (the login filter), ordered by sortColumn (descending when asked) and then by the key, so that pages
// of rows follow each other without gaps or repeats.
struct BrowseQuery {
    const BrowsedTable* table = nullptr;
    QList<ColumnFilter> filters;
    RowCondition condition;
    QString sortColumn;
    bool descending = false;
};

// The key values of one row, in the order of the table's key columns.
using RowKey = QVariantList;

// The condition of the query as SQL text with its bound values; throws ChvError for a filter that does not read
// (a number or date that is none), naming the column.
RowCondition BrowseCondition(const TDM& dm, const BrowseQuery& query);
// The select of the query's rows in order, with its values to bind put into values.
QString BrowseSelect(const TDM& dm, const BrowseQuery& query, QVariantList& values);
qint64 CountBrowsedRows(const TDM& dm, const BrowseQuery& query);
// At most count rows from the row at offset (0 is the first), each with one value per column.
QList<QVariantList> ReadBrowsedRows(const TDM& dm, const BrowseQuery& query, qint64 offset, int count);
// Every row of the query in order, read forward without holding them all; visit returns false to stop early.
// Date-times come as the engine hands them out (a date-time, or SQLite's stored text): ValueTextFormatter reads both.
void VisitBrowsedRows(const TDM& dm, const BrowseQuery& query, const std::function<bool(const QVariantList&)>& visit);
// The key of a row read by the functions above.
RowKey KeyOfRow(const BrowsedTable& table, const QVariantList& row);

// Sets one column of the row with the key, when the row also meets the condition (the login filter). Date-times
// are bound as such; an empty text stores NULL.
void UpdateBrowsedValue(const TDM& dm, const BrowsedTable& table, const RowKey& key, const QString& column,
                        const QVariant& value, const RowCondition& condition = {});
// Sets the columns of the row with the key (when it also meets the condition) to the values (one per column of
// the table, in its order); the engine's own ID is left alone.
void UpdateBrowsedRow(const TDM& dm, const BrowsedTable& table, const RowKey& key, const QVariantList& values,
                      const RowCondition& condition = {});
// Appends a row with the values (one per column of the table, in its order; a null value is left to the
// column's default, and the engine numbers an ID of its own).
void InsertBrowsedRow(const TDM& dm, const BrowsedTable& table, const QVariantList& values);
// Deletes the rows with these keys that also meet the condition, in one transaction; returns how many went.
int DeleteBrowsedRows(const TDM& dm, const BrowsedTable& table, const QList<RowKey>& keys,
                      const RowCondition& condition);
// Deletes every row that meets the condition (every row for an empty one); returns how many went.
int DeleteAllBrowsedRows(const TDM& dm, const BrowsedTable& table, const RowCondition& condition);
// One text a replace changes: its row's key, the text before and after.
struct ReplacedValue {
    RowKey key;
    QString before;
    QString after;
};
// The texts ReplaceInColumn would change, read without writing anything. Throws ChvError as ReplaceInColumn does,
// and for a new text longer than the column holds (naming it).
QList<ReplacedValue> PlanReplaceInColumn(const TDM& dm, const BrowsedTable& table, const QString& column,
                                         const QString& search, const QString& replacement,
                                         const RowCondition& condition);
// Replaces every occurrence of search (compared exactly, as the engines' REPLACE does) by replacement in the
// text column of the rows that meet the condition; returns the number of rows changed. Throws ChvError for a
// column that holds no text, an empty search text or a new text longer than the column holds; then nothing changes.
int ReplaceInColumn(const TDM& dm, const BrowsedTable& table, const QString& column, const QString& search,
                    const QString& replacement, const RowCondition& condition);

// A value typed or pasted for a column as the engine takes it: a number for numeric columns (ReadTypedNumber: the
// workstation's decimal and thousands separators), a date-time for date-time columns (read as
// "yyyy-MM-dd[ hh:mm[:ss[.zzz]]]" or as ValueTextFormatter shows it: the short date with a four-digit year and an
// optional time of day), NULL for an empty text. Throws ChvError naming the column when the text does not read.
QVariant ColumnValueFromText(const BrowsedColumn& column, const QString& text);

// An entry of a form page's look-up list.
struct LookupEntry {
    QString id;
    QString text;
};
// The distinct IDs of a column of one of the browsed tables with a describing column beside them (empty
// textColumn: none), ordered by ID; rows without an ID are left out. Throws ChvError for a table or column the
// data manager does not offer.
QList<LookupEntry> ReadLookupList(const TDM& dm, const QString& table, const QString& idColumn,
                                  const QString& textColumn = QString());

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a column holds, as far as showing, editing, filtering and exporting it differ.
enum class ColumnKind {
    Text,     // a text with a width
    Memo,     // a text of any length
    Integer,  // a whole number
    Float,    // a fractional number
    Flag,     // 0 or 1, shown as a check box
    DateTime, // a wall-clock date and time (or a date at midnight)
};

struct BrowsedColumn {
    QString name;
    ColumnKind kind;
};

// A table of the shared database as the data manager shows it: its columns in the order of the creation
// scripts, and the columns that identify a row.
struct BrowsedTable {
    QString table;
    QList<BrowsedColumn> columns;
    QStringList key;
    // True when the engine numbers new rows itself (the key is an ID the user does not type).
    bool generatedKey = false;

    QStringList columnNames() const;
    // The column's position; -1 when the table has no such column (names compared without regard to case).
    int indexOf(const QString& column) const;
    bool isNumeric(int column) const;
};

// The tables the data manager offers, keyed by their names as the creation scripts spell them.
const QList<BrowsedTable>& BrowsedTables();
// The table of that name (any letter case); nullptr when the data manager does not offer it.
const BrowsedTable* FindBrowsedTable(const QString& table);

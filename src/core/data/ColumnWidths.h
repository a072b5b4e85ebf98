#pragma once

#include <QList>
#include <QString>

// The widths of the shared database's text columns, and the checks that keep a text within its column.
// Widths count characters as the engines do: Unicode code points (PostgreSQL, MySQL/MariaDB with utf8mb4,
// Firebird with UTF8), so an emoji is one character although it takes two UTF-16 units in a QString. Memo
// columns (TimeHist.Comments, Archive.Comments, Config.ini) are declared without a width and are not listed; the
// comments of the time records are held to MemoWidth, what the smallest memo among the engines (MySQL's TEXT,
// 65,535 bytes) holds at four bytes a character.
class ColumnWidths {
public:
    static constexpr int MemoWidth = 16383;

    struct Column {
        QString table;
        QString column;
        int width;
    };

    // Every text column with a width, as the creation scripts in sql/ declare it.
    static const QList<Column>& all();
    // The width of table.column in characters; 0 for a column without a width (memo) or one not listed.
    static int of(const QString& table, const QString& column);

    // The most characters a text may have in table.column: its width, MemoWidth for the comments of the time
    // records, 0 (no limit) for any other column.
    static int limitOf(const QString& table, const QString& column);

    // The number of characters (code points) in text. A lone surrogate counts as one.
    static qsizetype characterCount(const QString& text);
    // The longest start of text that has at most width characters and ends between two characters as the user
    // sees them: a surrogate pair, or a letter with its combining marks, is never split. A width of 0 or less
    // keeps the whole text.
    static QString cut(const QString& text, int width);
    // Whether text has at most width characters (any text fits a width of 0 or less).
    static bool fits(const QString& text, int width);

    // Why text does not fit into table.column (its limitOf), for a warning about the field labelled label ("Name:"):
    // e.g. "Name may hold at most 50 characters; the text has 55." Empty when the text fits.
    static QString refusal(const QString& label, const QString& table, const QString& column, const QString& text);
};

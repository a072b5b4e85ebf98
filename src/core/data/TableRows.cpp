/*
 * Builds and runs the generic editors' statements from table and column names and bound values.
 * Every name passes through plainName before it is spliced into the text, and each value is
 * appended to a list at the moment its question mark is written, so the list handed to the data
 * manager lines up with the placeholders. Statements on chosen rows take their WHERE from
 * chosenRows, which refuses an empty list, and reads copy each result row into a list through
 * readRows.
 */
#include "TableRows.h"

#include "app/ChvError.h"
#include "data/TDM.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Names are spliced into the statement, so only plain names pass: a name of the program's lists always is one.
const QString& plainName(const QString& name) {
    // Anchored at both ends, so the whole name must match: "Clients" and "_x1" pass, while
    // "dbo.Clients" or a name with a space or quote throws.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw ChvError(QStringLiteral("Not a table or column name: ") + name);
    return name;
}

QString nameList(const QStringList& names) {
    // Every name is checked before the list is joined, so one bad name refuses the whole
    // statement.
    QStringList checked;
    for (const QString& name : names)
        checked << plainName(name);
    return checked.join(QStringLiteral(", "));
}

// "a = ? AND b = ?" with the values appended to values.
QString conditions(const QList<ColumnValue>& matches, QVariantList& values) {
    QStringList parts;
    // The value goes into values right as its mark is written, keeping the values in placeholder
    // order; an empty list gives an empty text.
    for (const ColumnValue& match : matches) {
        parts << plainName(match.column) + QStringLiteral(" = ?");
        values << match.value;
    }
    return parts.join(QStringLiteral(" AND "));
}

// The condition of a statement on chosen rows: without one it would reach every row of the table.
QString chosenRows(const QList<ColumnValue>& matches, QVariantList& values) {
    if (matches.isEmpty())
        throw ChvError(QStringLiteral("A statement on chosen rows needs a condition."));
    return QStringLiteral(" WHERE ") + conditions(matches, values);
}

// Reads every remaining row and takes the first columnCount values of each; callers pass the
// number of columns they selected.
QList<QVariantList> readRows(QSqlQuery& query, qsizetype columnCount) {
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < columnCount; ++column)
            row << query.value(column);
        rows << row;
    }
    return rows;
}

} // namespace

QList<QVariantList> ReadTableRows(const TDM& dm, const TableQuery& request) {
    QVariantList values;
    QString sql =
        QStringLiteral("SELECT ") + nameList(request.columns) + QStringLiteral(" FROM ") + plainName(request.table);
    // Matches come first and the extra condition after them, in the text and in values alike, so
    // the bound values follow the placeholders; with neither, no WHERE is written at all.
    QString where = conditions(request.matches, values);
    if (!request.condition.isEmpty()) {
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + request.condition.condition;
        values << request.condition.values;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!request.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + plainName(request.orderBy);
    QSqlQuery query = dm.exec(sql, values);
    return readRows(query, request.columns.size());
}

std::optional<QVariantList> ReadTableRow(const TDM& dm, const QString& table, const QStringList& columns,
                                         const ColumnValue& key) {
    QVariantList values;
    const QString sql = QStringLiteral("SELECT ") + nameList(columns) + QStringLiteral(" FROM ") + plainName(table) +
                        chosenRows({key}, values);
    QSqlQuery query = dm.exec(sql, values);
    const QList<QVariantList> rows = readRows(query, columns.size());
    // When several rows hold the key, only the first is returned.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool TableRowExists(const TDM& dm, const QString& table, const QList<ColumnValue>& matches) {
    QVariantList values;
    // chosenRows runs before matches.first() and throws on an empty list, so first() always has an
    // element; the first match's column is selected only because hasRow needs some column, and it
    // is already named in the condition.
    const QString where = chosenRows(matches, values);
    return dm.hasRow(QStringLiteral("SELECT ") + plainName(matches.first().column) + QStringLiteral(" FROM ") +
                         plainName(table) + where,
                     values);
}

void InsertTableRow(const TDM& dm, const QString& table, const QList<ColumnValue>& assignments) {
    QStringList columns;
    QVariantList values;
    for (const ColumnValue& assignment : assignments) {
        columns << assignment.column;
        values << assignment.value;
    }
    // One question mark per column, in the same order as the names and the values.
    const QStringList marks(columns.size(), QStringLiteral("?"));
    dm.exec(QStringLiteral("INSERT INTO ") + plainName(table) + QStringLiteral(" (") + nameList(columns) +
                QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
            values);
}

void UpdateTableRows(const TDM& dm, const QString& table, const QList<ColumnValue>& assignments,
                     const ColumnValue& key) {
    QStringList parts;
    QVariantList values;
    for (const ColumnValue& assignment : assignments) {
        parts << plainName(assignment.column) + QStringLiteral(" = ?");
        values << assignment.value;
    }
    // The key's value is appended after every assignment's, matching the WHERE that follows SET.
    const QString where = chosenRows({key}, values);
    dm.exec(QStringLiteral("UPDATE ") + plainName(table) + QStringLiteral(" SET ") + parts.join(QStringLiteral(", ")) +
                where,
            values);
}

void DeleteTableRows(const TDM& dm, const QString& table, const QList<ColumnValue>& matches) {
    QVariantList values;
    const QString where = chosenRows(matches, values);
    dm.exec(QStringLiteral("DELETE FROM ") + plainName(table) + where, values);
}

/*
 * Turns what the table grid asks for into bound SQL and runs it through TDM: counting, paging,
 * visiting, updating, inserting, deleting and replacing text in the rows of a BrowsedTable. The
 * filters typed per column become conditions. They are joined with AND to the caller's
 * RowCondition, the login filter, and that combined condition narrows every read and write that
 * takes one. Table and column names in the SQL always come from the BrowsedTable description,
 * while typed text only ever travels as "?" values. Rows are identified by a RowKey whose values
 * follow the order of table.key. Date-time columns are read back as wall-clock values and written
 * through storable.
 */
#include "TableBrowse.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "app/NumberText.h"
#include "app/WorkstationLocale.h"
#include "data/ColumnWidths.h"
#include "data/DbTransaction.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QLocale>
#include <QSqlQuery>

namespace {

// Every public entry point that takes a BrowseQuery goes through here first, so no later step
// meets a null table.
const QString& checkedTable(const BrowseQuery& query) {
    if (!query.table)
        throw ChvError(QStringLiteral("No table is chosen."));
    return query.table->table;
}

// The returned column's own name is what enters the SQL, so a caller's name only picks a column
// and never becomes statement text.
const BrowsedColumn& columnOf(const BrowsedTable& table, const QString& name) {
    const int index = table.indexOf(name);
    if (index < 0)
        throw ChvError(QStringLiteral("Table %1 has no column %2.").arg(table.table, name));
    return table.columns[index];
}

// Builds the pattern for "LOWER(col) LIKE ? ESCAPE '!'": lower-cased, with the wildcards and the
// escape character itself preceded by "!". For example, "50%_a" becomes "%50!%!_a%", which matches
// that text anywhere in the value.
QString likePattern(const QString& text) {
    QString escaped;
    for (const QChar c : text.toLower()) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// A typed date or date-time: the value and whether a time of day was typed.
struct TypedDateTime {
    QDateTime value;
    bool withTime = false;
};

// Tries the SQL form first and then the form the grid shows. A time of day counts as typed when
// the text holds a colon or, for the shown form, the locale's time separator. The filter uses
// withTime to choose between an exact instant and a whole day.
TypedDateTime readDateTime(const QString& column, const QString& typed) {
    const QString text = typed.trimmed();
    TypedDateTime result;
    result.withTime = text.contains(QLatin1Char(':'));
    try {
        result.value = ParseSQLDateTime(text);
        return result;
    } catch (const ChvError&) {
    }
    result.withTime = text.contains(WorkstationLocale::current().timeSeparator) || text.contains(QLatin1Char(':'));
    // The form the grid shows (ValueTextFormatter): a year of another length is refused rather than guessed.
    result.value = ReadShownDateTime(text, true);
    if (result.value.isValid())
        return result;
    // Fixed example date used only to show both accepted forms in the error message.
    const QDateTime example = WallDateTime(QDate(2026, 1, 31), QTime(9, 5));
    throw ChvError(QStringLiteral("'%1' is not a valid date and time for %2. Type it as %3 or %4.")
                       .arg(typed, column, FormatShownDateTime(example), FormatSQLDateTime(example).left(16)));
}

// What a real column holds: amounts and rates are money, estimated and actual hours are hours, as their editors
// read them; any other real (an exchange rate) is a plain number.
NumberKind numberKindOf(const QString& column) {
    // The names are matched without regard to case, so "rate" and "RATE" are both money.
    static const QStringList money{QStringLiteral("Rate"), QStringLiteral("Cost"), QStringLiteral("Amount"),
                                   QStringLiteral("EstCost"), QStringLiteral("ActCost")};
    static const QStringList hours{QStringLiteral("EstHrs"), QStringLiteral("ActHrs")};
    if (money.contains(column, Qt::CaseInsensitive))
        return NumberKind::Money;
    return hours.contains(column, Qt::CaseInsensitive) ? NumberKind::Hours : NumberKind::Real;
}

// Flag columns accept the words true and false (1 and 0). Anything else typed into a flag, and
// every integer column, is read as a count and returned as a qlonglong. Only Float columns are
// read as money, hours or plain numbers.
QVariant readNumber(const BrowsedColumn& column, const QString& typed) {
    if (column.kind == ColumnKind::Flag) {
        const QString text = typed.trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
    }
    if (column.kind == ColumnKind::Float)
        return ReadTypedNumber(typed, column.name, numberKindOf(column.name));
    return static_cast<qlonglong>(ReadTypedCount(typed, column.name));
}

// One filter as SQL with its values appended.
QString filterCondition(const BrowsedColumn& column, const QString& typed, QVariantList& values) {
    const QString name = column.name;
    QString text = typed.trimmed();
    if (text == QLatin1String("=") || text.compare(QLatin1String("empty"), Qt::CaseInsensitive) == 0) {
        if (column.kind == ColumnKind::Text || column.kind == ColumnKind::Memo) {
            values << QString();
            return QStringLiteral("(%1 IS NULL OR %1 = ?)").arg(name);
        }
        return name + QStringLiteral(" IS NULL");
    }
    QString op;
    QString rangeEnd;
    // Two-character operators come first so that "<=5" is not read as "<" followed by "=5".
    for (const char* candidate : {"<=", ">=", "<>", "=", "<", ">"}) {
        if (text.startsWith(QLatin1String(candidate))) {
            op = QLatin1String(candidate);
            text = text.mid(op.size()).trimmed();
            break;
        }
    }
    // A range is recognised only without a leading operator. For example, "10..20" yields text
    // "10" and rangeEnd "20".
    if (op.isEmpty() && text.contains(QLatin1String(".."))) {
        rangeEnd = text.section(QLatin1String(".."), 1).trimmed();
        text = text.section(QLatin1String(".."), 0, 0).trimmed();
        op = QStringLiteral("..");
    }
    if (column.kind == ColumnKind::Text || column.kind == ColumnKind::Memo) {
        if (op.isEmpty()) {
            values << likePattern(text);
            return QStringLiteral("LOWER(%1) LIKE ? ESCAPE '!'").arg(name);
        }
        if (op == QLatin1String("..")) {
            values << text << rangeEnd;
            return QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(name);
        }
        values << text;
        return name + QLatin1Char(' ') + op + QStringLiteral(" ?");
    }
    // A date typed without a time covers its whole day. For example, "2026-01-31" becomes ">=
    // 2026-01-31 00:00 AND < 2026-02-01 00:00".
    if (column.kind == ColumnKind::DateTime) {
        const TypedDateTime from = readDateTime(name, text);
        // A date without a time stands for its whole day.
        const QDateTime dayEnd = from.withTime ? from.value : from.value.addDays(1);
        if (op.isEmpty() || op == QLatin1String("=")) {
            if (from.withTime) {
                values << from.value;
                return name + QStringLiteral(" = ?");
            }
            values << from.value << dayEnd;
            return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(name);
        }
        if (op == QLatin1String("..")) {
            // A range's end date without a time also takes in its whole day, through a strict "<"
            // on the next day's start.
            const TypedDateTime to = readDateTime(name, rangeEnd);
            values << from.value << (to.withTime ? to.value : to.value.addDays(1));
            return QStringLiteral("(%1 >= ? AND %1 %2 ?)")
                .arg(name, to.withTime ? QStringLiteral("<=") : QStringLiteral("<"));
        }
        // These two operators need only the day's start. "< 31 Jan" excludes the 31st, while ">=
        // 31 Jan" includes it.
        if (op == QLatin1String("<") || op == QLatin1String(">=")) {
            values << from.value;
            return name + QLatin1Char(' ') + op + QStringLiteral(" ?");
        }
        // For a date alone, "<= 31 Jan" becomes "< 1 Feb" so the whole 31st is included. With a
        // time, the typed instant is used as it is.
        if (op == QLatin1String("<=")) {
            values << dayEnd;
            return name + (from.withTime ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"));
        }
        // For a date alone, "> 31 Jan" becomes ">= 1 Feb", skipping the whole 31st.
        if (op == QLatin1String(">")) {
            values << dayEnd;
            return name + (from.withTime ? QStringLiteral(" > ?") : QStringLiteral(" >= ?"));
        }
        // Only "<>" reaches this point. A date alone excludes its whole day; with a time, the
        // condition collapses to "< t OR >= t".
        values << from.value << dayEnd;
        return QStringLiteral("(%1 < ? OR %1 >= ?)").arg(name); // "<>" a day: outside it
    }
    // Number ranges are inclusive at both ends. A missing operator means equality.
    if (op == QLatin1String("..")) {
        values << readNumber(column, text) << readNumber(column, rangeEnd);
        return QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(name);
    }
    values << readNumber(column, text);
    return name + QLatin1Char(' ') + (op.isEmpty() ? QStringLiteral("=") : op) + QStringLiteral(" ?");
}

// The chosen sort column comes first. Every key column then follows, unless it is the sort column,
// compared without regard to case. This keeps rows with equal sort values in a fixed order from
// one page to the next.
QString orderBy(const BrowseQuery& query) {
    QStringList parts;
    const BrowsedTable& table = *query.table;
    if (!query.sortColumn.isEmpty())
        parts << columnOf(table, query.sortColumn).name + (query.descending ? QStringLiteral(" DESC") : QString());
    for (const QString& key : table.key)
        if (key.compare(query.sortColumn, Qt::CaseInsensitive) != 0)
            parts << key;
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// Replaces values with the condition's values rather than appending to them. The ORDER BY is
// always added, which the OFFSET/FETCH paging of ReadBrowsedRows relies on.
QString selectOf(const TDM& dm, const BrowseQuery& query, QVariantList& values) {
    const QString& table = checkedTable(query);
    const RowCondition condition = BrowseCondition(dm, query);
    values = condition.values;
    QString sql = QStringLiteral("SELECT ") + query.table->columnNames().join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.condition;
    return sql + orderBy(query);
}

// Date-times come back from every engine as wall-clock values (SQLite hands out text), unless the caller takes
// them as the engine gives them.
QVariantList typedRow(const BrowsedTable& table, const QSqlQuery& query, bool convertDates = true) {
    QVariantList row;
    row.reserve(table.columns.size());
    for (int i = 0; i < table.columns.size(); ++i) {
        const QVariant value = query.value(i);
        if (convertDates && table.columns[i].kind == ColumnKind::DateTime && !value.isNull())
            row << TDM::toDateTime(value);
        else
            row << value;
    }
    return row;
}

// The key must have one value per key column. Its values are bound in the order of table.key, so a
// key built by KeyOfRow fits.
QString keyCondition(const BrowsedTable& table, const RowKey& key, QVariantList& values) {
    if (key.size() != table.key.size())
        throw ChvError(QStringLiteral("The row of table %1 is not identified.").arg(table.table));
    QStringList parts;
    for (int i = 0; i < table.key.size(); ++i) {
        parts << table.key[i] + QStringLiteral(" = ?");
        values << key[i];
    }
    return parts.join(QStringLiteral(" AND "));
}

// The key condition, narrowed by the condition (the login filter) when there is one.
QString rowCondition(const BrowsedTable& table, const RowKey& key, const RowCondition& condition,
                     QVariantList& values) {
    QString where = keyCondition(table, key, values);
    if (!condition.isEmpty()) {
        where += QStringLiteral(" AND (") + condition.condition + QLatin1Char(')');
        values << condition.values;
    }
    return where;
}

// An invalid or empty date-time binds the typed NULL that TDM::bindable accepts. An empty string
// becomes NULL, so clearing a text cell stores no value.
QVariant storable(const BrowsedColumn& column, const QVariant& value) {
    if (column.kind == ColumnKind::DateTime) {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? QVariant(ToWallDateTime(dateTime)) : TDM::NullDateTime();
    }
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

// A case-sensitive "contains" test in each engine's own function. MySQL binds the replacement too,
// because its test is whether REPLACE would change the value. Other engines bind only the search
// text.
QString textContains(const TDM& dm, const QString& column, QVariantList& values, const QString& search,
                     const QString& replacement) {
    switch (dm.dialect().engine()) {
    case DbEngine::SQLite:
        values << search;
        return QStringLiteral("instr(%1, ?) > 0").arg(column);
    case DbEngine::PostgreSQL:
        values << search;
        return QStringLiteral("strpos(%1, ?) > 0").arg(column);
    case DbEngine::MySQL:
        // REPLACE compares exactly while the column's collation ignores case: compare the bytes.
        values << search << replacement;
        return QStringLiteral("CAST(REPLACE(%1, ?, ?) AS BINARY) <> CAST(%1 AS BINARY)").arg(column);
    case DbEngine::SqlServer:
    case DbEngine::Sybase:
        values << search;
        return QStringLiteral("CHARINDEX(?, %1) > 0").arg(column);
    default:
        values << search;
        return QStringLiteral("POSITION(? IN %1) > 0").arg(column);
    }
}

} // namespace

// Exposes the grid's SELECT and its bound values to callers outside this file.
QString BrowseSelect(const TDM& dm, const BrowseQuery& query, QVariantList& values) {
    return selectOf(dm, query, values);
}

// Filters with blank text are skipped. The caller's condition is wrapped in parentheses so that
// any OR inside it cannot escape the AND. The result is empty when there is neither a filter nor a
// condition.
RowCondition BrowseCondition(const TDM& dm, const BrowseQuery& query) {
    (void)dm;
    checkedTable(query);
    QStringList parts;
    RowCondition result;
    for (const ColumnFilter& filter : query.filters) {
        if (filter.text.trimmed().isEmpty())
            continue;
        parts << filterCondition(columnOf(*query.table, filter.column), filter.text, result.values);
    }
    if (!query.condition.isEmpty()) {
        parts << QLatin1Char('(') + query.condition.condition + QLatin1Char(')');
        result.values << query.condition.values;
    }
    result.condition = parts.join(QStringLiteral(" AND "));
    return result;
}

// Counts with the same condition as the SELECT, so the count matches what paging will show.
qint64 CountBrowsedRows(const TDM& dm, const BrowseQuery& query) {
    const QString& table = checkedTable(query);
    const RowCondition condition = BrowseCondition(dm, query);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.condition;
    return dm.scalar(sql, condition.values).toLongLong();
}

// Paging uses LIMIT/OFFSET on SQLite, PostgreSQL and MySQL, and the standard OFFSET ... FETCH form
// elsewhere.
QList<QVariantList> ReadBrowsedRows(const TDM& dm, const BrowseQuery& query, qint64 offset, int count) {
    QVariantList values;
    QString sql = selectOf(dm, query, values);
    // The numbers are the program's own, never typed: they stand in the text.
    switch (dm.dialect().engine()) {
    case DbEngine::SQLite:
    case DbEngine::PostgreSQL:
    case DbEngine::MySQL:
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(offset);
        break;
    default:
        sql += QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(count);
        break;
    }
    QSqlQuery result = dm.exec(sql, values);
    QList<QVariantList> rows;
    while (result.next())
        rows << typedRow(*query.table, result);
    return rows;
}

// Walks every matching row without paging and stops as soon as visit returns false. Date-times are
// handed over as the engine returns them.
void VisitBrowsedRows(const TDM& dm, const BrowseQuery& query, const std::function<bool(const QVariantList&)>& visit) {
    QVariantList values;
    QSqlQuery result = dm.exec(selectOf(dm, query, values), values);
    while (result.next())
        if (!visit(typedRow(*query.table, result, false)))
            break;
}

// Picks the key values out of a row given in column order.
RowKey KeyOfRow(const BrowsedTable& table, const QVariantList& row) {
    RowKey key;
    for (const QString& column : table.key)
        key << row.value(table.indexOf(column));
    return key;
}

// The new value takes the first "?" mark; the key and condition values follow. A row outside the
// login filter is therefore left unchanged.
void UpdateBrowsedValue(const TDM& dm, const BrowsedTable& table, const RowKey& key, const QString& column,
                        const QVariant& value, const RowCondition& condition) {
    const BrowsedColumn& target = columnOf(table, column);
    QVariantList values{storable(target, value)};
    const QString where = rowCondition(table, key, condition, values);
    dm.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table.table, target.name, where), values);
}

// Generated key columns are never set. A row shorter than the column list sets only its leading
// columns.
void UpdateBrowsedRow(const TDM& dm, const BrowsedTable& table, const RowKey& key, const QVariantList& row,
                      const RowCondition& condition) {
    QStringList parts;
    QVariantList values;
    for (int i = 0; i < table.columns.size() && i < row.size(); ++i) {
        if (table.generatedKey && table.key.contains(table.columns[i].name))
            continue;
        parts << table.columns[i].name + QStringLiteral(" = ?");
        values << storable(table.columns[i], row[i]);
    }
    const QString where = rowCondition(table, key, condition, values);
    dm.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table.table, parts.join(QStringLiteral(", ")), where),
            values);
}

// Null and empty-text values are left out of the column list, so the engine supplies those columns
// itself, as it does for generated keys.
void InsertBrowsedRow(const TDM& dm, const BrowsedTable& table, const QVariantList& row) {
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < table.columns.size() && i < row.size(); ++i) {
        if ((table.generatedKey && table.key.contains(table.columns[i].name)) || row[i].isNull())
            continue;
        if (row[i].typeId() == QMetaType::QString && row[i].toString().isEmpty())
            continue;
        columns << table.columns[i].name;
        values << storable(table.columns[i], row[i]);
    }
    if (columns.isEmpty())
        throw ChvError(QStringLiteral("The new row of table %1 holds no value.").arg(table.table));
    const QStringList marks(columns.size(), QStringLiteral("?"));
    dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

// Deletes one key at a time inside one transaction, committed only after every DELETE has run.
// Affected-row counts the driver cannot report (-1) count as 0.
int DeleteBrowsedRows(const TDM& dm, const BrowsedTable& table, const QList<RowKey>& keys,
                      const RowCondition& condition) {
    int deleted = 0;
    DbTransaction transaction(dm);
    for (const RowKey& key : keys) {
        QVariantList values;
        const QString where = rowCondition(table, key, condition, values);
        const QSqlQuery query = dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.table, where), values);
        deleted += qMax(0, query.numRowsAffected());
    }
    transaction.commit();
    return deleted;
}

// A single statement without a transaction. With an empty condition, it deletes every row of the
// table.
int DeleteAllBrowsedRows(const TDM& dm, const BrowsedTable& table, const RowCondition& condition) {
    QString sql = QStringLiteral("DELETE FROM ") + table.table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.condition;
    return qMax(0, dm.exec(sql, condition.values).numRowsAffected());
}

namespace {

// Only text columns can take a replace, and the search text must not be empty.
const BrowsedColumn& replacedColumn(const BrowsedTable& table, const QString& column, const QString& search) {
    const BrowsedColumn& target = columnOf(table, column);
    if (target.kind != ColumnKind::Text && target.kind != ColumnKind::Memo)
        throw ChvError(QStringLiteral("Only texts can be replaced; %1 holds no text.").arg(target.name));
    if (search.isEmpty())
        throw ChvError(QStringLiteral("Enter the text to replace."));
    return target;
}

// The condition of the rows whose column holds search, with the login filter, its values appended.
QString replacedRows(const TDM& dm, const BrowsedColumn& target, const QString& search, const QString& replacement,
                     const RowCondition& condition, QVariantList& values) {
    QString where = textContains(dm, target.name, values, search, replacement);
    if (!condition.isEmpty()) {
        where += QStringLiteral(" AND (") + condition.condition + QLatin1Char(')');
        values << condition.values;
    }
    return where;
}

} // namespace

// Fetches each matching row's key and value, then computes the new text case-sensitively, as the
// engine's REPLACE does. It throws at the first text ColumnWidths refuses, before anything is
// written. The key takes the first result columns, and the value follows at valueAt.
QList<ReplacedValue> PlanReplaceInColumn(const TDM& dm, const BrowsedTable& table, const QString& column,
                                         const QString& search, const QString& replacement,
                                         const RowCondition& condition) {
    const BrowsedColumn& target = replacedColumn(table, column, search);
    QVariantList values;
    const QString where = replacedRows(dm, target, search, replacement, condition, values);
    QSqlQuery query = dm.exec(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(table.key.join(u", "), target.name, table.table, where),
        values);
    QList<ReplacedValue> planned;
    const int valueAt = static_cast<int>(table.key.size());
    while (query.next()) {
        ReplacedValue each;
        for (int i = 0; i < valueAt; ++i)
            each.key << query.value(i);
        each.before = query.value(valueAt).toString();
        each.after = QString(each.before).replace(search, replacement, Qt::CaseSensitive);
        if (const QString why = ColumnWidths::refusal(target.name, table.table, target.name, each.after);
            !why.isEmpty())
            throw ChvError(QStringLiteral("Nothing was replaced. '%1': %2").arg(each.before, why));
        planned << each;
    }
    return planned;
}

// The plan runs only as a check when the column has a limit and the replacement has more
// characters than the search. The SET's two values come first in values; replacedRows then appends
// the condition's values after them.
int ReplaceInColumn(const TDM& dm, const BrowsedTable& table, const QString& column, const QString& search,
                    const QString& replacement, const RowCondition& condition) {
    const BrowsedColumn& target = replacedColumn(table, column, search);
    // A longer text may outgrow the column: every new text is checked before the first is written.
    if (ColumnWidths::limitOf(table.table, target.name) > 0 &&
        ColumnWidths::characterCount(replacement) > ColumnWidths::characterCount(search))
        PlanReplaceInColumn(dm, table, column, search, replacement, condition);
    QVariantList values{search, replacement};
    const QString where = replacedRows(dm, target, search, replacement, condition, values);
    const QSqlQuery query = dm.exec(
        QStringLiteral("UPDATE %1 SET %2 = REPLACE(%2, ?, ?) WHERE %3").arg(table.table, target.name, where), values);
    return qMax(0, query.numRowsAffected());
}

// Blank text gives no value, typed as a date-time for DateTime columns. Other text is read
// according to the column's kind.
QVariant ColumnValueFromText(const BrowsedColumn& column, const QString& text) {
    if (text.trimmed().isEmpty())
        return column.kind == ColumnKind::DateTime ? TDM::NullDateTime() : QVariant();
    switch (column.kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return text;
    case ColumnKind::DateTime:
        return readDateTime(column.name, text).value;
    default:
        return readNumber(column, text);
    }
}

// Returns each distinct, non-null id in order, with MIN of the text column so that every id gets
// exactly one text. The table must be one FindBrowsedTable knows, and both names must be its
// columns.
QList<LookupEntry> ReadLookupList(const TDM& dm, const QString& table, const QString& idColumn,
                                  const QString& textColumn) {
    const BrowsedTable* browsed = FindBrowsedTable(table);
    if (!browsed)
        throw ChvError(QStringLiteral("Not a table of the data manager: ") + table);
    const QString id = columnOf(*browsed, idColumn).name;
    const QString text = textColumn.isEmpty() ? QString() : columnOf(*browsed, textColumn).name;
    const QString columns = text.isEmpty() ? id : id + QStringLiteral(", MIN(") + text + QLatin1Char(')');
    QSqlQuery query = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL GROUP BY %3 ORDER BY %3")
                                  .arg(columns, browsed->table, id));
    QList<LookupEntry> entries;
    while (query.next())
        entries << LookupEntry{query.value(0).toString(), text.isEmpty() ? QString() : query.value(1).toString()};
    return entries;
}

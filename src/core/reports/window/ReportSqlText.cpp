/*
 * Reads a report's SQL by plain substring tests and rewrites it: which filters a statement can
 * use, which date column and range apply, boolean words as numbers, and the alias of a joined
 * table. Each test lower-cases the SQL first, so the word lists hold lower-case words only.
 * ReportDateRange takes its column from ReportDateColumn and its literals from the dialect.
 */
#include "reports/window/ReportSqlText.h"

#include "app/DateTimeText.h"
#include "data/dialect/SqlDialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// True on the first word found anywhere in the text, even inside a longer word; an empty list
// gives false.
bool containsAny(const QString& lowerSql, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (lowerSql.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// Words that may follow a table name where the table has no alias.
bool isKeyword(const QString& word) {
    // The list is built once, and the word is lower-cased before the lookup, so "JOIN" and "Where"
    // count as keywords.
    static const QStringList keywords{
        QStringLiteral("join"),   QStringLiteral("left"),  QStringLiteral("right"), QStringLiteral("inner"),
        QStringLiteral("outer"),  QStringLiteral("full"),  QStringLiteral("cross"), QStringLiteral("natural"),
        QStringLiteral("on"),     QStringLiteral("where"), QStringLiteral("group"), QStringLiteral("order"),
        QStringLiteral("having"), QStringLiteral("union"), QStringLiteral("using"), QStringLiteral("limit")};
    return keywords.contains(word.toLower());
}

} // namespace

ReportFilterSwitches ReportFilterSwitches::forSql(const QString& sql, bool userMayChoose) {
    const QString s = sql.toLower();
    ReportFilterSwitches on;
    // Example: "Select * From TimeHist" turns on every switch, with user on only when
    // userMayChoose; "Select * From Clients" turns on client alone.
    on.user = userMayChoose && containsAny(s, {"timehist", "archive", "estimate", "expenses", "workgrp", "userprojects",
                                               "users", "security"});
    on.client = containsAny(s, {"projects", "clients", "timehist", "archive", "estimate", "expenses"});
    on.project = containsAny(s, {"projects", "tasks", "timehist", "archive", "estimate", "expenses", "userprojects"});
    on.task = containsAny(s, {"tasks", "timehist", "archive", "estimate", "expenses"});
    on.dates = containsAny(s, {"timehist", "archive", "expenses"});
    return on;
}

QString ReportDateColumn(const QString& sql) {
    const QString s = sql.toLower();
    // A statement that names Expenses together with TimeHist or Archive reads the time records'
    // column.
    if (s.contains(QLatin1String("expenses")) && !containsAny(s, {"timehist", "archive"}))
        return QStringLiteral("ExpenseDate");
    return QStringLiteral("StartTime");
}

QString ReportDateRange(const QString& sql, const SqlDialect& dialect, const QDate& from, const QDate& to) {
    const QString column = ReportDateColumn(sql);
    // An expense date may be stored without a time of day, which as text sorts before that day's midnight.
    const QString first = column == QLatin1String("ExpenseDate")
                              ? dialect.dateLiteral(from)
                              : dialect.dateTimeLiteral(WallDateTime(from, QTime(0, 0)));
    // For a one-day range (From equal to To), the bounds run from that day's 00:00:00 to
    // 23:59:59.999, so a record started at any moment of the day falls inside.
    return column + QStringLiteral(" Between ") + first + QStringLiteral(" And ") +
           dialect.dateTimeLiteral(WallDateTime(to, QTime(23, 59, 59, 999)));
}

QString ReplaceBooleanWords(const QString& sql) {
    QString result = sql;
    // The replacement ignores word boundaries, so "Untrue" becomes "Un1".
    result.replace(QStringLiteral("true"), QStringLiteral("1"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("false"), QStringLiteral("0"), Qt::CaseInsensitive);
    return result;
}

QString GetTableAlias(const QString& sql, const QString& tables) {
    // Line breaks and tabs separate words as blanks do.
    static const QRegularExpression space(QStringLiteral("\\s"));
    QString text = sql;
    // Each whitespace character becomes one blank, so positions in text and lower stay aligned.
    text.replace(space, QStringLiteral(" "));
    const QString lower = text.toLower();
    // A statement without " join " returns empty before any table is looked at.
    if (!lower.contains(QLatin1String(" join ")))
        return QString();
    for (const QString& table : tables.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = table.trimmed();
        // Only the first occurrence of each name is tried. The first table found decides the
        // result, and later tables in the list are not looked at.
        const qsizetype at = lower.indexOf(name.toLower());
        if (at < 0)
            continue;
        const qsizetype after = at + name.size();
        // Only a blank separates a table from its alias.
        if (after >= text.size() || text.at(after) != QLatin1Char(' '))
            return text.mid(at, name.size()) + QLatin1Char('.');
        qsizetype i = after + 1;
        while (i < text.size() && text.at(i) == QLatin1Char(' '))
            ++i;
        qsizetype end = i;
        while (end < text.size() && text.at(end) != QLatin1Char(' '))
            ++end;
        // Example: "from TimeHist T join Projects P" with tables "TimeHist,Projects" gives the
        // word "T" and so "T.".
        QString alias = text.mid(i, end - i);
        // An "as" between table and alias is skipped: "TimeHist as th, ..." gives the word "th,".
        if (alias.compare(QLatin1String("as"), Qt::CaseInsensitive) == 0) {
            i = end;
            while (i < text.size() && text.at(i) == QLatin1Char(' '))
                ++i;
            end = i;
            while (end < text.size() && text.at(end) != QLatin1Char(' '))
                ++end;
            alias = text.mid(i, end - i);
        }
        // Trailing punctuation is cut: "th," becomes "th".
        while (alias.endsWith(QLatin1Char(',')) || alias.endsWith(QLatin1Char(')')) || alias.endsWith(QLatin1Char(';')))
            alias.chop(1);
        // A keyword next, as in "from TimeHist join Projects", means there is no alias, and
        // "TimeHist." is returned.
        if (alias.isEmpty() || isKeyword(alias) || !alias.at(0).isLetter())
            alias = text.mid(at, name.size());
        return alias + QLatin1Char('.');
    }
    return QString();
}

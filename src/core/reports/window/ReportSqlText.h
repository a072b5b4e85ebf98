#pragma once

#include <QDate>
#include <QString>

class SqlDialect;

// The text rules the report window applies to a template's SQL.

// Which filters of the report window a report's SQL can use: each is on when the lower-cased SQL holds one of
// the words of its tables anywhere (a plain substring test). userMayChoose: security is off or the login is an
// administrator.
struct ReportFilterSwitches {
    bool user = false;    // timehist, archive, estimate, expenses, workgrp, userprojects, users, security
    bool client = false;  // projects, clients, timehist, archive, estimate, expenses
    bool project = false; // projects, tasks, timehist, archive, estimate, expenses, userprojects
    bool task = false;    // tasks, timehist, archive, estimate, expenses
    bool dates = false;   // timehist, archive, expenses

    static ReportFilterSwitches forSql(const QString& sql, bool userMayChoose);
};

// The column the report window's From and To dates apply to: "ExpenseDate" for a statement on expenses (it names
// Expenses but neither TimeHist nor Archive), "StartTime" for one on time records.
QString ReportDateColumn(const QString& sql);
// The condition of the From and To dates for a statement: its date column from the first day's start to the last
// day's end, both days whole.
QString ReportDateRange(const QString& sql, const SqlDialect& dialect, const QDate& from, const QDate& to);

// Every "true" becomes "1" and every "false" "0", without regard to case: the flags are numbers in every table.
QString ReplaceBooleanWords(const QString& sql);

// The alias, followed by ".", under which a joined statement reads the first table of the comma-separated list that
// it names (tables in list order; the first occurrence of the name counts). The alias is the word after the table
// name; where the table has none (a keyword, a comma or the end follows), the table's own name qualifies. Empty
// when the statement holds no " join " or names none of the tables.
QString GetTableAlias(const QString& sql, const QString& tables);

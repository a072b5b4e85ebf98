#pragma once

#include "data/BrowsedTables.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TDM;

// The data manager's SQL console: statements an administrator wrote run as written, because running them is the
// console's job. A SELECT's rows are read forward as the grid needs them, so a large result opens at once.
class ConsoleQuery {
public:
    // Runs the select and reads its first rows. Throws ChvError with the database's message when it fails.
    ConsoleQuery(const TDM& dm, const QString& select);

    const QStringList& columns() const { return m_columns; }
    // The kind of each column as the driver reports it (texts where it cannot tell).
    const QList<ColumnKind>& kinds() const { return m_kinds; }
    const QList<QVariantList>& rows() const { return m_rows; }
    bool atEnd() const { return m_atEnd; }
    // Reads up to count more rows; returns how many came.
    int fetchMore(int count);
    // Reads every remaining row (before an export).
    void fetchAll();

private:
    QSqlQuery m_query;
    QStringList m_columns;
    QList<ColumnKind> m_kinds;
    QList<QVariantList> m_rows;
    bool m_atEnd = false;
};

// Runs the text as one statement; returns the rows it changed (0 when the engine does not say). Throws ChvError
// with the database's message.
int ExecuteConsoleStatement(const TDM& dm, const QString& statement);
// Runs the statements of a script in order, in one transaction: all of them or, after an error, none (as far as
// the engine undoes schema changes). Throws ChvError naming the failing statement.
void ExecuteConsoleScript(const TDM& dm, const QString& script);

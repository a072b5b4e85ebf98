#pragma once

#include "app/SqlLexer.h"

#include <QString>

// The statements a report template may run: exactly one statement that only reads, a SELECT (or a WITH whose
// statement is a SELECT). Templates come from a shared folder, so their SQL is checked as the engine itself will
// read it before it runs; ReadOnlySection keeps the connection from writing while it does.
class ReadOnlyStatement {
public:
    // How the engine behind a Qt SQL driver ("QSQLITE", "QPSQL", "QMYSQL", "QMARIADB", "QIBASE") reads comments
    // and quotes; the plain reading for any other driver.
    static SqlLexicon lexiconOf(const QString& driverName);

    // Throws ChvError naming what is wrong when sql is anything but one reading statement for that engine: a
    // second statement (a semicolon followed by more than blanks and comments, comments and quoted texts taken as
    // the engine takes them), a statement that does not start with SELECT or WITH, a WITH that does not end in a
    // SELECT, a SELECT ... INTO, a comment or quoted text that runs to the end, or comments and quotes that this
    // engine reads otherwise than the plain reading by which the program places its filters.
    static void check(const QString& sql, const QString& driverName);
};

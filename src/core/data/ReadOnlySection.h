#pragma once

#include <QSqlDatabase>

// Keeps the program's connection from writing while a report query reads from it: "PRAGMA query_only" on
// SQLite; a read-only transaction on PostgreSQL and MySQL/MariaDB (on PostgreSQL inside a transaction the program
// already holds, a savepoint made read-only, so that the program's own transaction stands as it was). Firebird's
// driver starts every transaction for writing, and the other engines are reached through ODBC: there the checked
// statement (ReadOnlyStatement) is the guard. Sections nest on a connection (a detail query opens inside its
// master's): the first one begun makes it read-only, the last one ended makes it writable again, so the program's
// own statements after a report (marking the records printed) run as before. The section ends by rolling back:
// nothing a report query did can stay.
class ReadOnlySection {
public:
    // Throws ChvError with the engine's text when the connection cannot be made read-only.
    explicit ReadOnlySection(const QSqlDatabase& database);
    ~ReadOnlySection();
    ReadOnlySection(const ReadOnlySection&) = delete;
    ReadOnlySection& operator=(const ReadOnlySection&) = delete;

private:
    QSqlDatabase m_database;
};

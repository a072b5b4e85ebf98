#pragma once

#include <QSqlDatabase>

// Statements that must stand or fall together: begun on construction, rolled back on destruction unless
// commit() was called. Throws ChvError when the engine refuses to begin or to commit.
class DbTransaction {
public:
    explicit DbTransaction(QSqlDatabase database);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    void commit();

private:
    QSqlDatabase m_database;
    bool m_open = false;
};

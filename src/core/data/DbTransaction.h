#pragma once

class TDM;

// Statements that must stand or fall together: begun on construction, rolled back on destruction unless
// commit() was called. Throws ChvError when the engine refuses to begin or to commit (DbUnreachableError when
// the server cannot be reached).
class DbTransaction {
public:
    explicit DbTransaction(const TDM& dm);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    void commit();

private:
    const TDM& m_dm;
    bool m_open = false;
};

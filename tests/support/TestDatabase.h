#pragma once

#include <QString>
#include <QStringList>

class TConfig;

// A fresh, empty database on one engine for one test: SQLite always; PostgreSQL, MariaDB and Firebird when
// the test script started them (a database of its own on the server, or a copy of the empty Firebird
// template). Dropped again at the end.
class TestDatabase {
public:
    // "sqlite", "postgresql", "mysql", "firebird".
    static QStringList engines();

    TestDatabase(const QString& engine, const QString& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Why this engine cannot be tested here; empty when it can.
    const QString& skipReason() const { return m_skipReason; }
    const QString& engine() const { return m_engine; }
    // Points the connection settings at this database.
    void applyTo(TConfig& config) const;
    // Settings that reach the server but fail to log in (or a file that cannot be opened).
    void applyBrokenTo(TConfig& config) const;
    // Whether the engine refuses texts longer than their column.
    bool enforcesWidths() const { return m_engine != QLatin1String("sqlite"); }

private:
    void adminExec(const QString& sql);

    QString m_engine;
    QString m_protocol;
    QString m_host;
    QString m_port;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_folder;
    QString m_adminDatabase;
    QString m_skipReason;
    bool m_created = false;
};

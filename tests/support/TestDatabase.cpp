/*
 * Creates and removes a database of its own for one test on each engine, and copies its connection
 * details into the program's settings. The constructor reads the engine's environment variables.
 * When they are missing it only records a skip reason and leaves m_created false, so the
 * destructor drops nothing. For the two server engines, adminExec opens a short-lived connection
 * to the administrative database, runs one statement and removes the connection again. The
 * constructor creates the database that way and the destructor drops it. applyTo and applyBrokenTo
 * only copy the stored fields into a TConfig.
 */
#include "TestDatabase.h"

#include "app/TConfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Shared by database names and admin connection names, so neither repeats within the process.
// Being atomic, increments from different threads never hand out the same number.
std::atomic<int> g_counter{0};

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

} // namespace

QStringList TestDatabase::engines() {
    return {QStringLiteral("sqlite"), QStringLiteral("postgresql"), QStringLiteral("mysql"),
            QStringLiteral("firebird")};
}

TestDatabase::TestDatabase(const QString& engine, const QString& folder)
    : m_engine(engine)
    , m_folder(folder) {
    // The process id plus the counter keeps names apart between test processes that share one
    // server. For example, pid 4100 and the third number give chv_t_4100_3. Only the server
    // engines use it.
    const QString unique = QStringLiteral("chv_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
    if (engine == QLatin1String("sqlite")) {
        m_protocol = QStringLiteral("sqlite");
        // Only the file name is set here; applyTo hands the folder over as DataPath.
        m_database = QStringLiteral("chvd");
        return;
    }
    if (engine == QLatin1String("postgresql") || engine == QLatin1String("mysql")) {
        const bool pg = engine == QLatin1String("postgresql");
        const char* prefix = pg ? "CHV_TEST_PG_" : "CHV_TEST_MYSQL_";
        m_host = env((QByteArray(prefix) + "HOST").constData());
        // Without a host the engine counts as not running: the skip reason is set and nothing is
        // created.
        if (m_host.isEmpty()) {
            m_skipReason = QStringLiteral("%1 is not running: scripts/test starts it (%2HOST unset)")
                               .arg(engine, QString::fromLatin1(prefix));
            return;
        }
        m_protocol = pg ? QStringLiteral("postgresql") : QStringLiteral("mysql");
        m_port = env((QByteArray(prefix) + "PORT").constData());
        m_user = env((QByteArray(prefix) + "USER").constData());
        m_password = env((QByteArray(prefix) + "PASSWORD").constData());
        m_adminDatabase = env((QByteArray(prefix) + "DB").constData());
        m_database = unique;
        // The name is spliced into the SQL rather than bound, since CREATE DATABASE takes no
        // parameters; it holds only the prefix, pid and counter. template0 lets PostgreSQL accept
        // an encoding that may differ from template1's.
        adminExec(pg ? QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(unique)
                     : QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(unique));
        // Set even when the statement failed, because adminExec has already reported that to
        // gtest. The later DROP uses IF EXISTS, so a missing database does no harm.
        m_created = true;
        return;
    }
    if (engine == QLatin1String("firebird")) {
        const QString templateFile = env("CHV_TEST_FB_TEMPLATE");
        if (templateFile.isEmpty()) {
            m_skipReason = QStringLiteral("firebird is not set up: scripts/test prepares it (CHV_TEST_FB_TEMPLATE "
                                          "unset)");
            return;
        }
        m_protocol = QStringLiteral("firebird-2.0");
        m_database = folder + QStringLiteral("/chvd.fdb");
        m_user = QStringLiteral("SYSDBA");
        // A failed copy only sets the skip reason. m_created stays false for Firebird, so the
        // destructor runs no DROP for it.
        if (!QFile::copy(templateFile, m_database))
            m_skipReason = QStringLiteral("could not copy the Firebird template database");
        // Owner read and write on the copy, whatever rights the template file carried.
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
        return;
    }
    // Any other engine name is only skipped, never an error.
    m_skipReason = QStringLiteral("unknown engine ") + engine;
}

TestDatabase::~TestDatabase() {
    if (!m_created)
        return;
    // WITH (FORCE) makes PostgreSQL end the sessions still connected to the database, which a
    // plain DROP would refuse; the MariaDB statement has no such clause.
    if (m_engine == QLatin1String("postgresql"))
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
    else
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database));
}

void TestDatabase::adminExec(const QString& sql) {
    // A new connection name per call, so it never clashes with another registered connection.
    const QString name = QStringLiteral("chv-test-admin-%1").arg(++g_counter);
    {
        // The handle lives in this inner block so it is destroyed before removeDatabase; removing
        // a connection while a handle is alive makes Qt warn that it is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(
            m_engine == QLatin1String("postgresql") ? QStringLiteral("QPSQL") : QStringLiteral("QMYSQL"), name);
        db.setHostName(m_host);
        db.setPort(m_port.toInt());
        db.setUserName(m_user);
        db.setPassword(m_password);
        db.setDatabaseName(m_adminDatabase);
        // ADD_FAILURE marks the test failed but lets it go on, so the destructor can call this too
        // without aborting.
        if (!db.open()) {
            ADD_FAILURE() << "admin connection failed: " << db.lastError().text().toStdString();
        } else {
            QSqlQuery query(db);
            if (!query.exec(sql))
                ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void TestDatabase::applyTo(TConfig& config) const {
    config.Protocol = m_protocol;
    config.IPAddress = m_host;
    // An empty port, as with SQLite and Firebird, becomes "0".
    config.ServerPort = m_port.isEmpty() ? QStringLiteral("0") : m_port;
    config.DataBaseName = m_database;
    config.DBUserName = m_user;
    config.DBPassword = m_password;
    config.DataPath = m_folder + QLatin1Char('/');
}

void TestDatabase::applyBrokenTo(TConfig& config) const {
    applyTo(config);
    // The file engines get a path below /proc, where no folder can be created. The server engines
    // keep host and user but get a wrong password, so the server is reached and refuses the login.
    if (m_engine == QLatin1String("sqlite") || m_engine == QLatin1String("firebird"))
        config.DataBaseName = QStringLiteral("/proc/chv-no-such-folder/chvd.db");
    else
        config.DBPassword = m_password + QStringLiteral("-wrong");
}

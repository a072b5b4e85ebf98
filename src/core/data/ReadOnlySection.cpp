#include "ReadOnlySection.h"

#include "app/ChvError.h"
#include "app/Messages.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The nesting depth and the way the outermost section ends, kept on the connection's driver so that they live
// and die with the connection.
const char* const kDepth = "chvReadOnlyDepth";
const char* const kEnding = "chvReadOnlyEnding";

enum class Ending {
    Nothing,             // the engine has no read-only mode the program can set
    QueryOnlyOff,        // SQLite
    Rollback,            // a read-only transaction of its own
    RollbackToSavepoint, // PostgreSQL, inside the program's transaction
};

const QString kSavepoint = QStringLiteral("chv_report_read");

bool run(const QSqlDatabase& database, const QString& sql, QSqlError* error = nullptr) {
    QSqlQuery query(database);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

void runOrThrow(const QSqlDatabase& database, const QString& sql) {
    QSqlError error;
    if (!run(database, sql, &error))
        throw ChvError(Translate(QStringLiteral("The connection could not be made read-only for the report:")) +
                           QLatin1Char(' ') + error.text(),
                       sql);
}

Ending begin(const QSqlDatabase& database) {
    const QString driver = database.driverName();
    if (driver == QLatin1String("QSQLITE")) {
        runOrThrow(database, QStringLiteral("PRAGMA query_only = ON"));
        return Ending::QueryOnlyOff;
    }
    if (driver == QLatin1String("QPSQL")) {
        // A savepoint is refused outside a transaction block: then the section is a transaction of its own.
        if (run(database, QStringLiteral("SAVEPOINT ") + kSavepoint)) {
            runOrThrow(database, QStringLiteral("SET LOCAL transaction_read_only = on"));
            return Ending::RollbackToSavepoint;
        }
        runOrThrow(database, QStringLiteral("START TRANSACTION READ ONLY"));
        return Ending::Rollback;
    }
    if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB")) {
        // Refused inside a transaction, which cannot be made read-only part way: the checked statement then
        // stands alone, and the program's transaction is left as it is.
        if (!run(database, QStringLiteral("SET TRANSACTION READ ONLY")))
            return Ending::Nothing;
        runOrThrow(database, QStringLiteral("START TRANSACTION READ ONLY"));
        return Ending::Rollback;
    }
    return Ending::Nothing;
}

void end(const QSqlDatabase& database, Ending ending) {
    switch (ending) {
    case Ending::Nothing:
        break;
    case Ending::QueryOnlyOff:
        run(database, QStringLiteral("PRAGMA query_only = OFF"));
        break;
    case Ending::Rollback:
        run(database, QStringLiteral("ROLLBACK"));
        break;
    case Ending::RollbackToSavepoint:
        run(database, QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
        run(database, QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint);
        break;
    }
}

} // namespace

ReadOnlySection::ReadOnlySection(const QSqlDatabase& database)
    : m_database(database) {
    QSqlDriver* driver = m_database.driver();
    const int depth = driver->property(kDepth).toInt();
    if (depth == 0)
        driver->setProperty(kEnding, int(begin(m_database)));
    driver->setProperty(kDepth, depth + 1);
}

ReadOnlySection::~ReadOnlySection() {
    QSqlDriver* driver = m_database.driver();
    const int depth = driver->property(kDepth).toInt() - 1;
    driver->setProperty(kDepth, std::max(depth, 0));
    if (depth <= 0)
        end(m_database, Ending(driver->property(kEnding).toInt()));
}

/*
 * Reads and raises the schema version kept in SchemaVersion. storedVersion gives the starting
 * point: FirstVersion when the table is missing or empty. upgrade walks kSteps in order and skips
 * each step at or below that version. For each remaining step it probes what exists, opens a
 * transaction only on SQLite and PostgreSQL, and applies the change unless the probe finds it
 * there. It then creates SchemaVersion if missing and records the version.
 */
#include "SchemaUpgrade.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "data/DbLog.h"
#include "data/DbTransaction.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <optional>

namespace {

bool transactionalDefinitions(const TDM& dm) {
    const DbEngine engine = dm.dialect().engine();
    return engine == DbEngine::SQLite || engine == DbEngine::PostgreSQL;
}

bool hasIndex(const TDM& dm, const QString& name) {
    return dm.hasRow(dm.dialect().indexTest(), {name});
}

// A select of the column that reads nothing: it fails exactly when the column (or its table) is missing.
bool hasColumn(const TDM& dm, const QString& table, const QString& column) {
    // tryExec yields an error only when the select fails, so no error means the column can be
    // read.
    return !dm.tryExec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
}

struct Step {
    int version;
    const char* what;
    // Whether the change is there already (an upgrade that stopped after it): asked before the step's
    // transaction, as a failing look-up would end a PostgreSQL transaction.
    bool (*done)(const TDM&);
    void (*apply)(const TDM&);
};

// In order; each brings the database to its version. New steps go at the end with the next version, and the
// creation scripts make the result at once (their SchemaVersion row names CurrentVersion).
const Step kSteps[] = {
    {2, "the index of a client's records", [](const TDM& dm) { return hasIndex(dm, QStringLiteral("TimeHistClient")); },
     [](const TDM& dm) {
         dm.exec(QStringLiteral("CREATE INDEX TimeHistClient ON TimeHist (ClientID, StartTime, EndTime)"));
     }},
    {3, "comments longer than 65535 bytes on MySQL",
     [](const TDM& dm) { return dm.dialect().engine() != DbEngine::MySQL; },
     [](const TDM& dm) {
         // Reached only on MySQL; on every other engine the step's done check holds, so only its
         // version is recorded.
         dm.exec(QStringLiteral("ALTER TABLE TimeHist MODIFY Comments MEDIUMTEXT"));
         dm.exec(QStringLiteral("ALTER TABLE Archive MODIFY Comments MEDIUMTEXT"));
     }},
    {4, "the workstation of tracked program use",
     [](const TDM& dm) { return hasColumn(dm, QStringLiteral("ProgramTime"), QStringLiteral("Workstation")); },
     [](const TDM& dm) {
         dm.exec(QStringLiteral("ALTER TABLE ProgramTime ADD Workstation %1").arg(dm.dialect().textType(64)));
     }},
};
// Each step raises the version by one from FirstVersion, so 4 - 1 gives 3 steps. Adding a step
// without raising CurrentVersion, or the reverse, stops the build.
static_assert(std::size(kSteps) == SchemaUpgrade::CurrentVersion - SchemaUpgrade::FirstVersion);

void createVersionTable(const TDM& dm) {
    QString sql = QStringLiteral("CREATE TABLE SchemaVersion (Version INTEGER NOT NULL PRIMARY KEY)");
    if (dm.dialect().engine() == DbEngine::MySQL)
        sql += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    dm.exec(sql);
}

void recordVersion(const TDM& dm, int version) {
    // A key clash means the version row is already there, as when an upgrade resumes, and is let
    // pass; any other error stops the step.
    if (const std::optional<QSqlError> error =
            dm.tryExec(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"), {version});
        error && !dm.dialect().isKeyClash(*error))
        throw ChvError(error->text(), QStringLiteral("INSERT INTO SchemaVersion"));
}

} // namespace

int SchemaUpgrade::storedVersion(const TDM& dm) {
    if (!hasColumn(dm, QStringLiteral("SchemaVersion"), QStringLiteral("Version")))
        return FirstVersion;
    const QVariant version = dm.scalar(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion"));
    // MAX over an empty table is NULL, which is read as FirstVersion.
    return version.isNull() ? FirstVersion : version.toInt();
}

void SchemaUpgrade::upgrade(const TDM& dm, int from) {
    const bool atomic = transactionalDefinitions(dm);
    for (const Step& step : kSteps) {
        if (step.version <= from)
            continue;
        qCInfo(lcDb) << "upgrading the schema to version" << step.version << ':' << step.what;
        try {
            // Asked anew for each step, since the first step run creates the table for the steps
            // after it. Example: from 1 with no SchemaVersion, step 2 creates the table, and steps
            // 3 and 4 find it.
            const bool versionTable = hasColumn(dm, QStringLiteral("SchemaVersion"), QStringLiteral("Version"));
            const bool done = step.done(dm);
            std::optional<DbTransaction> transaction;
            if (atomic)
                transaction.emplace(dm);
            if (!done)
                step.apply(dm);
            // The version is written after the change. A stop before that point leaves the step
            // unrecorded, and a later run repeats it, with its done check skipping the change.
            if (!versionTable)
                createVersionTable(dm);
            recordVersion(dm, step.version);
            if (transaction)
                transaction->commit();
        } catch (const ChvError& error) {
            // The message puts the step's version and its translated description ahead of the
            // engine's text; the detail is passed on unchanged.
            throw ChvError(Translate(QStringLiteral("The database could not be upgraded to schema version")) +
                               QLatin1Char(' ') + QString::number(step.version) + QStringLiteral(" (") +
                               Translate(QString::fromLatin1(step.what)) + QStringLiteral("): ") + error.message(),
                           error.detail());
        }
    }
}

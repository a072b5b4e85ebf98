/*
 * Checks three upgrade cases. A database made by an earlier creation script is brought to the
 * current schema version on connect and keeps its records. A server database is upgraded only when
 * the administrator consents. A database with a newer version can be read but not written.
 * earlierScript derives the older script from the current resource script, and makeEarlierDatabase
 * runs it on a connection of its own and adds records. connect then builds a fresh data module and
 * runs Connect and CheckTables as start-up does, with answers queued in m_prompt beforehand and
 * its messages read afterwards.
 */
#include "data/SchemaUpgrade.h"
#include "app/ChvError.h"
#include "app/TConfig.h"
#include "data/SqlScript.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include "DataStoreFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The creation scripts as they were before the schema recorded its version: without the version table, the
// workstation of program use and (on MySQL) the longer comments; the first of them also without the index of a
// client's records.
QString earlierScript(const QString& current, bool withClientIndex) {
    // Each removal must match the current script's text exactly. If one does not match, the
    // asserts in makeEarlierDatabase on SchemaVersion and Workstation fail, instead of the test
    // running on the current schema.
    QString script = current;
    // Drops the SchemaVersion table, the two comment lines above it, and the INSERT that records
    // the version.
    script.remove(QRegularExpression(QStringLiteral(R"(\n--[^\n]*\n--[^\n]*\nCREATE TABLE SchemaVersion \([^;]*;\n)"
                                                    R"(INSERT INTO SchemaVersion[^\n]*\n)")));
    // Drops the Workstation column with its comment line and the comma before it, so the preceding
    // column again ends its table.
    script.remove(
        QRegularExpression(QStringLiteral(R"(,\n    -- the workstation[^\n]*\n    Workstation [A-Z]+\(64\))")));
    // Only a script that spells Comments as MEDIUMTEXT is changed; for other engines this replace
    // finds nothing.
    script.replace(QStringLiteral("Comments    MEDIUMTEXT,"), QStringLiteral("Comments    TEXT,"));
    if (!withClientIndex)
        script.remove(QRegularExpression(QStringLiteral(R"(CREATE INDEX TimeHistClient [^\n]*\n)")));
    return script;
}

// The fixture's members without its schema: each test makes the tables as an earlier version made them.
class SchemaUpgradeTest : public DataStoreTest {
protected:
    // Prepares the database but creates no tables, unlike the fixture's own SetUp.
    void SetUp() override { prepareDatabase(); }

    // SQLite is the engine upgraded without a question, with a backup file beside the database.
    bool sqlite() const { return GetParam() == QLatin1String("sqlite"); }

    // Makes the tables with an earlier creation script, on a connection of its own, with one record of each kind
    // the upgrade must keep.
    void makeEarlierDatabase(bool withClientIndex) {
        const std::unique_ptr<SqlDialect> dialect =
            SqlDialect::forEngine(DbProtocol::engineOf(m_config->Protocol).value());
        // The script is read from the Qt resources under :/sql/, by the name the dialect gives.
        QFile file(QStringLiteral(":/sql/") + dialect->schemaScript());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString script = earlierScript(QString::fromUtf8(file.readAll()), withClientIndex);
        ASSERT_FALSE(script.contains(QLatin1String("SchemaVersion")));
        ASSERT_FALSE(script.contains(QLatin1String("Workstation")));
        const QString name = QStringLiteral("chv-earlier-schema");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(dialect->driverName(), name);
            // A throwaway TDM supplies only the connection settings that the dialect applies to
            // the new connection.
            TDM probe(*m_config, m_session, m_prompt, m_windows, m_clock);
            dialect->configure(db, probe.connectionSettings());
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            // The script is split into single statements because each QSqlQuery exec runs one
            // statement.
            QStringList statements = SqlScript::split(script);
            // The ProgramTime row has no Workstation, so after the upgrade it is the one row with
            // NULL there.
            statements << QStringLiteral("INSERT INTO TimeHist (LoginID, ProjectID, StartTime, Comments) VALUES "
                                         "('alice', 'WEB', '2026-03-02 09:00:00', 'kept')")
                       << QStringLiteral("INSERT INTO ProgramTime (LoginID, Program, StartTime) VALUES "
                                         "('alice', 'gimp', '2026-03-02 09:00:00')");
            for (const QString& statement : statements) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(statement))
                    << statement.toStdString() << ": " << query.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // A data module connected as at start-up; the result of its schema test.
    bool connect() {
        // A fresh data module each time, so nothing from the previous connect carries over.
        makeDataModule();
        // CheckTables runs only after a successful Connect.
        return m_dm->Connect() && m_dm->CheckTables();
    }
};
CHV_INSTANTIATE_ENGINES(SchemaUpgradeTest);

} // namespace

TEST_P(SchemaUpgradeTest, EachEarlierSchemaIsUpgradedAndKeepsItsRecords) {
    for (const bool withClientIndex : {false, true}) {
        SCOPED_TRACE(withClientIndex ? "schema with the client index" : "first schema");
        // The previous round's data module is released before its database is replaced.
        m_dm.reset();
        // Each round gets its own folder, so the second schema does not meet the first one's
        // files.
        const QString folder = m_home.dataPath() + QString::number(withClientIndex);
        QDir().mkpath(folder);
        m_db = std::make_unique<TestDatabase>(GetParam(), folder);
        m_db->applyTo(*m_config);
        makeEarlierDatabase(withClientIndex);
        m_prompt.messages.clear();
        m_prompt.answers.clear();
        // Yes answers the upgrade question on server engines; SQLite asks nothing and leaves the
        // answer queued.
        m_prompt.answers.enqueue(PromptButton::Yes);

        ASSERT_TRUE(connect()) << m_dm->ErrorMsg.toStdString();
        if (sqlite()) {
            EXPECT_TRUE(m_prompt.messages.isEmpty()) << "a workstation's own database is upgraded without a question";
            EXPECT_TRUE(QFile::exists(m_config->DataPath + QStringLiteral("chvd.db.schema1.bak")))
                << "a copy of the database comes first";
        } else {
            ASSERT_EQ(m_prompt.messages.size(), 1);
            EXPECT_TRUE(m_prompt.messages[0].text.contains(QStringLiteral("has schema version 1; this version of the "
                                                                          "program needs schema version 4")))
                << m_prompt.messages[0].text.toStdString();
        }
        EXPECT_EQ(SchemaUpgrade::storedVersion(*m_dm), SchemaUpgrade::CurrentVersion);
        // The index missing from the first schema exists after the upgrade in both rounds.
        EXPECT_TRUE(m_dm->hasRow(m_dm->dialect().indexTest(), {QStringLiteral("TimeHistClient")}));
        EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist")).toString(), QStringLiteral("kept"));
        // The new column is in use: the row from before it counts as every workstation's.
        EXPECT_EQ(m_dm->exec(QStringLiteral("UPDATE ProgramTime SET Workstation = 'desk' WHERE Workstation IS NULL"))
                      .numRowsAffected(),
                  1);
        // 70000 characters exceed the 65535 bytes of a MySQL TEXT column, so this read-back needs
        // the wider comments column.
        const QString longComment(70000, QLatin1Char('x'));
        m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = ?"), {longComment});
        EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist")).toString().size(), 70000)
            << "comments longer than 64 KB";

        m_prompt.messages.clear();
        // A second connect on the upgraded database finds the current version.
        ASSERT_TRUE(connect());
        EXPECT_TRUE(m_prompt.messages.isEmpty()) << "an upgraded database is met without a word";
    }
}

TEST_P(SchemaUpgradeTest, ServerDatabaseStaysAsItWasWhenTheAdministratorDeclines) {
    if (sqlite())
        GTEST_SKIP() << "a SQLite database is upgraded without a question";
    makeEarlierDatabase(false);
    m_prompt.answers.clear();
    m_prompt.answers.enqueue(PromptButton::No);
    // Declining makes connect fail, with the stored and required versions in ErrorMsg.
    EXPECT_FALSE(connect());
    EXPECT_TRUE(m_dm->ErrorMsg.contains(QStringLiteral("schema version is 1 (this program's version: 4)")))
        << m_dm->ErrorMsg.toStdString();
    m_prompt.answers.clear();
    m_prompt.answers.enqueue(PromptButton::Yes);
    ASSERT_TRUE(connect()) << "nothing of the upgrade was done: it starts from the beginning";
    EXPECT_EQ(SchemaUpgrade::storedVersion(*m_dm), SchemaUpgrade::CurrentVersion);
}

TEST_P(SchemaUpgradeTest, NewerSchemaIsReadButNeverWritten) {
    makeDataModule();
    ASSERT_TRUE(m_dm->Connect()) << m_dm->ErrorMsg.toStdString();
    // SetUp created no tables, so this test makes the current schema itself; the guard leaves an
    // existing schema alone.
    if (!m_dm->hasRow(m_dm->dialect().schemaTest()))
        m_dm->CreateSchema();
    ASSERT_TRUE(m_dm->CheckTables());
    EXPECT_EQ(SchemaUpgrade::storedVersion(*m_dm), SchemaUpgrade::CurrentVersion)
        << "the scripts make the current version";
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, StartTime) VALUES ('bob', '2026-03-02 08:00:00')"));
    // A second SchemaVersion row with version 7, above the program's 4.
    m_dm->exec(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (7)"));

    m_prompt.messages.clear();
    ASSERT_TRUE(connect()) << "the records can still be read";
    ASSERT_EQ(m_prompt.messages.size(), 1);
    const QString refusal = m_prompt.messages[0].text;
    EXPECT_TRUE(refusal.contains(QStringLiteral("schema version is 7 (this program's version: 4)")))
        << refusal.toStdString();
    // The refusal shown at connect is kept, and it is the message of every later refused write.
    EXPECT_EQ(m_dm->writeRefusal(), refusal);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 1);
    // The lower case and leading blanks in the update must still be recognised as a write.
    const QStringList writes = {
        QStringLiteral("INSERT INTO TimeHist (LoginID, StartTime) VALUES ('alice', '2026-03-02 09:00:00')"),
        QStringLiteral("  update TimeHist SET EndTime = StartTime"), QStringLiteral("DELETE FROM TimeHist")};
    // Each write must throw ChvError carrying the connect-time refusal text.
    for (const QString& write : writes) {
        try {
            m_dm->exec(write);
            ADD_FAILURE() << write.toStdString() << " was not refused";
        } catch (const ChvError& error) {
            EXPECT_EQ(error.message(), refusal);
        }
    }
    // Only for dialects with a read-only statement is the direct write also expected to fail on
    // the engine.
    if (!m_dm->dialect().readOnlyStatement().isEmpty()) {
        // Writes that do not pass through the data module's statements (the table browser's grids) meet the
        // engine's own refusal.
        QSqlQuery direct(m_dm->database());
        EXPECT_FALSE(direct.exec(QStringLiteral("DELETE FROM TimeHist")));
    }
    // A new data module reconnects and still finds bob's row alone.
    makeDataModule();
    ASSERT_TRUE(m_dm->Connect());
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 1) << "nothing was written";
}

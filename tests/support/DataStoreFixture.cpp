/*
 * Base for tests run once per database engine. SetUp prepares a fresh database and settings for
 * the engine, then builds a data module that secures stored passwords after each connect, then
 * creates and checks the tables. TearDown releases the module, then the config, then the database.
 * The helpers insert rows through the module's parameterised exec.
 */
#include "DataStoreFixture.h"

#include "data/dialect/SqlDialect.h"
#include "security/StoredPasswords.h"

#include <QDir>

void DataStoreTest::SetUp() {
    // GTEST_SKIP inside prepareDatabase returns only from that helper, so SetUp checks IsSkipped
    // itself before building anything on a missing engine.
    prepareDatabase();
    if (IsSkipped())
        return;
    makeDataModule();
    createSchema();
}

void DataStoreTest::prepareDatabase() {
    QDir().mkpath(m_home.dataPath());
    // GetParam() is the engine name, and TestDatabase reports through skipReason when that engine
    // cannot be used.
    m_db = std::make_unique<TestDatabase>(GetParam(), m_home.dataPath());
    if (!m_db->skipReason().isEmpty())
        GTEST_SKIP() << m_db->skipReason().toStdString();
    m_config = std::make_unique<TConfig>(m_prompt, m_clock);
    m_db->applyTo(*m_config);
    m_session.LoginID = QStringLiteral("alice");
}

void DataStoreTest::TearDown() {
    m_dm.reset(); // disconnect before the database is dropped
    m_config.reset();
    m_db.reset();
}

TDM& DataStoreTest::makeDataModule() {
    // The old module is destroyed first, so its connection closes before the new one is built,
    // rather than after the assignment.
    m_dm.reset();
    m_dm = std::make_unique<TDM>(*m_config, m_session, m_prompt, m_windows, m_clock);
    m_dm->setAfterConnect(SecureStoredPasswords); // as the application connects
    return *m_dm;
}

void DataStoreTest::createSchema() {
    ASSERT_TRUE(m_dm->Connect()) << m_dm->ErrorMsg.toStdString();
    // An engine whose dialect has no schema test never gets CreateSchema here. Otherwise the
    // tables are created only when the test query finds no row.
    if (!m_dm->dialect().schemaTest().isEmpty() && !m_dm->hasRow(m_dm->dialect().schemaTest()))
        m_dm->CreateSchema();
    ASSERT_TRUE(m_dm->CheckTables()) << m_dm->ErrorMsg.toStdString();
}

int DataStoreTest::addRecord(const QString& login, const QString& project, const QDateTime& start, const QDateTime& end,
                             int billingType) {
    // An invalid end is stored as the module's null date-time, which leaves the record open.
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ProjectID, StartTime, EndTime, BillingType) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {login, project, start, end.isValid() ? QVariant(end) : TDM::NullDateTime(), billingType});
    // The new ID is read back as the highest one, which holds while this test is the only writer.
    return m_dm->scalar(QStringLiteral("SELECT MAX(ID) FROM TimeHist")).toInt();
}

void DataStoreTest::addProject(const QString& id, const QString& description, const QString& client, bool active,
                               int depositHours) {
    // An empty client is stored as a null string value rather than an empty text.
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID, Active, DepositHours) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {id, description, client.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(client),
                active ? 1 : 0, depositHours});
}

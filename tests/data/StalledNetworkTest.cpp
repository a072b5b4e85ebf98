#include "app/ChvError.h"
#include "data/ServerWaitListener.h"
#include "data/TimeRecords.h"
#include "data/dialect/SqlDialect.h"

#include "DataStoreFixture.h"
#include "TcpRelay.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <chrono>

namespace {

// A workstation that reaches its database server through a relay on loopback, which the tests stall or use to
// lose an answer, while the fixture's own data module sees the database directly.
class StalledNetworkTest : public DataStoreTest {
protected:
    void SetUp() override {
        if (GetParam() == QLatin1String("sqlite") || GetParam() == QLatin1String("firebird"))
            GTEST_SKIP() << "no network between the workstation and a " << GetParam().toStdString() << " database";
        DataStoreTest::SetUp();
        if (IsSkipped())
            return;
        m_relay = std::make_unique<TcpRelay>(m_config->ServerPort.toInt());
        m_relayConfig = std::make_unique<TConfig>(m_prompt, m_clock);
        m_db->applyTo(*m_relayConfig);
        m_relayConfig->IPAddress = QStringLiteral("127.0.0.1");
        m_relayConfig->ServerPort = QString::number(m_relay->port());
        m_workstation = std::make_unique<TDM>(*m_relayConfig, m_session, m_prompt, m_windows, m_clock);
        ASSERT_TRUE(m_workstation->Connect() && m_workstation->CheckTables()) << m_workstation->ErrorMsg.toStdString();
    }
    void TearDown() override {
        m_workstation.reset();
        m_relay.reset();
        m_relayConfig.reset();
        DataStoreTest::TearDown();
    }

    std::unique_ptr<TcpRelay> m_relay;
    std::unique_ptr<TConfig> m_relayConfig;
    std::unique_ptr<TDM> m_workstation;
};
CHV_INSTANTIATE_ENGINES(StalledNetworkTest);

// How long the data module said it waited for the server, on the program's thread.
class RecordedWaits : public ServerWaitListener {
public:
    void waitBegins() override {
        EXPECT_FALSE(waiting) << "waits are announced once, not nested";
        waiting = true;
        ++begun;
        m_since = std::chrono::steady_clock::now();
    }
    void waitEnds() override {
        EXPECT_TRUE(waiting);
        waiting = false;
        busy += std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_since);
    }
    bool waiting = false;
    int begun = 0;
    std::chrono::milliseconds busy{0};

private:
    std::chrono::steady_clock::time_point m_since;
};

} // namespace

TEST_P(StalledNetworkTest, StatementOnAStalledNetworkFailsWithinSecondsAndTheConnectionComesBack) {
    const int id = addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(2, 9, 0));
    RecordedWaits waits;
    m_workstation->setServerWaitListener(&waits);
    m_relay->stall();
    QElapsedTimer waited;
    waited.start();
    EXPECT_THROW(
        m_workstation->exec(QStringLiteral("UPDATE TimeHist SET EndTime = ? WHERE ID = ?"), {at(2, 10, 0), id}),
        DbUnreachableError);
    const qint64 elapsed = waited.elapsed();
    m_workstation->setServerWaitListener(nullptr);
    // The answer limit, then one attempt to connect again that meets the same stalled network.
    EXPECT_LT(elapsed, 1000 * (SqlDialect::AnswerTimeoutSeconds + 2 * SqlDialect::ConnectTimeoutSeconds + 5));
    // Busy throughout: between the statement, the probe and the attempt to reconnect only moments pass without it.
    EXPECT_FALSE(waits.waiting) << "the busy indication ends with the wait";
    EXPECT_GT(waits.busy.count(), elapsed - 500) << "busy for " << waits.busy.count() << " of " << elapsed << " ms";
    EXPECT_TRUE(m_dm->scalar(QStringLiteral("SELECT EndTime FROM TimeHist")).isNull()) << "nothing was written";

    m_relay->resume();
    m_workstation->exec(QStringLiteral("UPDATE TimeHist SET EndTime = ? WHERE ID = ?"), {at(2, 10, 0), id});
    EXPECT_EQ(TDM::toDateTime(m_dm->scalar(QStringLiteral("SELECT EndTime FROM TimeHist"))), at(2, 10, 0));
}

TEST_P(StalledNetworkTest, PunchOutWhoseAnswerIsLostIsRepeatedOnceAndHarmlessly) {
    // A charge across midnight: the close writes the record and a continuation record in one transaction.
    const int id = addRecord(QStringLiteral("alice"), QStringLiteral("WEB"), at(2, 22, 0));
    ClosedCharge charge;
    charge.account = ChargeAccount{QString(), QStringLiteral("WEB"), QString()};
    charge.comment = QStringLiteral("release");
    m_relay->cutAnswerTo("COMMIT");

    ASSERT_NO_THROW(CloseTimeRecord(*m_workstation, id, QStringLiteral("alice"), charge, at(2, 22, 0), at(3, 1, 30)));
    EXPECT_EQ(m_relay->cuts(), 1) << "the server carried out the commit; its answer never came";

    QSqlQuery rows = m_dm->exec(QStringLiteral("SELECT StartTime, EndTime, Comments FROM TimeHist ORDER BY StartTime"));
    QList<std::pair<QDateTime, QDateTime>> records;
    while (rows.next()) {
        records << std::pair{TDM::toDateTime(rows.value(0)), TDM::toDateTime(rows.value(1))};
        EXPECT_EQ(rows.value(2).toString(), QStringLiteral("release"));
    }
    using Record = std::pair<QDateTime, QDateTime>;
    EXPECT_EQ(records, (QList<Record>{{at(2, 22, 0), at(2, 23, 59, 59, 999)}, {at(3, 0, 0), at(3, 1, 30)}}))
        << "one closed record and one continuation, none doubled";

    // Closing a closed record again changes nothing.
    CloseTimeRecord(*m_workstation, id, QStringLiteral("alice"), charge, at(2, 22, 0), at(3, 4, 0));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 2);
    EXPECT_EQ(TDM::toDateTime(m_dm->scalar(QStringLiteral("SELECT MAX(EndTime) FROM TimeHist"))), at(3, 1, 30));
}

/*
 * These tests exercise workstation failover against a real PostgreSQL primary and its streaming
 * standby, whose control script and two ports come from environment variables. When either is
 * missing, or the pair fails to start, the test is skipped. SetUp builds the pair, points the
 * workstation's host setting at both servers, creates the schema and connects, and TearDown stops
 * the pair. The test opens a time record, waits until the standby has replayed it, stops the
 * primary and promotes the standby. It then expects the record to be closed on the former standby,
 * exactly once.
 */
#include "app/DateTimeText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A workstation whose host setting names a PostgreSQL primary and its streaming standby. The pair is made anew for
// each test (the control script of scripts/servers/postgres.sh), since a promoted standby stays a primary.
class FailoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_control = qEnvironmentVariable("CHV_TEST_PG_FAILOVER_CONTROL");
        const QStringList ports = qEnvironmentVariable("CHV_TEST_PG_FAILOVER_PORTS").split(QLatin1Char(','));
        // The port list must hold the primary first and the standby second.
        if (m_control.isEmpty() || ports.size() != 2)
            GTEST_SKIP() << "no PostgreSQL primary with a standby (scripts/test prepares them)";
        if (!control(QStringLiteral("build")))
            GTEST_SKIP() << "the PostgreSQL primary and its standby did not start; see the logs beside "
                         << m_control.toStdString();
        m_standbyPort = ports[1].toInt();
        m_password = qEnvironmentVariable("CHV_TEST_PG_FAILOVER_PASSWORD");
        m_config = std::make_unique<TConfig>(m_prompt, m_clock);
        m_config->Protocol = QStringLiteral("postgresql");
        // Each host carries its own port and ServerPort is "0", so the driver receives a libpq
        // port list with one entry per host.
        m_config->IPAddress = QStringLiteral("127.0.0.1:%1, 127.0.0.1:%2").arg(ports[0], ports[1]);
        m_config->ServerPort = QStringLiteral("0");
        m_config->DataBaseName = QStringLiteral("postgres");
        m_config->DBUserName = QStringLiteral("chvtest");
        m_config->DBPassword = m_password;
        m_dm = std::make_unique<TDM>(*m_config, m_session, m_prompt, m_windows, m_clock);
        // The schema is created before the first connect; ErrorMsg explains either failure.
        ASSERT_NO_THROW(m_dm->CreateSchema()) << m_dm->ErrorMsg.toStdString();
        ASSERT_TRUE(m_dm->ConnectToDB()) << m_dm->ErrorMsg.toStdString();
    }
    void TearDown() override {
        // The data module goes before the servers stop. removeDatabase comes last because Qt needs
        // every handle to the standby connection to be gone first.
        m_dm.reset();
        if (!m_control.isEmpty())
            control(QStringLiteral("stop"));
        QSqlDatabase::removeDatabase(QStringLiteral("failover-standby"));
    }

    // QProcess::execute returns the script's exit code, or a negative value when the script cannot
    // be run, so only exit code 0 counts as success.
    bool control(const QString& action) { return QProcess::execute(m_control, {action}) == 0; }

    // Waits until the standby has replayed the open record: the primary is stopped only once the standby holds
    // what the workstation saw committed.
    bool standbyHasRecords(int count) {
        // The connection is named so that TearDown can remove it; a second call replaces a
        // connection of the same name.
        QSqlDatabase standby = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("failover-standby"));
        standby.setHostName(QStringLiteral("127.0.0.1"));
        standby.setPort(m_standbyPort);
        standby.setDatabaseName(QStringLiteral("postgres"));
        standby.setUserName(QStringLiteral("chvtest"));
        standby.setPassword(m_password);
        if (!standby.open())
            return false;
        QElapsedTimer waited;
        waited.start();
        // The count is polled every 50 ms for up to 10 s and must equal the expected number
        // exactly; a failed query simply tries again.
        for (; waited.elapsed() < 10000; QThread::msleep(50)) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM TimeHist"), standby);
            if (query.next() && query.value(0).toInt() == count)
                return true;
        }
        return false;
    }

    // Times fall on the same day as the fake clock's start.
    static QDateTime at(int hour, int minute) { return WallDateTime(QDate(2026, 3, 2), QTime(hour, minute)); }

    QString m_control;
    int m_standbyPort = 0;
    QString m_password;
    TempHome m_home;
    FakeClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    ScriptedPrompt m_prompt;
    ScriptedWindows m_windows;
    Session m_session = Session::OfDesktopUser();
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<TDM> m_dm;
};

} // namespace

TEST_F(FailoverTest, PunchOutAfterThePrimaryFailsGoesToThePromotedStandby) {
    const ChargeAccount account{QString(), QStringLiteral("WEB"), QString()};
    OpenTimeRecord(*m_dm, QStringLiteral("alice"), account, QString(), 0, at(9, 0));
    // The only open record is the one just punched in, so its ID is the row with no end time.
    const int id = m_dm->scalar(QStringLiteral("SELECT ID FROM TimeHist WHERE EndTime IS NULL")).toInt();
    ASSERT_TRUE(standbyHasRecords(1)) << "the standby did not receive the punch-in";

    // The primary is stopped before the standby is promoted, so the close cannot reach the old
    // primary.
    ASSERT_TRUE(control(QStringLiteral("stop-primary")));
    ASSERT_TRUE(control(QStringLiteral("promote")));
    ClosedCharge charge;
    charge.account = account;
    charge.comment = QStringLiteral("design review");
    // The close must succeed through the host list without the test reconnecting.
    ASSERT_NO_THROW(CloseTimeRecord(*m_dm, id, QStringLiteral("alice"), charge, at(9, 0), at(10, 30)));

    // inet_server_port tells which server answered, so the close went to the standby.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT inet_server_port()")).toInt(), m_standbyPort)
        << "the workstation works on the former standby";
    QSqlQuery rows = m_dm->exec(QStringLiteral("SELECT ID, StartTime, EndTime, Comments FROM TimeHist"));
    ASSERT_TRUE(rows.next()) << "the punch-in was lost";
    EXPECT_EQ(rows.value(0).toInt(), id);
    EXPECT_EQ(TDM::toDateTime(rows.value(1)), at(9, 0));
    EXPECT_EQ(TDM::toDateTime(rows.value(2)), at(10, 30));
    EXPECT_EQ(rows.value(3).toString(), QStringLiteral("design review"));
    // A second row would mean the punch-in was replayed or written again.
    EXPECT_FALSE(rows.next()) << "one closed record, none doubled";
}

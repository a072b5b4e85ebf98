/*
 * Drives the punch-clock main window against a PostgreSQL server of its own, which an outside
 * control program named by an environment variable stops and starts, to check what happens to
 * punches made while the server cannot be reached. SetUp fixes a 24-hour locale, points the
 * configuration at that server through environment variables, empties and rebuilds the schema,
 * adds one project and selects it in the window. at() moves a fake clock that gives every punch
 * its time, and records() reads TimeHist back through the same data module. TearDown starts the
 * server again before anything else and then restores the saved locale.
 */
#include "app/DateTimeText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"
#include "clock/TfrmMain.h"
#include "data/TDM.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The punch clock on a PostgreSQL server of its own that the test stops and starts again, as a server restart
// or an outage does to a running workstation.
class PunchOutageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The control program takes "stop" or "start"; without it the whole fixture is skipped and
        // TearDown leaves the server alone.
        m_control = qEnvironmentVariable("CHV_TEST_PG_OUTAGE_CONTROL");
        if (m_control.isEmpty())
            GTEST_SKIP() << "no PostgreSQL outage server (scripts/test starts one)";
        // Starts from the locale saved at construction; the colon and HH:mm:ss are what make
        // edtOut read "10:00:00" in the test.
        WorkstationLocale locale = m_savedLocale;
        locale.timeSeparator = QLatin1Char(':');
        locale.longTimeFormat = QStringLiteral("HH:mm:ss");
        locale.twentyFourHour = true;
        WorkstationLocale::setCurrent(locale);
        // The connection settings are assigned after Initialize, so these are the values in force
        // when TDM is built from this configuration.
        m_config = std::make_unique<TConfig>(m_prompt, m_clock);
        m_config->Initialize();
        m_config->b24Hour = true;
        m_config->Protocol = QStringLiteral("postgresql");
        m_config->IPAddress = QStringLiteral("127.0.0.1");
        m_config->ServerPort = qEnvironmentVariable("CHV_TEST_PG_OUTAGE_PORT");
        m_config->DataBaseName = QStringLiteral("postgres");
        m_config->DBUserName = QStringLiteral("chvtest");
        m_config->DBPassword = qEnvironmentVariable("CHV_TEST_PG_OUTAGE_PASSWORD");
        m_dm = std::make_unique<TDM>(*m_config, m_session, m_prompt, m_windows, m_clock);
        // A fatal assertion in SetUp keeps the test body from running, so no scenario runs against
        // a server it could not reach.
        ASSERT_TRUE(m_dm->Connect()) << m_dm->ErrorMsg.toStdString();
        // The server is this test's alone: it starts from an empty schema every time.
        m_dm->exec(QStringLiteral("DROP SCHEMA public CASCADE"));
        m_dm->exec(QStringLiteral("CREATE SCHEMA public"));
        // The schema was just dropped, so the tables are built by CreateSchema on the bare server
        // before ConnectToDB opens the connection the window will use.
        m_dm->Disconnect();
        ASSERT_NO_THROW(m_dm->CreateSchema());
        ASSERT_TRUE(m_dm->ConnectToDB()) << m_dm->ErrorMsg.toStdString();
        m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description) VALUES ('WEB', 'Website')"));
        m_main = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
        m_main->setDataModule(m_dm.get());
        // The combo boxes are filled from the database first, so IndexOfID can find the single WEB
        // row, looking in the first column or not as IDsInFirstColumn says.
        m_main->UpdateAccounts();
        m_main->ProjectChosen(IndexOfID(QStringLiteral("WEB"), m_main->cboProject, m_config->IDsInFirstColumn));
    }
    void TearDown() override {
        if (!m_control.isEmpty())
            server(QStringLiteral("start")); // whatever happened, the next test finds the server running
        // The objects are destroyed in the reverse order of creation, the window first, since it
        // was handed the data module and the configuration.
        m_main.reset();
        m_dm.reset();
        m_config.reset();
        WorkstationLocale::setCurrent(m_savedLocale);
    }

    // QProcess::execute gives the exit code, negative when the program cannot run; a failed ASSERT
    // here only leaves this helper, not the test.
    void server(const QString& action) { ASSERT_EQ(QProcess::execute(m_control, {action}), 0) << action.toStdString(); }
    void at(int hour, int minute) {
        // Every punch falls on 2 March 2026, and the window's date edit follows the clock so its
        // date matches the punch.
        m_clock.set(WallDateTime(QDate(2026, 3, 2), QTime(hour, minute)));
        m_main->DateEdit1 = m_clock.today();
    }
    // The records as a second workstation sees them: start and end.
    QList<std::pair<QDateTime, QDateTime>> records() {
        QList<std::pair<QDateTime, QDateTime>> result;
        QSqlQuery query = m_dm->exec(QStringLiteral("SELECT StartTime, EndTime FROM TimeHist ORDER BY StartTime"));
        while (query.next())
            result << std::pair{TDM::toDateTime(query.value(0)), TDM::toDateTime(query.value(1))};
        return result;
    }

    QString m_control;
    TempHome m_home;
    ScriptedPrompt m_prompt;
    ScriptedWindows m_windows;
    FakeClock m_clock;
    WorkstationLocale m_savedLocale = WorkstationLocale::current();
    std::unique_ptr<TConfig> m_config;
    Session m_session = Session::OfDesktopUser();
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfrmMain> m_main;
};

// Messages are matched with startsWith, so any text after this prefix may vary.
const QString kNotRecorded = QStringLiteral("The database server cannot be reached; your punch was not recorded");

} // namespace

// One test: the scenarios share the one server, which no other test may see stopped.
TEST_F(PunchOutageTest, PunchesDuringAnOutageAreReportedAndWrittenOnceTheServerIsBack) {
    at(9, 0);
    m_main->Execute(QStringLiteral("btnIn"));
    ASSERT_TRUE(m_main->IsPunchedIn()) << m_prompt.lastText().toStdString();

    server(QStringLiteral("stop"));
    at(10, 0);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_TRUE(m_prompt.lastText().startsWith(kNotRecorded)) << m_prompt.lastText().toStdString();
    EXPECT_TRUE(m_main->IsPunchedIn()) << "the record is still open, and the window says so";
    // Taking the count before the second attempt proves that the retry adds exactly one message.
    const qsizetype shown = m_prompt.messages.size();
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_EQ(m_prompt.messages.size(), shown + 1) << "every attempt is answered, none is silent";
    EXPECT_TRUE(m_prompt.lastText().startsWith(kNotRecorded));

    server(QStringLiteral("start"));
    // The clock has moved to 10:30, yet the stored end must stay 10:00, the time of the first
    // failed try.
    at(10, 30);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_FALSE(m_main->IsPunchedIn()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(m_main->edtOut.text, QStringLiteral("10:00:00")) << "the retry writes the time of the first try";
    using Record = std::pair<QDateTime, QDateTime>;
    const QDate day(2026, 3, 2);
    // A single row from 9:00 to 10:00 shows that the failed attempts added no rows of their own.
    EXPECT_EQ(records(), (QList<Record>{{WallDateTime(day, QTime(9, 0)), WallDateTime(day, QTime(10, 0))}}));

    // The server restarts while the workstation is idle: its connection is a dead one, and the next punches
    // reconnect without a word.
    m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
    // Old messages are cleared so the check below sees only what the new punches show.
    m_prompt.messages.clear();
    server(QStringLiteral("stop"));
    server(QStringLiteral("start"));
    at(9, 5);
    m_main->Execute(QStringLiteral("btnIn"));
    at(11, 0);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(records(), (QList<Record>{{WallDateTime(day, QTime(9, 5)), WallDateTime(day, QTime(11, 0))}}));

    // A punch-in during an outage leaves the window as it was.
    server(QStringLiteral("stop"));
    // The field's text before the failed punch-in, to prove the window was left unchanged.
    const QString inBefore = m_main->edtIn.text;
    at(12, 0);
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_TRUE(m_prompt.lastText().startsWith(kNotRecorded)) << m_prompt.lastText().toStdString();
    EXPECT_FALSE(m_main->IsPunchedIn()) << "the window shows only what was stored";
    EXPECT_EQ(m_main->edtIn.text, inBefore);
}

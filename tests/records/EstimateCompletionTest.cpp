/*
 * Tests the check that flags an estimate once the time recorded on its account reaches three
 * quarters of its hours, and the path from punching out in the main window to a prefilled notice
 * mail. The fixture seeds project WEB under client ACME. addEstimate and addHours write Estimate
 * and TimeHist rows for the single account ACME/WEB/CODE, and notified() reads the Notified flag
 * of the one estimate. CheckEstimateCompletion returns a ratio and an email, and the tests compare
 * both with the stored flag.
 */
#include "DataStoreFixture.h"

#include "app/WorkstationLocale.h"
#include "clock/TfrmMain.h"
#include "comm/TMail.h"
#include "records/EstimateCompletion.h"

namespace {

class EstimateCompletionTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_config->IDsInFirstColumn = true;
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"), QStringLiteral("ACME"));
    }
    // Every estimate is for ACME/WEB/CODE, the account that CheckEstimateCompletion is asked
    // about.
    void addEstimate(double hours, const QString& email) {
        m_dm->exec(QStringLiteral("INSERT INTO Estimate (ClientID, ProjectID, TaskID, EstHrs, EMail) "
                                  "VALUES ('ACME', 'WEB', 'CODE', ?, ?)"),
                   {hours, email});
    }
    // Recorded time on the estimate's account, by another login too.
    void addHours(const QString& login, double hours) {
        // All rows start at the same time, and the end is offset by hours times 3600 seconds: 3.75
        // hours gives 13500 seconds, so 8:00 to 11:45.
        const QDateTime start = at(2, 8, 0);
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime) "
                                  "VALUES (?, 'ACME', 'WEB', 'CODE', ?, ?)"),
                   {login, start, start.addSecs(static_cast<qint64>(hours * 3600))});
    }
    // Reads the one estimate row, because each case clears the table before adding its estimate.
    bool notified() { return m_dm->scalar(QStringLiteral("SELECT Notified FROM Estimate")).toInt() != 0; }
};

} // namespace

TEST_P(EstimateCompletionTest, ThreeQuartersMarkTheEstimateOnce) {
    // Hours are split between alice and bob, so the ratio counts every login's time. The cases:
    // 7.4 of 10 is 0.74, below the mark. 9 of 10 is reported as 0.9, but with no email it is not
    // marked. An estimate of 0 yields ratio 0 rather than a division. 7.5 of 10 is exactly 0.75
    // and is marked.
    const struct {
        double estimated;
        double recorded;
        QString email;
        double ratio;
        bool marked;
    } cases[] = {
        {10, 7.4, QStringLiteral("pm@firm.com"), 0.74, false},
        {10, 9.0, QString(), 0.9, false},
        {0, 9.0, QStringLiteral("pm@firm.com"), 0.0, false},
        {10, 7.5, QStringLiteral("pm@firm.com"), 0.75, true},
    };
    for (const auto& each : cases) {
        // Clearing both tables keeps each case independent of the ones before it.
        m_dm->exec(QStringLiteral("DELETE FROM Estimate"));
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        addEstimate(each.estimated, each.email);
        addHours(QStringLiteral("alice"), each.recorded / 2);
        addHours(QStringLiteral("bob"), each.recorded / 2);
        const EstimateCompletion result =
            CheckEstimateCompletion(*m_dm, QStringLiteral("ACME"), QStringLiteral("WEB"), QStringLiteral("CODE"));
        EXPECT_NEAR(result.ratio, each.ratio, 1e-9) << each.recorded;
        EXPECT_EQ(result.email, each.email);
        EXPECT_EQ(notified(), each.marked) << each.recorded;
    }
    // The last case marked its estimate, which is not looked at again.
    const EstimateCompletion again =
        CheckEstimateCompletion(*m_dm, QStringLiteral("ACME"), QStringLiteral("WEB"), QStringLiteral("CODE"));
    // Once marked, the estimate yields an empty email and a zero ratio.
    EXPECT_TRUE(again.email.isEmpty());
    EXPECT_EQ(again.ratio, 0.0);
}

TEST_P(EstimateCompletionTest, PunchOutOpensThePrefilledNotice) {
    // Pins a 24-hour, colon-separated time format so that the punch times are read the same way on
    // every workstation.
    const WorkstationLocale saved = WorkstationLocale::current();
    WorkstationLocale locale = saved;
    locale.timeSeparator = QLatin1Char(':');
    locale.longTimeFormat = QStringLiteral("HH:mm:ss");
    locale.twentyFourHour = true;
    WorkstationLocale::setCurrent(locale);
    m_config->b24Hour = true;
    m_config->NotifyOnNearProjectCompletion = true;
    m_config->DefaultFromEMailAddress = QStringLiteral("office@firm.com");
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme')"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('CODE', 'Coding', 'WEB')"));
    // Estimate of 4 hours with bob's 2 already recorded. Punching in at 9:00 and out at 10:00 adds
    // 1 hour, giving 3 of 4, which is 75.00 %.
    addEstimate(4, QStringLiteral("pm@firm.com"));
    addHours(QStringLiteral("bob"), 2);

    TMail mail(m_config->MailServer);
    TfrmMain main(*m_config, m_session, m_prompt, m_windows, m_clock);
    main.setDataModule(m_dm.get());
    // The hook sends the notice through the local mail object so that its fields can be checked
    // below.
    main.punchClock().afterPunchOut = [&](const ChargeAccount& account) {
        NotifyNearCompletion(*m_dm, mail, m_prompt, m_windows, account.client, account.project, account.task);
    };
    main.UpdateAccounts();
    main.cboClient.setItemIndex(IndexOfID(QStringLiteral("ACME"), main.cboClient, true));
    main.ProjectChosen(IndexOfID(QStringLiteral("WEB"), main.cboProject, true));
    main.cboTask.setItemIndex(IndexOfID(QStringLiteral("CODE"), main.cboTask, true));
    m_clock.set(at(3, 9, 0));
    main.DateEdit1 = m_clock.today();
    main.Execute(QStringLiteral("btnIn"));
    m_clock.set(at(3, 10, 0));
    main.Execute(QStringLiteral("btnOut"));
    // Restored before any assertion, so that a failing ASSERT cannot return with the locale still
    // changed.
    WorkstationLocale::setCurrent(saved);

    EXPECT_TRUE(notified());
    // Exactly one window, the mail window, must open. The last prompt text explains a failure.
    ASSERT_EQ(m_windows.opened, QStringList{QStringLiteral("openMail")}) << m_prompt.lastText().toStdString();
    EXPECT_EQ(mail.Too, QStringLiteral("pm@firm.com"));
    EXPECT_EQ(mail.From, QStringLiteral("office@firm.com"));
    EXPECT_EQ(mail.Subject, QStringLiteral("Project nearing completion notice"));
    EXPECT_EQ(mail.Body, QStringLiteral("Project WEB is 75.00 % complete."));
}

CHV_INSTANTIATE_ENGINES(EstimateCompletionTest);

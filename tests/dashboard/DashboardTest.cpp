#include "dashboard/TfrmDashboard.h"
#include "data/DashboardRecords.h"

#include "DataStoreFixture.h"

#include <QMap>

namespace {

// A small history around the week of Monday 2 March 2026 with clients, billable flags and deposits whose sums
// the test knows exactly.
class DashboardTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto& [client, deposit] : {std::pair{"C1", 10}, std::pair{"C2", 0}, std::pair{"C3", 5}})
            m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, DepositHours) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(client), QString::fromLatin1(client), deposit});
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"), QStringLiteral("C1"));
        addProject(QStringLiteral("APP"), QStringLiteral("Mobile app"), QStringLiteral("C2"));
        // Monday: 2.5 h; Tuesday into Wednesday: 1.5 h counted on Tuesday; both of the week and the month.
        add(QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("WEB"), at(2, 9, 0), at(2, 11, 30), true);
        add(QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("WEB"), at(3, 23, 0), at(4, 0, 30), true);
        // Thursday, a record without client: 0.25 h.
        add(QStringLiteral("alice"), QString(), QStringLiteral("APP"), at(5, 10, 0), at(5, 10, 15), true);
        // Sunday, the week's last day: 0.75 h not billable.
        add(QStringLiteral("bob"), QStringLiteral("C2"), QStringLiteral("APP"), at(8, 10, 0), at(8, 10, 45), false);
        // The next week, the same month: 1 h.
        add(QStringLiteral("bob"), QStringLiteral("C2"), QStringLiteral("APP"), at(9, 8, 0), at(9, 9, 0), true);
        // The month's last half hour and the next month's first hour.
        add(QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("WEB"), at(31, 23, 0), at(31, 23, 30), true);
        add(QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("WEB"),
            WallDateTime(QDate(2026, 4, 1), QTime(0, 0)), WallDateTime(QDate(2026, 4, 1), QTime(1, 0)), true);
        // The Saturday before: another week and month.
        add(QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("WEB"),
            WallDateTime(QDate(2026, 2, 28), QTime(9, 0)), WallDateTime(QDate(2026, 2, 28), QTime(11, 0)), true);
        // Open records count nothing.
        add(QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("WEB"), at(2, 12, 0), QDateTime(), true);
        m_config->wrdDOW = 1; // weeks start on Monday
    }

    void add(const QString& login, const QString& client, const QString& project, const QDateTime& start,
             const QDateTime& end, bool billable) {
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, StartTime, EndTime, Billable) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {login, client.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(client), project,
                    start, end.isValid() ? QVariant(end) : TDM::NullDateTime(), billable ? 1 : 0});
    }
    void restrictTo(const QString& login) {
        m_config->Security = true;
        m_session.LoginID = login;
        m_session.SecurityLevel = QStringLiteral("U");
    }
    static QMap<QString, double> byClient(const QList<ClientHours>& rows) {
        QMap<QString, double> sums;
        for (const ClientHours& row : rows)
            sums.insert(row.clientId, row.hours);
        return sums;
    }

    const QDate m_monday{2026, 3, 2};
    const QDate m_march{2026, 3, 1};
};

void expectSums(const QMap<QString, double>& actual, const QMap<QString, double>& expected) {
    EXPECT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_NEAR(actual.value(it.key()), it.value(), 1e-9) << it.key().toStdString();
}

} // namespace

TEST_P(DashboardTest, EachChartsQueryGivesItsExactSums) {
    const QList<ProjectDayHours> week = WeekHoursByProject(*m_dm, m_monday);
    QMap<QString, double> weekSums;
    for (const ProjectDayHours& row : week)
        weekSums.insert(QString::number(row.day) + QLatin1Char('/') + row.projectId, row.hours);
    expectSums(weekSums, {{QStringLiteral("0/WEB"), 2.5},
                          {QStringLiteral("1/WEB"), 1.5},
                          {QStringLiteral("3/APP"), 0.25},
                          {QStringLiteral("6/APP"), 0.75}});

    const QDate april(2026, 4, 1);
    expectSums(byClient(HoursByClient(*m_dm, m_march, april)),
               {{QStringLiteral("C1"), 4.5}, {QString(), 0.25}, {QStringLiteral("C2"), 1.75}});
    const BillableHours split = BillableSplit(*m_dm, m_march, april);
    EXPECT_NEAR(split.billable, 5.75, 1e-9);
    EXPECT_NEAR(split.nonBillable, 0.75, 1e-9);

    // C1 has 10 deposit hours and 7.5 recorded over all time; C3 has no records; C2 has no deposit.
    const QList<DepositBalance> deposits = DepositBalances(*m_dm);
    ASSERT_EQ(deposits.size(), 2);
    EXPECT_EQ(deposits[0].clientId, QStringLiteral("C1"));
    EXPECT_NEAR(deposits[0].hoursLeft(), 2.5, 1e-9);
    EXPECT_EQ(deposits[1].clientId, QStringLiteral("C3"));
    EXPECT_NEAR(deposits[1].hoursLeft(), 5.0, 1e-9);
}

TEST_P(DashboardTest, ARestrictedLoginSeesItsOwnHoursAndTheFirmsDeposits) {
    restrictTo(QStringLiteral("bob"));
    QMap<QString, double> weekSums;
    for (const ProjectDayHours& row : WeekHoursByProject(*m_dm, m_monday))
        weekSums.insert(QString::number(row.day) + QLatin1Char('/') + row.projectId, row.hours);
    expectSums(weekSums, {{QStringLiteral("6/APP"), 0.75}});
    expectSums(byClient(HoursByClient(*m_dm, m_march, QDate(2026, 4, 1))), {{QStringLiteral("C2"), 1.75}});
    EXPECT_NEAR(BillableSplit(*m_dm, m_march, QDate(2026, 4, 1)).billable, 1.0, 1e-9);
    EXPECT_NEAR(DepositBalances(*m_dm).value(0).hoursLeft(), 2.5, 1e-9);
}

TEST_P(DashboardTest, TheWindowShowsThePickedWeekAndMonthWithTheLargestAccountsApart) {
    // Ten more projects on Wednesday of 1 to 10 hours: the chart shows the seven largest and the rest together.
    for (int i = 1; i <= 10; ++i) {
        const QString project = QStringLiteral("P%1").arg(i);
        addProject(project, project);
        add(QStringLiteral("carol"), QStringLiteral("C3"), project, at(4, 8, 0), at(4, 8, 0).addSecs(i * 3600), true);
    }
    m_clock.set(at(4, 12, 0));
    TfrmDashboard dashboard(*m_config, *m_dm, m_prompt, m_clock);
    dashboard.Refresh();
    EXPECT_EQ(dashboard.weekStart, m_monday);
    EXPECT_EQ(dashboard.dayCaptions.first(), QStringLiteral("Mon 2"));
    EXPECT_EQ(dashboard.dayCaptions.last(), QStringLiteral("Sun 8"));
    EXPECT_EQ(dashboard.monthTitle, QStringLiteral("March 2026"));
    ASSERT_EQ(dashboard.weekByProject.size(), 12);
    ASSERT_EQ(dashboard.weekChart.size(), TfrmDashboard::ChartedProjects);
    EXPECT_EQ(dashboard.weekChart.first().projectId, QStringLiteral("P10"));
    EXPECT_EQ(dashboard.weekChart.last().projectId, QStringLiteral("Other projects"));
    // P1, P2, P3 (6 h on Wednesday) and WEB and APP (4 h and 1 h on their days).
    EXPECT_NEAR(dashboard.weekChart.last().hours[2], 6.0, 1e-9);
    EXPECT_NEAR(dashboard.weekChart.last().hours[0] + dashboard.weekChart.last().hours[1], 4.0, 1e-9);
    EXPECT_NEAR(dashboard.monthBillable.billable, 5.75 + 55.0, 1e-9);

    // Another day: its week and month.
    dashboard.DateChosen(QDate(2026, 2, 28));
    EXPECT_EQ(dashboard.weekStart, QDate(2026, 2, 23));
    ASSERT_EQ(dashboard.weekChart.size(), 1);
    EXPECT_NEAR(dashboard.weekChart.first().hours[5], 2.0, 1e-9);
    EXPECT_EQ(dashboard.monthTitle, QStringLiteral("February 2026"));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

CHV_INSTANTIATE_ENGINES(DashboardTest);

/*
 * Checks the time-record queries for each engine against rows written straight into TimeHist. The
 * fixture's at(d, h, m, ...) gives a time on March d of 2026. Results depend on the session's
 * login, which owns alice's records. They also depend on SimultaneousBilling, CurrentProject and
 * Security in the fixture config and on the session's SecurityLevel, which the tests change
 * between calls. DayTotalHours returns days, so the tests multiply its result by 24 to get hours.
 */
#include "DataStoreFixture.h"

#include "data/TimeRecords.h"
#include "security/TSecure.h"

namespace {

class TimeRecordsTest : public DataStoreTest {};
CHV_INSTANTIATE_ENGINES(TimeRecordsTest);

// Twenty minutes expressed in hours, about 0.333, the length of several records below.
constexpr double kThirdOfAnHour = 20.0 / 60.0;

} // namespace

TEST_P(TimeRecordsTest, FindOpenRecordByLoginProjectAndEndTime) {
    const TDM& dm = *m_dm;
    // With no records there is no open one, shown by -1.
    EXPECT_EQ(FindOpenRecord(dm, QStringLiteral("P1")), -1);
    const int closed = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 8, 0), at(2, 8, 59, 59, 999));
    addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(2, 9, 0));
    const int open = addRecord(QStringLiteral("alice"), QStringLiteral("P2"), at(2, 9, 0));
    EXPECT_EQ(FindOpenRecord(dm, QStringLiteral("P1")), open); // one open record per login: any project
    // An end time selects the record that ended at exactly that moment; one millisecond earlier
    // matches nothing.
    EXPECT_EQ(FindOpenRecord(dm, QString(), at(2, 8, 59, 59, 999)), closed);
    EXPECT_EQ(FindOpenRecord(dm, QString(), at(2, 8, 59, 59, 998)), -1);

    // With simultaneous billing the project must match. Bob's open P1 record belongs to another
    // login, so P1 finds none, while All matches alice's record in any project.
    m_config->SimultaneousBilling = true;
    EXPECT_EQ(FindOpenRecord(dm, QStringLiteral("P1")), -1);
    EXPECT_EQ(FindOpenRecord(dm, QStringLiteral("P2")), open);
    EXPECT_EQ(FindOpenRecord(dm, QStringLiteral("All")), open);

    // The comment is stored with its quotes unchanged.
    EXPECT_TRUE(UpdateOpenComment(dm, QStringLiteral("P2"), QStringLiteral("call 'Bob'")));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = ?"), {open}).toString(),
              QStringLiteral("call 'Bob'"));
    EXPECT_TRUE(UpdateOpenComment(dm, QStringLiteral("P1"), QStringLiteral("nobody"))); // no open record: no change

    // With no connection, both queries return their empty results, -1 and 0, instead of failing.
    m_dm->Disconnect();
    EXPECT_EQ(FindOpenRecord(dm, QStringLiteral("P2")), -1);
    EXPECT_EQ(DayTotalHours(dm, false, at(2, 0, 0)), 0.0);
}

TEST_P(TimeRecordsTest, DayTotalHoursAreFractionalAndSkipOpenRecordsAndOtherDays) {
    m_config->CurrentProject = QStringLiteral("P1");
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 50), at(2, 10, 10)); // a third of an hour
    addRecord(QStringLiteral("bob"), QStringLiteral("P2"), at(2, 13, 0), at(2, 14, 30));
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 23, 59, 59, 999), at(3, 0, 30)); // still day 2
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 15, 0));                         // open
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(3, 0, 0), at(3, 8, 0));             // next day
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(1, 23, 0), at(2, 1, 0));            // previous day

    // From 23:59:59.999 to 00:30:00 is 30 minutes and one millisecond; the millisecond is
    // 0.001/3600 of an hour.
    const double lastRecord = 30.0 / 60.0 + 0.001 / 3600.0;
    // Day 2 sums the closed records that start on it: 20 minutes, bob's 1.5 hours, and the last
    // record. The open record and the records starting on days 1 and 3 are left out.
    EXPECT_NEAR(DayTotalHours(*m_dm, false, at(2, 0, 0)) * 24, kThirdOfAnHour + 1.5 + lastRecord, 1e-6);
    // The true flag keeps only CurrentProject P1, which drops bob's 1.5 hours in P2.
    EXPECT_NEAR(DayTotalHours(*m_dm, true, at(2, 0, 0)) * 24, kThirdOfAnHour + lastRecord, 1e-6);

    // Restricted logins count their own records only.
    m_config->Security = true;
    // With Security on, level U limits the sum to the session login's records, here bob's 1.5
    // hours. Level A sees all records again.
    m_session.SecurityLevel = QStringLiteral("U");
    m_session.LoginID = QStringLiteral("bob");
    EXPECT_NEAR(DayTotalHours(*m_dm, false, at(2, 0, 0)) * 24, 1.5, 1e-6);
    m_session.SecurityLevel = QStringLiteral("A");
    EXPECT_NEAR(DayTotalHours(*m_dm, false, at(2, 0, 0)) * 24, kThirdOfAnHour + 1.5 + lastRecord, 1e-6);
}

TEST_P(TimeRecordsTest, DepositReachedComparesFractionalHours) {
    addProject(QStringLiteral("P1"), QStringLiteral("Prepaid"), QString(), true, 1);
    addProject(QStringLiteral("P2"), QStringLiteral("No deposit"), QString(), true, 0);
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 50), at(2, 10, 10));
    addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(2, 11, 0), at(2, 11, 39, 59)); // 1 s short of 1 hour
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 12, 0));                  // open: counts nothing
    addRecord(QStringLiteral("alice"), QStringLiteral("P2"), at(2, 9, 0), at(2, 17, 0));
    // P1 holds 20 minutes plus 39 minutes 59 seconds, one second under the hour it was added with,
    // and its open record adds nothing.
    EXPECT_FALSE(DepositReached(*m_dm, QStringLiteral("P1")));
    addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(3, 8, 0), at(3, 8, 0, 1));
    // One more second brings P1 to exactly an hour, which counts as reached.
    EXPECT_TRUE(DepositReached(*m_dm, QStringLiteral("P1")));
    // P2 was added with 0 and is not reached despite its eight hours. An unknown project is not
    // reached either.
    EXPECT_FALSE(DepositReached(*m_dm, QStringLiteral("P2")));
    EXPECT_FALSE(DepositReached(*m_dm, QStringLiteral("NONE")));
}

TEST_P(TimeRecordsTest, AlreadyChargedLooksAtTheWholeDayAndTheBillingType) {
    // A record of billing type 1 that starts in the last millisecond of March 2 counts for that
    // day, not for March 3, when most of it lies.
    addRecord(QStringLiteral("bob"), QString(), at(2, 23, 59, 59, 999), at(3, 8, 0), 1);
    EXPECT_TRUE(AlreadyCharged(*m_dm, 1, QDate(2026, 3, 2)));
    EXPECT_FALSE(AlreadyCharged(*m_dm, 2, QDate(2026, 3, 2)));
    EXPECT_FALSE(AlreadyCharged(*m_dm, 1, QDate(2026, 3, 3)));
    m_config->Security = true;
    m_session.SecurityLevel = QStringLiteral("U");
    EXPECT_FALSE(AlreadyCharged(*m_dm, 1, QDate(2026, 3, 2))); // alice's own records only
}

TEST_P(TimeRecordsTest, TimesheetWeekHoldsTheLoginsRecordsOfSevenDays) {
    // Inserted directly, so that the record carries a client, a task and a comment.
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                              "Comments) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("T1"), at(2, 0, 0),
                at(2, 7, 30), QStringLiteral("monday")});
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("T1"), at(8, 23, 0),
                at(8, 23, 20)});
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("P0"), QStringLiteral("T1"), at(4, 9, 0),
                at(4, 10, 0)});
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(9, 0, 0), at(9, 8, 0)); // next week
    addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(3, 0, 0), at(3, 8, 0));   // another login

    // The week from March 2 covers days 2 to 8, so the record on day 9 and bob's record are left
    // out.
    const QList<TimesheetRecord> week = LoadTimesheetWeek(*m_dm, QDate(2026, 3, 2));
    ASSERT_EQ(week.size(), 3);
    // The expected order puts project P0 ahead of the P1 records, and P1's records in date order.
    EXPECT_EQ(week[0].ProjectID, QStringLiteral("P0"));
    EXPECT_EQ(week[1].TSDate, QDate(2026, 3, 2));
    // ElapsedTime is in hours: 0:00 to 7:30 gives 7.5, and 23:00 to 23:20 on day 8 gives a third
    // of an hour.
    EXPECT_DOUBLE_EQ(week[1].ElapsedTime, 7.5);
    EXPECT_EQ(week[1].Comments, QStringLiteral("monday"));
    EXPECT_EQ(week[1].StartTime, at(2, 0, 0));
    EXPECT_EQ(week[2].TSDate, QDate(2026, 3, 8));
    EXPECT_NEAR(week[2].ElapsedTime, kThirdOfAnHour, 1e-6);
}

#include "data/TimeRecords.h"

#include "PunchClockFixture.h"

namespace {

class PunchClockTest : public PunchClockFixture {};

} // namespace

TEST_P(PunchClockTest, MissingProjectIsRefusedInTheUsersTerm) {
    m_config->ProjectTerm = QStringLiteral("Job");
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You are missing a Job."));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(PunchClockTest, InThenOutWritesOneRecordWithTheAccountAndTheTotals) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->cboNumItems.text = QStringLiteral("3 pages");
    m_main->Execute(QStringLiteral("btnIn"));
    ASSERT_TRUE(m_main->IsPunchedIn());
    EXPECT_EQ(m_main->edtIn.text, QStringLiteral("09:00:00"));
    EXPECT_EQ(rows().first().numItems, 3) << "the amount's first number is written at punch-in";

    at(2, 10, 30);
    m_main->cboNumItems.text.clear();
    m_main->cboComments.text = QStringLiteral("Home page \"draft\" \\ v2");
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_FALSE(m_main->IsPunchedIn());
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].project, QStringLiteral("WEB"));
    EXPECT_EQ(written[0].start, DataStoreTest::at(2, 9, 0));
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 10, 30));
    EXPECT_EQ(written[0].comments, QStringLiteral("Home page \"draft\" \\ v2"));
    EXPECT_EQ(m_main->edtTimeSpent.text, QStringLiteral("01:30:00"));
    EXPECT_TRUE(m_main->cboCommentsList.contains(written[0].comments));

    m_main->UpdateDayTotal();
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("01:30:00"));
    EXPECT_EQ(m_main->edtProjTotal.text, QStringLiteral("01:30:00"));
}

TEST_P(PunchClockTest, SecondInRestartsTheOpenRecordOrIsRefused) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 9, 1);
    m_main->Execute(QStringLiteral("btnIn"));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().start, DataStoreTest::at(2, 9, 1));

    m_config->AllowMultPunchIn = false;
    at(2, 9, 5);
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Cannot punch in more than once."));
    m_main->edtIn.text = QStringLiteral("8:45");
    m_main->InTimeEdited();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().start, DataStoreTest::at(2, 8, 45)) << "a typed in time re-punches the open record";
}

TEST_P(PunchClockTest, SimultaneousBillingKeepsOneOpenRecordPerProject) {
    m_config->SimultaneousBilling = true;
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 9, 30);
    choose(QStringLiteral("APP"));
    EXPECT_TRUE(m_main->edtIn.text.isEmpty());
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_EQ(rows().size(), 2);
    choose(QStringLiteral("WEB"));
    EXPECT_EQ(m_main->edtIn.text, QStringLiteral("09:00:00"));
    at(2, 10, 0);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_EQ(FindOpenRecord(*m_dm, QStringLiteral("WEB")), -1);
    EXPECT_GE(FindOpenRecord(*m_dm, QStringLiteral("APP")), 0);
}

TEST_P(PunchClockTest, ChargeAcrossMidnightIsSplitPerDay) {
    at(2, 22, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->cboComments.text = QStringLiteral("release");
    at(3, 2, 30); // the totals timer moved the picked date to the new day
    m_main->Execute(QStringLiteral("btnOut"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].start, DataStoreTest::at(2, 22, 0));
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 23, 59, 59, 999));
    EXPECT_EQ(written[1].start, DataStoreTest::at(3, 0, 0));
    EXPECT_EQ(written[1].end, DataStoreTest::at(3, 2, 30));
    EXPECT_EQ(written[1].project, QStringLiteral("WEB"));
    EXPECT_EQ(written[1].comments, QStringLiteral("release"));
}

TEST_P(PunchClockTest, MinimumBillingStretchesAndMayCrossMidnight) {
    m_config->MinBill = 0.25;
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 9, 5);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_EQ(rows().last().end, DataStoreTest::at(2, 9, 15));

    // A stretch past midnight ends on the next day and is split there, instead of being refused as negative.
    m_config->MinBill = 1;
    at(2, 23, 30);
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 23, 40);
    m_main->Execute(QStringLiteral("btnOut"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[1].end, DataStoreTest::at(2, 23, 59, 59, 999));
    EXPECT_EQ(written[2].start, DataStoreTest::at(3, 0, 0));
    EXPECT_EQ(written[2].end, DataStoreTest::at(3, 0, 30));
}

TEST_P(PunchClockTest, NegativeAndLongChargesAreCheckedUnlessQuiet) {
    at(2, 8, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->edtOut.text = QStringLiteral("06:00");
    m_main->OutTimeEdited();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You cannot have a negative bill time."));
    EXPECT_TRUE(m_main->edtOut.text.isEmpty());

    at(3, 2, 1); // 18 hours and one minute
    m_prompt.answers.enqueue(PromptButton::No);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_EQ(m_prompt.messages.last().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Are you sure you want to bill 18.02 hours?"));
    EXPECT_TRUE(m_main->IsPunchedIn());
    EXPECT_FALSE(rows().first().end.isValid());

    const int shown = m_prompt.messages.size();
    at(3, 4, 0);
    m_config->PunchOutOnProgramClose = true;
    m_config->CurrentProject = QStringLiteral("WEB");
    m_main->PunchOutOnClose();
    EXPECT_EQ(m_prompt.messages.size(), shown) << "the quiet punch-out at close asks nothing";
    EXPECT_TRUE(rows().first().end.isValid());
}

TEST_P(PunchClockTest, FailedCloseLeavesTheRecordOpen) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(3, 1, 0);
    m_main->cboNumItems.text = QStringLiteral("three");
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_TRUE(m_prompt.lastText().contains(QStringLiteral("three")));
    EXPECT_TRUE(m_main->IsPunchedIn());
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 1) << "no continuation record without its first day";
    EXPECT_FALSE(written[0].end.isValid());
}

TEST_P(PunchClockTest, RestartShowsTheOpenRecordAgain) {
    at(2, 9, 0);
    choose(QStringLiteral("APP"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->SaveStateOnClose();
    m_main.reset();
    m_config->CurrentProject = QStringLiteral("WEB"); // the open record's project wins over the saved one

    m_clock.set(DataStoreTest::at(2, 11, 0));
    TfrmMain restarted(*m_config, m_prompt, m_clock);
    restarted.setDataModule(m_dm.get());
    restarted.Initialize({QStringLiteral("chronvale")}, {});
    EXPECT_EQ(restarted.SelectedProjectID(), QStringLiteral("APP"));
    EXPECT_EQ(restarted.edtIn.text, QStringLiteral("09:00:00"));
    EXPECT_TRUE(restarted.IsPunchedIn());
    restarted.UpdateTime();
    EXPECT_EQ(restarted.edtTimeSpent.text, QStringLiteral("02:00:00"));
}

TEST_P(PunchClockTest, TotalsTickRollsTheDateOverAtMidnight) {
    at(2, 23, 50);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_clock.set(DataStoreTest::at(3, 0, 1));
    m_main->TotalsTimerTick();
    EXPECT_EQ(m_main->DateEdit1, QDate(2026, 3, 3));
    at(3, 0, 20);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_EQ(rows().size(), 2);
}

CHV_INSTANTIATE_ENGINES(PunchClockTest);

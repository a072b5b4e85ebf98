/*
 * Drives the main window through PunchClockFixture, using command names such as btnIn and btnOut,
 * typed edit fields and explicit timer ticks, on a database per engine. Each test checks the
 * TimeHist rows read back with rows(), the window's time fields and totals, and the prompts
 * recorded by m_prompt. Together they cover punching in and out, a restart of the window, midnight
 * rollover, minimum billing, long and negative charges, clock-change days, a database that refuses
 * writes and the automatic punch-out timer.
 */
#include "app/DateTimeText.h"
#include "data/TimeRecords.h"

#include "ClockChangeDays.h"
#include "PunchClockFixture.h"

#include <QMap>

namespace {

// The fixture as it is; every test here goes through the window it creates.
class PunchClockTest : public PunchClockFixture {};

} // namespace

// The refusal must use the configured project term, and nothing is written.
TEST_P(PunchClockTest, MissingProjectIsRefusedInTheUsersTerm) {
    m_config->ProjectTerm = QStringLiteral("Job");
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You are missing a Job."));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(PunchClockTest, InThenOutWritesOneRecordWithTheAccountAndTheTotals) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    // Only the leading number of the amount text is stored, so '3 pages' gives 3.
    m_main->cboNumItems.text = QStringLiteral("3 pages");
    m_main->Execute(QStringLiteral("btnIn"));
    ASSERT_TRUE(m_main->IsPunchedIn());
    EXPECT_EQ(m_main->edtIn.text, QStringLiteral("09:00:00"));
    EXPECT_EQ(rows().first().numItems, 3) << "the amount's first number is written at punch-in";

    at(2, 10, 30);
    m_main->cboNumItems.text.clear();
    // Quotes and a backslash must come back unchanged from the database and also land in the
    // comment list.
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

    // Totals are recomputed on demand here; 09:00 to 10:30 gives 01:30:00 for both the day and the
    // project.
    m_main->UpdateDayTotal();
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("01:30:00"));
    EXPECT_EQ(m_main->edtProjTotal.text, QStringLiteral("01:30:00"));
}

// With several punch-ins allowed, a second In moves the start of the one open record instead of
// adding a row.
TEST_P(PunchClockTest, SecondInRestartsTheOpenRecordOrIsRefused) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 9, 1);
    m_main->Execute(QStringLiteral("btnIn"));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().start, DataStoreTest::at(2, 9, 1));

    // Once several punch-ins are switched off, the In button is refused, yet a typed In time still
    // moves the open record's start, here back to 08:45.
    m_config->AllowMultPunchIn = false;
    at(2, 9, 5);
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Cannot punch in more than once."));
    m_main->edtIn.text = QStringLiteral("8:45");
    m_main->InTimeEdited();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().start, DataStoreTest::at(2, 8, 45)) << "a typed in time re-punches the open record";
}

// With simultaneous billing, each project keeps its own open record. Selecting a project shows
// that project's own In time, which is empty for APP before it is punched in.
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
    // FindOpenRecord gives -1 when the project has no open record, so only WEB is closed by the
    // Out.
    EXPECT_EQ(FindOpenRecord(*m_dm, QStringLiteral("WEB")), -1);
    EXPECT_GE(FindOpenRecord(*m_dm, QStringLiteral("APP")), 0);
}

// A charge from 22:00 to 02:30 the next day becomes two rows cut at 23:59:59.999, and the second
// row carries the same project and comment.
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
    // MinBill is in hours: 0.25 stretches an Out at 09:05 to 09:15.
    m_config->MinBill = 0.25;
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 9, 5);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_EQ(rows().last().end, DataStoreTest::at(2, 9, 15));

    // A stretch past midnight ends on the next day and is split there, instead of being refused as negative.
    m_config->MinBill = 1;
    // Trace: with one hour of minimum billing, an In at 23:30 and an Out at 23:40 end at 00:30 the
    // next day. That gives a row to 23:59:59.999 and one from 00:00 to 00:30, after the first test
    // row.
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
    // A typed Out at 06:00 after an In at 08:00 is refused, and the field is cleared.
    m_main->edtOut.text = QStringLiteral("06:00");
    m_main->OutTimeEdited();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You cannot have a negative bill time."));
    EXPECT_TRUE(m_main->edtOut.text.isEmpty());

    at(3, 2, 1); // 18 hours and one minute
    // The long-charge question is answered No. 18 hours and 1 minute shows rounded as 18.02, and
    // the record stays open.
    m_prompt.answers.enqueue(PromptButton::No);
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_EQ(m_prompt.messages.last().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Are you sure you want to bill 18.02 hours?"));
    EXPECT_TRUE(m_main->IsPunchedIn());
    EXPECT_FALSE(rows().first().end.isValid());

    // The quiet punch-out on close must add no prompt even for the now 20-hour charge, and it
    // still closes the record.
    const int shown = m_prompt.messages.size();
    at(3, 4, 0);
    m_config->PunchOutOnProgramClose = true;
    m_config->CurrentProject = QStringLiteral("WEB");
    m_main->PunchOutOnClose();
    EXPECT_EQ(m_prompt.messages.size(), shown) << "the quiet punch-out at close asks nothing";
    EXPECT_TRUE(rows().first().end.isValid());
}

// A close that fails on an unreadable amount must write neither the closing nor the next day's
// continuation row.
TEST_P(PunchClockTest, FailedCloseLeavesTheRecordOpen) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(3, 1, 0);
    m_main->cboNumItems.text = QStringLiteral("three");
    m_main->Execute(QStringLiteral("btnOut"));
    // The refusal names the text it could not read.
    EXPECT_TRUE(m_prompt.lastText().contains(QStringLiteral("three")));
    EXPECT_TRUE(m_main->IsPunchedIn());
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 1) << "no continuation record without its first day";
    EXPECT_FALSE(written[0].end.isValid());
}

// The state is saved and the window destroyed; a new window is then built on the same config,
// session, prompt, windows and clock.
TEST_P(PunchClockTest, RestartShowsTheOpenRecordAgain) {
    at(2, 9, 0);
    choose(QStringLiteral("APP"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->SaveStateOnClose();
    m_main.reset();
    m_config->CurrentProject = QStringLiteral("WEB"); // the open record's project wins over the saved one

    m_clock.set(DataStoreTest::at(2, 11, 0));
    // Restarted at 11:00, the new window must find the 09:00 APP record, select its project, and
    // show two hours spent after UpdateTime.
    TfrmMain restarted(*m_config, m_session, m_prompt, m_windows, m_clock);
    restarted.setDataModule(m_dm.get());
    restarted.Initialize({QStringLiteral("chronvale")}, {});
    EXPECT_EQ(restarted.SelectedProjectID(), QStringLiteral("APP"));
    EXPECT_EQ(restarted.edtIn.text, QStringLiteral("09:00:00"));
    EXPECT_TRUE(restarted.IsPunchedIn());
    restarted.UpdateTime();
    EXPECT_EQ(restarted.edtTimeSpent.text, QStringLiteral("02:00:00"));
}

// A totals tick after midnight moves the picked date to the new day, so the Out at 00:20 splits
// the charge into two rows.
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

// Trace: 08:00 to 09:00 is closed and a charge runs from 22:00. At 23:00 the running charge is 1
// hour, and the day and project totals are 2 hours.
TEST_P(PunchClockTest, TotalsAddThePartOfTheRunningChargeOnThePickedDay) {
    at(2, 8, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 9, 0);
    m_main->Execute(QStringLiteral("btnOut"));
    at(2, 22, 0);
    m_main->Execute(QStringLiteral("btnIn"));
    m_clock.set(DataStoreTest::at(2, 23, 0));
    m_main->RunningFiguresTick();
    EXPECT_EQ(m_main->edtTimeSpent.text, QStringLiteral("01:00:00"));
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("02:00:00"));
    EXPECT_EQ(m_main->edtProjTotal.text, QStringLiteral("02:00:00"));

    // Past midnight the new day holds only its own part of the charge, as its record will.
    m_clock.set(DataStoreTest::at(3, 0, 30));
    // At 00:30 on day 3, time spent covers the whole charge, 02:30, but the new day's total holds
    // only the 30 minutes after midnight.
    m_main->TotalsTimerTick();
    ASSERT_EQ(m_main->DateEdit1, QDate(2026, 3, 3));
    EXPECT_EQ(m_main->edtTimeSpent.text, QStringLiteral("02:30:00"));
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("00:30:00"));

    // Yesterday picked: its closed hour and the two running hours before midnight, frozen.
    m_main->DateChosen(QDate(2026, 3, 2));
    // With day 2 picked, 1 closed hour plus 22:00 to midnight makes 3 hours. A later tick keeps
    // that figure and shows no time spent.
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("03:00:00"));
    m_clock.set(DataStoreTest::at(3, 0, 45));
    m_main->RunningFiguresTick();
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("03:00:00"));
    EXPECT_TRUE(m_main->edtTimeSpent.text.isEmpty());
    // None of these ticks may raise a prompt.
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
}

// The 1-hour deposit is compared with the project's hours including the running charge: at 59
// minutes in there is no warning, and at 60 there is.
TEST_P(PunchClockTest, DepositCountsTheRunningChargeAndIsReadOncePerPunch) {
    m_dm->exec(QStringLiteral("UPDATE Projects SET DepositHours = 1 WHERE ProjectID = 'WEB'"));
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_clock.set(DataStoreTest::at(2, 9, 59));
    m_main->TotalsTimerTick();
    EXPECT_FALSE(m_main->DepositWarning);
    m_clock.set(DataStoreTest::at(2, 10, 0));
    m_main->TotalsTimerTick();
    EXPECT_TRUE(m_main->DepositWarning) << "the running hour uses up the deposit";

    // The ticks do not sum the project's history again: a deposit raised meanwhile counts from the next punch.
    m_dm->exec(QStringLiteral("UPDATE Projects SET DepositHours = 5 WHERE ProjectID = 'WEB'"));
    m_clock.set(DataStoreTest::at(2, 10, 1));
    m_main->TotalsTimerTick();
    EXPECT_TRUE(m_main->DepositWarning);
    // Punching out clears the warning.
    m_main->Execute(QStringLiteral("btnOut"));
    EXPECT_FALSE(m_main->DepositWarning);
}

// Trace, for both the Out button and the quiet punch-out at close: one hour of minimum billing
// from an In at 23:59 ends at 00:59 the next day. It counts from the In time's day although the
// picked date is already day 3, and it is split at midnight without any prompt.
TEST_P(PunchClockTest, MinimumBillingAfterTheDateRolledOverStretchesFromTheInTimesDay) {
    m_config->MinBill = 1;
    m_config->PunchOutOnProgramClose = true;
    m_config->CurrentProject = QStringLiteral("WEB");
    choose(QStringLiteral("WEB"));
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet punch-out at close" : "Out button");
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        // Both edit fields are cleared between passes, so the second pass starts from the same
        // window text.
        m_main->edtIn.text.clear();
        m_main->edtOut.text.clear();
        at(2, 23, 59);
        m_main->Execute(QStringLiteral("btnIn"));
        m_clock.set(DataStoreTest::at(3, 0, 1));
        m_main->TotalsTimerTick();
        ASSERT_EQ(m_main->DateEdit1, QDate(2026, 3, 3));
        if (quiet)
            m_main->PunchOutOnClose();
        else
            m_main->Execute(QStringLiteral("btnOut"));
        EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
        const QList<TimeRow> written = rows();
        ASSERT_EQ(written.size(), 2);
        EXPECT_EQ(written[0].start, DataStoreTest::at(2, 23, 59));
        EXPECT_EQ(written[0].end, DataStoreTest::at(2, 23, 59, 59, 999));
        EXPECT_EQ(written[1].start, DataStoreTest::at(3, 0, 0));
        EXPECT_EQ(written[1].end, DataStoreTest::at(3, 0, 59));
    }
}

// On the days the clocks change, a charge lasts what the wall clock says: asked about, stretched, shown and
// totalled alike, and never stored without its end.
TEST_P(PunchClockTest, ChargesOnClockChangeDaysAreWallClockTime) {
    // Each case types an In time on a clock-change day and ends it either with a typed Out or with
    // the Out button at outAt. spent is the wall-clock duration that must show while running,
    // after the Out, and in the day total.
    const struct {
        const char* in;
        const char* out; // typed; nullptr: the Out button at outAt
        QTime outAt;
        double minBill;
        const char* spent;
    } cases[] = {
        {"00:00", nullptr, QTime(18, 0), 0, "18:00:00"}, // 18 hours exactly: no question
        {"01:00", nullptr, QTime(4, 0), 0, "03:00:00"},
        {"01:50", nullptr, QTime(3, 5), 1, "01:15:00"}, // long enough already: not stretched
        {"02:30", "02:45", QTime(), 0, "00:15:00"},     // inside the skipped or the repeated hour
    };
    choose(QStringLiteral("WEB"));
    // Each case on each clock-change day starts from an empty TimeHist, with the clock at midnight
    // and the picked date on that day, so the typed In lands on it.
    for (const QDate& day : ClockChangeDays()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString() + " " + c.in);
            m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
            m_config->MinBill = c.minBill;
            m_clock.set(WallDateTime(day, QTime(0, 0)));
            m_main->DateEdit1 = day;
            m_main->edtOut.text.clear();
            m_main->edtIn.text = QLatin1String(c.in);
            // Typing the In time is what punches in here; no In button is used.
            m_main->InTimeEdited();
            ASSERT_TRUE(m_main->IsPunchedIn()) << m_prompt.lastText().toStdString();
            if (c.out) {
                m_main->edtOut.text = QLatin1String(c.out);
                m_main->OutTimeEdited();
            } else {
                m_clock.set(WallDateTime(day, c.outAt));
                // The running figure is checked before the Out, so the window and the stored row
                // are held to the same duration.
                m_main->UpdateTime();
                EXPECT_EQ(m_main->edtTimeSpent.text, QLatin1String(c.spent)) << "while running";
                m_main->Execute(QStringLiteral("btnOut"));
            }
            EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
            // Cleared so the next case's prompt check sees only its own messages.
            m_prompt.messages.clear();
            const QList<TimeRow> written = rows();
            ASSERT_EQ(written.size(), 1);
            // The stored start is the typed text parsed as a wall-clock time on that day.
            EXPECT_EQ(written[0].start, WallDateTime(day, ParseLocaleTime(QLatin1String(c.in))));
            ASSERT_TRUE(written[0].end.isValid()) << "the charge must not stay open";
            EXPECT_EQ(m_main->edtTimeSpent.text, QLatin1String(c.spent));
            m_config->CurrentProject = QStringLiteral("WEB");
            m_main->UpdateDayTotal();
            EXPECT_EQ(m_main->edtDayTotal.text, QLatin1String(c.spent)) << "the totals agree with the window";
        }
    }
}

TEST_P(PunchClockTest, APunchInThatCannotBeWrittenLeavesTheWindowAsItWas) {
    // A statement per engine that makes the session read-only; engines without one are skipped.
    const QMap<QString, QString> readOnlySession{
        {QStringLiteral("sqlite"), QStringLiteral("PRAGMA query_only = ON")},
        {QStringLiteral("postgresql"), QStringLiteral("SET default_transaction_read_only = on")},
        {QStringLiteral("mysql"), QStringLiteral("SET SESSION TRANSACTION READ ONLY")}};
    if (!readOnlySession.contains(GetParam()))
        GTEST_SKIP() << "no read-only session on this engine";
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    // Run only after the project is chosen, so the read-only session bears on the punch-in itself.
    m_dm->exec(readOnlySession.value(GetParam()));
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_FALSE(m_prompt.messages.isEmpty()) << "the failure is told";
    EXPECT_FALSE(m_main->IsPunchedIn());
    EXPECT_TRUE(m_main->edtIn.text.isEmpty()) << "no in time shows for a record that was not written";
}

// With PunchOutAfterXHours at 1 and RefreshControls run, a punch-in arms the timer, and a typed In
// time restarts it once more, as the restarts counter shows.
TEST_P(PunchClockTest, AutomaticPunchOutIsArmedAgainAfterAnyFiring) {
    m_config->PunchOutAfterXHours = 1;
    m_main->RefreshControls();
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    ASSERT_TRUE(m_main->TimerPunchOutAfterXHours.active);
    const int restarts = m_main->TimerPunchOutAfterXHours.restarts;
    m_main->edtIn.text = QStringLiteral("08:30");
    m_main->InTimeEdited();
    EXPECT_EQ(m_main->TimerPunchOutAfterXHours.restarts, restarts + 1) << "a typed in time counts anew";

    // The timer fires while the database is away: nothing is written, and the next punch-in arms it again.
    m_main->setDataModule(nullptr);
    // With no data module, the firing writes nothing and leaves the timer stopped. Restoring the
    // module and punching in must start it again.
    m_main->PunchOutTimerFired();
    EXPECT_FALSE(m_main->TimerPunchOutAfterXHours.active);
    m_main->setDataModule(m_dm.get());
    m_main->Execute(QStringLiteral("btnIn"));
    EXPECT_TRUE(m_main->TimerPunchOutAfterXHours.active);
}

// Instantiates this suite for each engine the macro lists.
CHV_INSTANTIATE_ENGINES(PunchClockTest);

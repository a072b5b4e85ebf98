/*
 * Tests the main window's compound and corrective commands on a database per engine, each driven
 * by command name. They cover pause and resume, the lunch break, whole-day punches, cancel,
 * editing the last charge and the previous-account toggle. The fixture answers No to any question
 * not queued in m_prompt.answers, so a test that wants Yes queues it before the command. punch()
 * makes a closed charge between two whole hours, and configureDay() fills in the day and lunch
 * times that the lunch and day commands need.
 */
#include "clock/PunchCommands.h"
#include "app/DateTimeText.h"
#include "data/TimeRecords.h"

#include "ClockChangeDays.h"
#include "PunchClockFixture.h"

namespace {

// The composite and corrective punch commands of the main window on a real database.
class PunchCommandsTest : public PunchClockFixture {
protected:
    void SetUp() override {
        PunchClockFixture::SetUp();
        // Questions with no queued answer get No, so an unexpected confirmation never lets a
        // command write.
        m_prompt.defaultAnswer = PromptButton::No;
    }

    // One closed charge from fromHour to toHour on the given day, for the selected project.
    void punch(int day, int fromHour, int toHour) {
        at(day, fromHour, 0);
        m_main->Execute(QStringLiteral("btnIn"));
        at(day, toHour, 0);
        m_main->Execute(QStringLiteral("btnOut"));
    }
    // A day from 08:00 to 17:00 with lunch from 12:00 to 12:30.
    void configureDay() {
        m_config->DayStart = QStringLiteral("08:00");
        m_config->LunchStart = QStringLiteral("12:00");
        m_config->LunchEnd = QStringLiteral("12:30");
        m_config->DayEnd = QStringLiteral("17:00");
    }
};

} // namespace

// Pausing at 10:00 closes the charge, and resuming at 10:20 opens a new one. The 20 minutes
// between are in no row, and the comment is carried over.
TEST_P(PunchCommandsTest, PauseAndResumeLeaveAGapAndKeepTheComment) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->cboComments.text = QStringLiteral("Layout");
    at(2, 10, 0);
    m_main->Execute(QStringLiteral("Pause1"));
    EXPECT_TRUE(m_main->bPause);
    // While paused, the commands read Resume, and the Pause button stays enabled because it is the
    // way back.
    EXPECT_EQ(m_main->command(QStringLiteral("TrayPause1")).caption, QStringLiteral("Res&ume"));
    EXPECT_EQ(m_main->btnPause.hint, QStringLiteral("Resume time billing"));
    EXPECT_TRUE(m_main->btnPause.enabled) << "the paused window can resume";

    at(2, 10, 20);
    m_main->Execute(QStringLiteral("btnPause"));
    EXPECT_FALSE(m_main->bPause);
    EXPECT_EQ(m_main->command(QStringLiteral("Pause1")).caption, QStringLiteral("&Pause"));
    EXPECT_EQ(m_main->cboComments.text, QStringLiteral("Layout"));
    at(2, 11, 0);
    m_main->Execute(QStringLiteral("btnOut"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 10, 0));
    EXPECT_EQ(written[1].start, DataStoreTest::at(2, 10, 20));
    EXPECT_EQ(written[1].comments, QStringLiteral("Layout"));
}

// Pause needs an open charge; without one it is refused with a message, and the window is not
// paused.
TEST_P(PunchCommandsTest, PauseWithoutAnOpenChargeDoesNotPause) {
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("Pause1"));
    EXPECT_FALSE(m_main->bPause);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You have not punched in."));
}

// ForceTask is turned on while paused, so the resuming punch-in is refused. The pause still ends,
// and no second row is written.
TEST_P(PunchCommandsTest, ResumeThatIsRefusedStillEndsThePause) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    at(2, 10, 0);
    m_main->Execute(QStringLiteral("Pause1"));
    m_config->ForceTask = true;
    m_main->Execute(QStringLiteral("Pause1"));
    EXPECT_FALSE(m_main->bPause);
    EXPECT_EQ(rows().size(), 1);
}

// Lunch needs both lunch times configured and an open charge. Each missing one gives its own
// message, and nothing is written.
TEST_P(PunchCommandsTest, LunchBreakSplitsTheChargeAroundTheBreak) {
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("BreakforLunch1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You have not properly configured your Lunch start and end time."));
    configureDay();
    m_main->Execute(QStringLiteral("BreakforLunch1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You must punch in before breaking for lunch."));
    EXPECT_TRUE(rows().isEmpty());

    at(2, 9, 0);
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->cboComments.text = QStringLiteral("Morning");
    at(2, 11, 0);
    // Called at 11:00, the command still ends the charge at the configured 12:00 and opens a new
    // one at 12:30 for the same project, with the comment field cleared.
    m_main->Execute(QStringLiteral("BreakforLunch1"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 12, 0));
    EXPECT_EQ(written[0].comments, QStringLiteral("Morning"));
    EXPECT_EQ(written[1].project, QStringLiteral("WEB"));
    EXPECT_EQ(written[1].start, DataStoreTest::at(2, 12, 30));
    EXPECT_FALSE(written[1].end.isValid());
    EXPECT_TRUE(m_main->IsPunchedIn());
    EXPECT_TRUE(m_main->cboComments.text.isEmpty());
}

// Trace: punched in at 20:00, a lunch from 02:00 to 02:30 lies before the In time on that day, so
// it is taken on the next day. The charge is split at midnight, closed at 02:00 on day 3 and
// reopened at 02:30, and the picked date moves to day 3.
TEST_P(PunchCommandsTest, LunchBeforeTheInTimeEndsOnTheNextDay) {
    m_config->LunchStart = QStringLiteral("02:00");
    m_config->LunchEnd = QStringLiteral("02:30");
    at(2, 20, 0);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->Execute(QStringLiteral("BreakforLunch1"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 23, 59, 59, 999));
    EXPECT_EQ(written[1].start, DataStoreTest::at(3, 0, 0));
    EXPECT_EQ(written[1].end, DataStoreTest::at(3, 2, 0));
    EXPECT_EQ(written[2].start, DataStoreTest::at(3, 2, 30));
    EXPECT_EQ(m_main->DateEdit1, QDate(2026, 3, 3));
}

TEST_P(PunchCommandsTest, WholeDayPunchesWriteDayHoursFromTheDayStart) {
    // Each case holds the command, the DayStart text, the expected billing type and the expected
    // rows.
    struct Case {
        const char* command;
        const char* dayStart;
        int type;
        QList<std::pair<QDateTime, QDateTime>> spans;
    };
    // Trace: a holiday from 08:00 ends at 16:00, 8 hours later. A sick day from 20:00 also lasts 8
    // hours, so it runs to 04:00 and is split at midnight.
    const QList<Case> cases{
        {"HolidayPunch1", "08:00", 1, {{DataStoreTest::at(2, 8, 0), DataStoreTest::at(2, 16, 0)}}},
        {"SickdayPunch1",
         "20:00",
         2,
         {{DataStoreTest::at(2, 20, 0), DataStoreTest::at(2, 23, 59, 59, 999)},
          {DataStoreTest::at(3, 0, 0), DataStoreTest::at(3, 4, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_config->DayStart = QLatin1String(c.dayStart);
        // The clock is on day 9 while the picked date is day 2, so the picked date is not today.
        m_clock.set(DataStoreTest::at(9, 10, 0));
        m_main->DateEdit1 = QDate(2026, 3, 2);
        choose(QStringLiteral("WEB"));
        m_main->Execute(QLatin1String(c.command));
        const QList<TimeRow> written = rows();
        ASSERT_EQ(written.size(), c.spans.size());
        for (int i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].start, c.spans[i].first);
            EXPECT_EQ(written[i].end, c.spans[i].second);
            EXPECT_EQ(written[i].billingType, c.type);
        }
    }
}

// A second holiday on the same date is refused, while a sick day on that date is still written.
TEST_P(PunchCommandsTest, SecondHolidayOnADateIsRefusedButASickDayIsNot) {
    m_config->DayStart = QStringLiteral("08:00");
    m_clock.set(DataStoreTest::at(9, 10, 0));
    m_main->DateEdit1 = QDate(2026, 3, 2);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("HolidayPunch1"));
    m_main->Execute(QStringLiteral("HolidayPunch1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You already have time charged on this date."));
    EXPECT_EQ(rows().size(), 1);
    m_main->Execute(QStringLiteral("SickdayPunch1"));
    EXPECT_EQ(rows().size(), 2);
}

// Picking today's date asks whether the date was meant to be changed; Yes stops the command, so
// nothing is written.
TEST_P(PunchCommandsTest, WholeDayOnTodayAsksFirstAndBadSettingsWriteNothing) {
    m_config->DayStart = QStringLiteral("08:00");
    at(2, 10, 0);
    choose(QStringLiteral("WEB"));
    m_prompt.answers.enqueue(PromptButton::Yes);
    m_main->Execute(QStringLiteral("HolidayPunch1"));
    EXPECT_EQ(m_prompt.messages.last().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Did you forget to change the date?"));
    EXPECT_TRUE(rows().isEmpty());

    // An unparsable DayHours is reported with its text. An unparsable DayStart writes nothing and
    // leaves the window not punched in.
    m_config->DayHours = QStringLiteral("eight");
    m_main->Execute(QStringLiteral("HolidayPunch1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("'eight' is not a valid integer value"));
    m_config->DayHours = QStringLiteral("8");
    m_config->DayStart = QStringLiteral("morning");
    m_main->Execute(QStringLiteral("HolidayPunch1"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(m_main->IsPunchedIn());

    // No continues with today's date and writes the one holiday row.
    m_prompt.answers.enqueue(PromptButton::No);
    m_config->DayStart = QStringLiteral("08:00");
    m_main->Execute(QStringLiteral("HolidayPunch1"));
    EXPECT_EQ(rows().size(), 1) << "No goes on with today";
}

// Without day times the command reports that. With them it writes 08:00 to 12:00 and 12:30 to
// 17:00 as ordinary time, billing type 0.
TEST_P(PunchCommandsTest, DayPunchLeavesOutTheLunchBreakWhenAsked) {
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("DayPunch1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You have not properly configured your Day start and end time."));
    configureDay();
    m_clock.set(DataStoreTest::at(9, 10, 0));
    m_main->DateEdit1 = QDate(2026, 3, 2);
    m_main->Execute(QStringLiteral("DayPunch1"));
    QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].start, DataStoreTest::at(2, 8, 0));
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 12, 0));
    EXPECT_EQ(written[1].start, DataStoreTest::at(2, 12, 30));
    EXPECT_EQ(written[1].end, DataStoreTest::at(2, 17, 0));
    EXPECT_EQ(written[1].billingType, 0);

    // With IncludeLunchInDayPunch off and 9 day hours, the next date gets one row from 08:00 to
    // 17:00.
    m_config->IncludeLunchInDayPunch = false;
    m_config->DayHours = QStringLiteral("9");
    m_main->DateEdit1 = QDate(2026, 3, 3);
    m_main->Execute(QStringLiteral("DayPunch1"));
    written = rows();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[2].start, DataStoreTest::at(3, 8, 0));
    EXPECT_EQ(written[2].end, DataStoreTest::at(3, 17, 0));
}

// With nothing charged, cancel reports that no current record exists.
TEST_P(PunchCommandsTest, CancelDeletesTheLastChargeOnce) {
    m_main->Execute(QStringLiteral("Canceltimecharge1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Could not find current record."));
    choose(QStringLiteral("WEB"));
    punch(2, 8, 9);
    punch(2, 9, 10);
    m_main->cboComments.text = QStringLiteral("left over");
    // The question comes first; No keeps the charge.
    m_main->Execute(QStringLiteral("Canceltimecharge1"));
    // The question defaults to No, and the fixture's default answer No keeps both rows and the
    // two-hour total.
    EXPECT_EQ(m_prompt.messages.last().buttons, ButtonSet::YesNoDefaultNo);
    ASSERT_EQ(rows().size(), 2);
    m_main->UpdateDayTotal();
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("02:00:00"));
    // Yes deletes only the 09:00 to 10:00 charge, updates the day total at once and clears the In,
    // Out and comment fields.
    m_prompt.answers.enqueue(PromptButton::Yes);
    m_main->Execute(QStringLiteral("Canceltimecharge1"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(m_main->edtDayTotal.text, QStringLiteral("01:00:00")) << "the totals follow at once";
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 9, 0));
    EXPECT_TRUE(m_main->edtIn.text.isEmpty());
    EXPECT_TRUE(m_main->edtOut.text.isEmpty());
    EXPECT_TRUE(m_main->cboComments.text.isEmpty());
    // A second cancel no longer finds a record, so only the last charge can be cancelled.
    m_main->Execute(QStringLiteral("Canceltimecharge1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Could not find current record."));
    EXPECT_EQ(rows().size(), 1);
}

// A holiday row, billing type 1, from 08:00 to 16:00 is the last charge to edit.
TEST_P(PunchCommandsTest, EditedChargeTakesTheNewAccountAndTimesAsOrdinaryTime) {
    m_config->DayStart = QStringLiteral("08:00");
    m_clock.set(DataStoreTest::at(9, 10, 0));
    m_main->DateEdit1 = QDate(2026, 3, 2);
    choose(QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("HolidayPunch1"));
    ASSERT_EQ(rows().size(), 1);

    m_main->Execute(QStringLiteral("Editlasttimecharge1"));
    EXPECT_EQ(m_main->Caption(), QStringLiteral("* Time Charge Edit Mode *"));
    EXPECT_EQ(m_main->command(QStringLiteral("Editlasttimecharge1")).caption,
              QStringLiteral("Save last time charge &edits"));
    EXPECT_TRUE(m_main->cboComments.enabled);

    // In edit mode, choosing APP changes the edited charge's project but not the current project.
    choose(QStringLiteral("APP"));
    EXPECT_EQ(m_config->CurrentProject, QStringLiteral("WEB")) << "the edit mode does not switch projects";
    m_main->edtOut.text = QStringLiteral("15:30");
    m_main->cboComments.text = QStringLiteral("moved");
    // Running the command again saves. The row takes APP, the new end and the new comment, keeps
    // its start, and becomes billing type 0; the window returns to Normal mode.
    m_main->Execute(QStringLiteral("Editlasttimecharge1"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].project, QStringLiteral("APP"));
    EXPECT_EQ(written[0].start, DataStoreTest::at(2, 8, 0));
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 15, 30));
    EXPECT_EQ(written[0].comments, QStringLiteral("moved"));
    EXPECT_EQ(written[0].billingType, 0);
    EXPECT_EQ(m_main->mode(), TfrmMain::Mode::Normal);
    EXPECT_EQ(m_main->command(QStringLiteral("Editlasttimecharge1")).caption, QStringLiteral("&Edit last time charge"));
}

// On each clock-change day, a 01:00 to 04:00 charge is edited to 02:05 to 02:15, wall-clock times
// inside the changing hour. The save must ask nothing and leave the charge closed.
TEST_P(PunchCommandsTest, EditedTimesInTheClockChangeHoursKeepTheChargeClosed) {
    choose(QStringLiteral("WEB"));
    for (const QDate& day : ClockChangeDays()) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_clock.set(WallDateTime(day, QTime(1, 0)));
        m_main->DateEdit1 = day;
        m_main->Execute(QStringLiteral("btnIn"));
        m_clock.set(WallDateTime(day, QTime(4, 0)));
        m_main->Execute(QStringLiteral("btnOut"));
        m_main->Execute(QStringLiteral("Editlasttimecharge1"));
        m_main->edtIn.text = QStringLiteral("02:05");
        m_main->edtOut.text = QStringLiteral("02:15");
        m_main->Execute(QStringLiteral("Editlasttimecharge1"));
        EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
        const QList<TimeRow> written = rows();
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(written[0].start, WallDateTime(day, QTime(2, 5)));
        EXPECT_EQ(written[0].end, WallDateTime(day, QTime(2, 15)));
        EXPECT_EQ(FindOpenRecord(*m_dm, QStringLiteral("WEB")), -1) << "the charge must not open again";
    }
}

// With fields cleared on punch-out, entering edit mode must put the last charge's project and task
// back into the selection.
TEST_P(PunchCommandsTest, EditRestoresTheClearedAccountAndABadTimeKeepsTheMode) {
    m_config->ClearFieldsOnPunchOut = true;
    choose(QStringLiteral("WEB"));
    m_main->cboTask.setItemIndex(IndexOfID(QStringLiteral("DESIGN"), m_main->cboTask, m_config->IDsInFirstColumn));
    punch(2, 9, 10);
    ASSERT_TRUE(m_main->SelectedProjectID().isEmpty());
    m_main->Execute(QStringLiteral("Editlasttimecharge1"));
    EXPECT_EQ(m_main->SelectedProjectID(), QStringLiteral("WEB"));
    EXPECT_EQ(m_main->SelectedTaskID(), QStringLiteral("DESIGN"));

    // An unparsable Out time is reported, the window stays in edit mode, and the stored end is
    // still 10:00.
    m_main->edtOut.text = QStringLiteral("soon");
    m_main->Execute(QStringLiteral("Editlasttimecharge1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("'soon' is not a valid time"));
    EXPECT_EQ(m_main->mode(), TfrmMain::Mode::TimeChargeEdit);
    EXPECT_EQ(rows().first().end, DataStoreTest::at(2, 10, 0));
}

// Each previous-account command swaps the current and the previous project, whichever name it is
// run by.
TEST_P(PunchCommandsTest, PreviousAccountTogglesBetweenTwoProjects) {
    at(2, 9, 0);
    choose(QStringLiteral("WEB"));
    choose(QStringLiteral("APP"));
    m_main->Execute(QStringLiteral("PreviousAccount1"));
    EXPECT_EQ(m_config->CurrentProject, QStringLiteral("WEB"));
    EXPECT_EQ(m_main->SelectedProjectID(), QStringLiteral("WEB"));
    m_main->Execute(QStringLiteral("PreviousAccountKey"));
    EXPECT_EQ(m_main->SelectedProjectID(), QStringLiteral("APP"));

    // While punched in, the toggle is refused, the selection stays APP, and only the open row
    // exists.
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->Execute(QStringLiteral("PreviousAccount1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You have not punched out of the current project."));
    EXPECT_EQ(m_main->SelectedProjectID(), QStringLiteral("APP"));
    EXPECT_EQ(rows().size(), 1);
}

// Instantiates this suite for each engine the macro lists.
CHV_INSTANTIATE_ENGINES(PunchCommandsTest);

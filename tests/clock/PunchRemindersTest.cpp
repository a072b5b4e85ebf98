#include "clock/PunchReminders.h"
#include "app/DateTimeText.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"

#include "ClockChangeDays.h"
#include "FakeClock.h"
#include "ScopedWorkstationLocale.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace {

WorkstationLocale twentyFourHours() {
    WorkstationLocale locale;
    locale.timeSeparator = QLatin1Char(':');
    locale.longTimeFormat = QStringLiteral("HH:mm:ss");
    locale.twentyFourHour = true;
    return locale;
}

const QString kPunchIn = QStringLiteral("You have not punched in: your working day started at %1.");
const QString kPunchOut = QStringLiteral("You are still punched in: your working day ended at %1.");

// The reminders on a settable clock; the test says whether the punch clock is punched in at each tick.
class PunchRemindersTest : public ::testing::Test {
protected:
    PunchRemindersTest() {
        m_config.DayStart = QStringLiteral("08:00");
        m_config.DayEnd = QStringLiteral("17:00");
    }
    // One tick at that wall-clock time.
    QStringList tickAt(const QDate& day, int hour, int minute, bool punchedIn) {
        m_clock.set(WallDateTime(day, QTime(hour, minute)));
        m_punchedIn = punchedIn;
        return m_reminders.Tick();
    }

    ScopedWorkstationLocale m_locale{twentyFourHours()};
    TempHome m_home;
    ScriptedPrompt m_prompt;
    FakeClock m_clock;
    TConfig m_config{m_prompt, m_clock};
    bool m_punchedIn = false;
    PunchReminders m_reminders{m_config, m_clock, [this] { return m_punchedIn; }};
    const QDate m_monday{2026, 3, 2};
};

} // namespace

TEST_F(PunchRemindersTest, EachReminderLooksOnceAWorkingDayWhenItIsDue) {
    const QString in = kPunchIn.arg(QStringLiteral("08:00:00"));
    const QString out = kPunchOut.arg(QStringLiteral("17:00:00"));
    struct Step {
        int dayOffset, hour, minute;
        bool punchedIn;
        QStringList expected;
    };
    const QList<Step> steps{
        {0, 8, 14, false, {}},   // not due yet
        {0, 8, 15, false, {in}}, // 15 minutes after the day start
        {0, 8, 40, false, {}},   // once a day
        {0, 17, 29, true, {}},   // not due yet
        {0, 17, 30, true, {out}}, {0, 18, 0, true, {}},
        {1, 8, 15, true, {}},                               // punched in when it looks: nothing that day ...
        {1, 9, 0, false, {}},                               // ... even after a later punch-out
        {1, 17, 30, false, {}},                             // punched out in time
        {1, 19, 0, true, {}},     {2, 16, 59, false, {in}}, // a late start of the program: due until the day ends
        {3, 17, 0, false, {}},                              // the day has ended: no punch-in reminder for it
        {3, 23, 0, true, {out}},                            // still punched in late in the evening
        {4, 7, 59, true, {}},                               // once
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QStringLiteral("day %1 %2:%3").arg(step.dayOffset).arg(step.hour).arg(step.minute).toStdString());
        EXPECT_EQ(tickAt(m_monday.addDays(step.dayOffset), step.hour, step.minute, step.punchedIn), step.expected);
    }
}

TEST_F(PunchRemindersTest, DaysThatEndAroundMidnightRemindOnTheNextDate) {
    struct Case {
        const char* name;
        const char* dayStart;
        const char* dayEnd;
        // Ticks as (day offset, hour, minute, punched in) and the reminders each gives.
        QList<std::tuple<int, int, int, bool>> ticks;
        QStringList expected;
    };
    const QList<Case> cases{
        {"day end before midnight",
         "08:00",
         "23:50",
         {{0, 23, 59, true}, {1, 0, 19, true}, {1, 0, 20, true}, {1, 0, 21, true}},
         {kPunchOut.arg(QStringLiteral("23:50:00"))}},
        {"night shift",
         "22:00",
         "06:00",
         {{0, 22, 14, false}, {0, 22, 15, false}, {1, 6, 29, true}, {1, 6, 30, true}, {1, 21, 0, true}},
         {kPunchIn.arg(QStringLiteral("22:00:00")), kPunchOut.arg(QStringLiteral("06:00:00"))}},
        {"day start just before midnight",
         "23:50",
         "",
         {{0, 23, 59, false}, {1, 0, 5, false}, {1, 0, 30, false}},
         {kPunchIn.arg(QStringLiteral("23:50:00"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_config.DayStart = QString::fromLatin1(c.dayStart);
        m_config.DayEnd = QString::fromLatin1(c.dayEnd);
        PunchReminders reminders(m_config, m_clock, [this] { return m_punchedIn; });
        QStringList shown;
        for (const auto& [offset, hour, minute, punchedIn] : c.ticks) {
            m_clock.set(WallDateTime(m_monday.addDays(offset), QTime(hour, minute)));
            m_punchedIn = punchedIn;
            shown << reminders.Tick();
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(PunchRemindersTest, ClockChangeDaysRemindOnceAtTheWallClockTime) {
    // The day starts at 01:50 (the punch-in reminder is due at 02:05, inside the hour that is skipped in spring
    // and repeated in autumn in the zones the suite also runs under) and ends at 01:15 the next night.
    m_config.DayStart = QStringLiteral("01:50");
    m_config.DayEnd = QStringLiteral("01:15");
    for (const QDate& day : ClockChangeDays()) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        PunchReminders reminders(m_config, m_clock, [this] { return m_punchedIn; });
        QStringList shown;
        // The wall clock of the day: 01:59, then 02:05 and 02:30 (repeated in autumn), then 03:00.
        for (const QTime& time : {QTime(1, 59), QTime(2, 5), QTime(2, 30), QTime(2, 5), QTime(3, 0)}) {
            m_clock.set(WallDateTime(day, time));
            shown << reminders.Tick();
        }
        EXPECT_EQ(shown, QStringList{kPunchIn.arg(QStringLiteral("01:50:00"))});
        // Spring: the clock jumps from 01:59 to 03:00; the reminder is due then.
        PunchReminders spring(m_config, m_clock, [this] { return m_punchedIn; });
        m_clock.set(WallDateTime(day, QTime(1, 59)));
        EXPECT_TRUE(spring.Tick().isEmpty());
        m_clock.set(WallDateTime(day, QTime(3, 0)));
        EXPECT_EQ(spring.Tick().size(), 1);
        // The day end lies before the start: it is the next night's, and its reminder is due at 01:45 then.
        m_punchedIn = true;
        m_clock.set(WallDateTime(day.addDays(1), QTime(1, 44)));
        EXPECT_TRUE(spring.Tick().isEmpty());
        m_clock.set(WallDateTime(day.addDays(1), QTime(1, 45)));
        EXPECT_EQ(spring.Tick(), QStringList{kPunchOut.arg(QStringLiteral("01:15:00"))});
        m_punchedIn = false;
    }
}

TEST_F(PunchRemindersTest, SwitchedOffOrWithoutWorkingDayNothingIsShown) {
    m_config.RemindPunchIn = false;
    m_config.RemindPunchOut = false;
    EXPECT_TRUE(tickAt(m_monday, 8, 15, false).isEmpty());
    EXPECT_TRUE(tickAt(m_monday, 17, 30, true).isEmpty());
    m_config.RemindPunchIn = m_config.RemindPunchOut = true;
    m_config.DayStart.clear();
    m_config.DayEnd = QStringLiteral("no time");
    EXPECT_TRUE(tickAt(m_monday.addDays(1), 8, 15, false).isEmpty());
    EXPECT_TRUE(tickAt(m_monday.addDays(1), 17, 30, true).isEmpty());
}

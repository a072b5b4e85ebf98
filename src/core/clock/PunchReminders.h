#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class Clock;
class TConfig;

// The tray reminders of the working day: not punched in 15 minutes after the day start (DayStart), still punched
// in 30 minutes after the day end (DayEnd), each on its own switch (RemindPunchIn, RemindPunchOut). Each
// reminder looks once per working day, at the first tick after it is due: a user punched in (or out) at that
// moment hears nothing that day. A day end at or before the day start ends on the next day. All times are
// wall-clock times, so clock-change days shift nothing.
class PunchReminders {
public:
    // punchedIn tells whether the punch clock is punched in now.
    PunchReminders(TConfig& config, Clock& clock, std::function<bool()> punchedIn);

    // How often the composition root calls Tick.
    static constexpr int TickMsecs = 30000;
    static constexpr int PunchInAfterMinutes = 15;
    static constexpr int PunchOutAfterMinutes = 30;

    // The reminders due now, as the tray shows them; usually none.
    QStringList Tick();

private:
    // The start and end of the working day that starts on day; an invalid value where the setting is empty or
    // no time.
    QDateTime dayStart(const QDate& day) const;
    QDateTime dayEnd(const QDate& day) const;

    TConfig& m_config;
    Clock& m_clock;
    std::function<bool()> m_punchedIn;
    // The working days (by their first date) whose reminder has had its look.
    QSet<QDate> m_punchInLooked;
    QSet<QDate> m_punchOutLooked;
};

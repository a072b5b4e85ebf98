#include "PunchReminders.h"

#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/TConfig.h"

namespace {

// The configured time of day; invalid when the setting is empty or no time.
QTime configuredTime(const QString& text) {
    QTime time;
    if (text.trimmed().isEmpty() || !TryParseLocaleTime(text, &time))
        return QTime();
    return time;
}

// Forgets the days older than yesterday: only today's and yesterday's working days can still be due.
void forgetOldDays(QSet<QDate>& days, const QDate& today) {
    for (auto it = days.begin(); it != days.end();) {
        if (*it < today.addDays(-1))
            it = days.erase(it);
        else
            ++it;
    }
}

} // namespace

PunchReminders::PunchReminders(TConfig& config, Clock& clock, std::function<bool()> punchedIn)
    : m_config(config)
    , m_clock(clock)
    , m_punchedIn(std::move(punchedIn)) {}

QDateTime PunchReminders::dayStart(const QDate& day) const {
    const QTime start = configuredTime(m_config.DayStart);
    return start.isValid() ? WallDateTime(day, start) : QDateTime();
}

QDateTime PunchReminders::dayEnd(const QDate& day) const {
    const QTime end = configuredTime(m_config.DayEnd);
    if (!end.isValid())
        return QDateTime();
    QDateTime result = WallDateTime(day, end);
    const QDateTime start = dayStart(day);
    if (start.isValid() && result <= start)
        result = result.addDays(1); // a night shift ends on the next day
    return result;
}

QStringList PunchReminders::Tick() {
    QStringList reminders;
    const QDateTime now = m_clock.now();
    const QDate today = now.date();
    forgetOldDays(m_punchInLooked, today);
    forgetOldDays(m_punchOutLooked, today);
    // A working day that began yesterday may still be due today (a day end near midnight, a night shift).
    for (const QDate& day : {today.addDays(-1), today}) {
        const QDateTime start = dayStart(day);
        const QDateTime end = dayEnd(day);
        if (m_config.RemindPunchIn && start.isValid() && !m_punchInLooked.contains(day)) {
            const QDateTime due = start.addSecs(PunchInAfterMinutes * 60);
            // Due until the day ends (without a day end: until the next day starts).
            const QDateTime until = end.isValid() ? end : start.addDays(1);
            if (now >= due && now < until) {
                m_punchInLooked.insert(day);
                if (!m_punchedIn())
                    reminders << Translate(QStringLiteral("You have not punched in: your working day started at")) +
                                     QLatin1Char(' ') + FormatLocaleTime(start.time()) + QLatin1Char('.');
            }
        }
        if (m_config.RemindPunchOut && end.isValid() && !m_punchOutLooked.contains(day)) {
            const QDateTime due = end.addSecs(PunchOutAfterMinutes * 60);
            // Due until the next working day starts (without a day start: for a day).
            const QDateTime until = start.isValid() ? start.addDays(1) : end.addDays(1);
            if (now >= due && now < until) {
                m_punchOutLooked.insert(day);
                if (m_punchedIn())
                    reminders << Translate(QStringLiteral("You are still punched in: your working day ended at")) +
                                     QLatin1Char(' ') + FormatLocaleTime(end.time()) + QLatin1Char('.');
            }
        }
    }
    return reminders;
}

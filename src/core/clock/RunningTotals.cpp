#include "RunningTotals.h"

#include "app/DateTimeText.h"

#include <algorithm>
#include <cmath>

namespace {

// The day fraction the totals queries return, in milliseconds.
qint64 dayFractionMsecs(double days) {
    return static_cast<qint64>(std::llround(days * 86400000.0));
}

} // namespace

void RunningTotals::read(const TDM& dm, const QDate& day, const QString& project, bool readDeposit) {
    const QDateTime dayStart = WallDayStart(day);
    m_dayMsecs = dayFractionMsecs(DayTotalHours(dm, false, dayStart));
    // Without a project the project total is nothing yet; the day total counts every project all the same.
    m_projectMsecs = project.isEmpty() ? 0 : dayFractionMsecs(DayTotalHours(dm, true, dayStart));
    m_known = true;
    if (readDeposit || m_depositProject != project) {
        m_depositProject.clear();
        m_deposit = project.isEmpty() ? std::nullopt : ReadProjectDeposit(dm, project);
        m_depositProject = project;
    }
}

RunningTotals::Figures RunningTotals::at(const QDateTime& now, const QDate& day, const QString& project,
                                         const QDateTime& runningStart, const QString& runningProject) const {
    qint64 runningOnDay = 0;
    qint64 running = 0;
    if (runningStart.isValid()) {
        // Only the part of the running charge on the day counts there, as its records will be split at midnight.
        const QDateTime from = std::max(runningStart, WallDayStart(day));
        const QDateTime to = std::min(now, WallDayStart(day.addDays(1)));
        runningOnDay = std::max<qint64>(0, from.msecsTo(to));
        running = std::max<qint64>(0, runningStart.msecsTo(now));
    }
    Figures figures;
    figures.day = durationText(m_dayMsecs + runningOnDay);
    // The running charge counts for the project it runs on, not for another one picked meanwhile.
    figures.project = durationText(m_projectMsecs + (runningProject == project ? runningOnDay : 0));
    figures.depositUsedUp = m_deposit && m_depositProject == project && m_deposit->usedUp(running / 3600000.0);
    return figures;
}

QString RunningTotals::durationText(qint64 msecs) {
    const qint64 seconds = std::max<qint64>(0, msecs) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg((seconds / 3600) % 24, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

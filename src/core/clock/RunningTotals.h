#pragma once

#include "data/TimeRecords.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class TDM;

// The day and project totals of the punch clock: the finished time of the picked day as last read, to which the
// running charge is added every second without database work, and the current project's deposit.
class RunningTotals {
public:
    // What the total fields show at a moment.
    struct Figures {
        QString day;
        QString project;
        // The project's deposit hours are used up, counting the running charge.
        bool depositUsedUp = false;
    };

    // Reads the finished time of the day (of every project, and of the project when there is one) and, when asked
    // or when the project changed, the project's deposit. Throws ChvError when the database refuses.
    void read(const TDM& dm, const QDate& day, const QString& project, bool readDeposit);
    // The totals are unknown until read again (no database).
    void forget() { m_known = false; }
    bool known() const { return m_known; }

    // The figures at now: the finished time with the part of the running charge (started at runningStart, on
    // runningProject; invalid start: none) that falls on the day; the project total counts it only for its project.
    Figures at(const QDateTime& now, const QDate& day, const QString& project, const QDateTime& runningStart,
               const QString& runningProject) const;

    // A duration as "hh:mm:ss", hours wrapping at 24; a negative one is 00:00:00.
    static QString durationText(qint64 msecs);

private:
    bool m_known = false;
    qint64 m_dayMsecs = 0;
    qint64 m_projectMsecs = 0;
    // The project the deposit belongs to; empty while it is read.
    QString m_depositProject;
    std::optional<ProjectDeposit> m_deposit;
};

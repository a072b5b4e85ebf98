#pragma once

#include "app/Clock.h"

// A clock the test sets and advances. It reads the wall-clock date and time of what it is set to, so a test may
// hand in a local date-time, even one inside a clock-change gap.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2026, 3, 2), QTime(9, 0)))
        : m_now(wall(start)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = wall(now); }
    void advanceSecs(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    static QDateTime wall(const QDateTime& value) { return QDateTime(value.date(), value.time(), Qt::UTC); }
    QDateTime m_now;
};

#pragma once

#include <QDate>
#include <QDateTime>

// Where "now" comes from, so that midnight, daylight-saving and timer cases are tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    // The workstation's local wall-clock date and time, without a zone (held as Qt::UTC), as every stored
    // date-time is.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The workstation's own clock.
class SystemClock : public Clock {
public:
    QDateTime now() const override {
        const QDateTime local = QDateTime::currentDateTime();
        return QDateTime(local.date(), local.time(), Qt::UTC);
    }
};

#pragma once

#include <QDate>
#include <QDateTime>

// Where "now" comes from, so that midnight, daylight-saving and timer cases are tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The workstation's own clock.
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

#pragma once

#include <QDateTime>
#include <QString>

// The time of day from a time server (the Time protocol: TCP port 37, the server's 32-bit count of seconds since
// 1900-01-01 00:00 UTC). Punch-in and punch-out ask it anew each time when security is on and a server is set.
class NetworkTime {
public:
    virtual ~NetworkTime() = default;
    // The server's time as local time. Throws ChvError when the server cannot be reached or does not answer
    // within the time-out.
    virtual QDateTime now(const QString& host) = 0;
};

// The Time protocol over QTcpSocket with a 2500 ms read time-out.
class Rfc868Time : public NetworkTime {
public:
    explicit Rfc868Time(quint16 port = 37, int timeoutMs = 2500)
        : m_port(port)
        , m_timeoutMs(timeoutMs) {}
    QDateTime now(const QString& host) override;

    // The local time of a Time-protocol answer (seconds since 1900-01-01 UTC; the count wraps in 2036, after which
    // small counts belong to the next era).
    static QDateTime fromTimeProtocol(quint32 seconds);

private:
    quint16 m_port;
    int m_timeoutMs;
};

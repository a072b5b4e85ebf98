/*
 * Gets the time from a Time-protocol server over TCP: it reads a four-byte big-endian second count
 * and converts it to local time. fromTimeProtocol is the conversion alone and needs no socket.
 */
#include "NetworkTime.h"

#include "app/ChvError.h"

#include <QTcpSocket>
#include <QtEndian>

namespace {

// Seconds from 1900-01-01 to 1970-01-01.
constexpr qint64 kEpochOffset = 2208988800LL;

} // namespace

QDateTime Rfc868Time::fromTimeProtocol(quint32 seconds) {
    qint64 unixSeconds = static_cast<qint64>(seconds) - kEpochOffset;
    // Counts below 2^31 are read as coming after the wrap, so a count of 0 maps 2^32 seconds past
    // 1900.
    if (seconds < 0x80000000u)
        unixSeconds += 0x100000000LL; // the count wrapped in February 2036
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).toLocalTime();
}

QDateTime Rfc868Time::now(const QString& host) {
    QTcpSocket socket;
    socket.connectToHost(host, m_port);
    if (!socket.waitForConnected(m_timeoutMs))
        throw ChvError(socket.errorString());
    QByteArray answer;
    // The four bytes may arrive in several pieces. A wait that fails while nothing is buffered
    // throws; any bytes beyond the fourth are ignored.
    while (answer.size() < 4) {
        if (!socket.waitForReadyRead(m_timeoutMs)) {
            if (socket.bytesAvailable() == 0)
                throw ChvError(socket.error() == QAbstractSocket::SocketTimeoutError ? QStringLiteral("Read timed out.")
                                                                                     : socket.errorString());
        }
        answer += socket.readAll();
    }
    return fromTimeProtocol(qFromBigEndian<quint32>(answer.constData()));
}

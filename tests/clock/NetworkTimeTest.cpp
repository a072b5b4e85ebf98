/*
 * Checks the RFC 868 time client against a throwaway TCP server on loopback. OneShotServer listens
 * on a port the system picks, serves one connection from its own thread with fixed bytes or with
 * silence, and is joined in its destructor. The tests read a known time, expect ChvError on
 * silence or a refused connection, and check how counts at the 32-bit wrap map to dates.
 */
#include "clock/NetworkTime.h"
#include "app/ChvError.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A one-shot time server on loopback that answers with the given bytes (or nothing) and closes.
class OneShotServer {
public:
    explicit OneShotServer(QByteArray answer)
        : m_answer(std::move(answer)) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address is zeroed, so the port is 0 and the system chooses a free one, which
        // getsockname reads back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The thread accepts exactly one connection and the destructor joins it, so a test must
        // connect once before the server goes out of scope.
        m_thread = std::thread([this] {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client >= 0) {
                if (!m_answer.isEmpty())
                    ::send(client, m_answer.constData(), static_cast<size_t>(m_answer.size()), 0);
                else
                    ::usleep(600 * 1000); // silent past the client's time-out
                ::close(client);
            }
        });
    }
    ~OneShotServer() {
        m_thread.join();
        ::close(m_socket);
    }
    quint16 port() const { return m_port; }

private:
    QByteArray m_answer;
    int m_socket = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace

TEST(NetworkTime, ReadsTheServersSecondsSince1900) {
    // 2026-03-02 09:30:00 UTC is 3981432600 seconds after 1900-01-01.
    const quint32 seconds = 3981432600u;
    QByteArray answer;
    // Most significant byte first, as the protocol sends its 32-bit count.
    for (int shift : {24, 16, 8, 0})
        answer.append(static_cast<char>((seconds >> shift) & 0xFF));
    OneShotServer server(answer);
    Rfc868Time time(server.port(), 2500);
    // Compared in UTC so the result does not depend on the machine's time zone.
    EXPECT_EQ(time.now(QStringLiteral("127.0.0.1")).toUTC(), QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
}

TEST(NetworkTime, SilentServerAndRefusedPortAreErrors) {
    OneShotServer silent{QByteArray()};
    // The 300 ms wait ends well before the silent server's 600 ms pause, so the read times out.
    Rfc868Time shortWait(silent.port(), 300);
    EXPECT_THROW(shortWait.now(QStringLiteral("127.0.0.1")), ChvError);

    // Nothing is expected to listen on loopback port 1, so the connection is refused.
    Rfc868Time closedPort(1, 300);
    EXPECT_THROW(closedPort.now(QStringLiteral("127.0.0.1")), ChvError);
}

TEST(NetworkTime, CountsAfterTheWrapIn2036BelongToTheNextEra) {
    // The largest count is the last second before the wrap and 0 the first after it; both land on
    // the same date only because 0 is read in the following era.
    EXPECT_EQ(Rfc868Time::fromTimeProtocol(0).toUTC().date(), QDate(2036, 2, 7));
    EXPECT_EQ(Rfc868Time::fromTimeProtocol(0xFFFFFFFFu).toUTC().date(), QDate(2036, 2, 7));
}

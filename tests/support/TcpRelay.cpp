/*
 * Forwards loopback TCP connections from a port the system picks to a server port, on a background
 * thread. For each client it accepts, the relay opens its own connection to the server and copies
 * bytes both ways. cutAnswerTo arms a marker, and the first client chunk containing it marks that
 * pair. The server's next reply is then dropped, the pair is closed and m_cuts counts it. The test
 * thread shares only the marker with the relay, under m_mutex.
 */
#include "TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

TcpRelay::TcpRelay(int serverPort)
    : m_serverPort(serverPort) {
    // Binding to port 0 lets the system choose a free port, which getsockname then reads back into
    // m_port.
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 16) != 0)
        throw std::runtime_error("the relay cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The thread starts last, so relay() only sees a listening socket and a known port.
    m_thread = std::thread([this] { relay(); });
}

TcpRelay::~TcpRelay() {
    // relay() checks the flag at least every 20 ms poll timeout, so the join waits about that long
    // at most.
    m_stopping = true;
    m_thread.join();
    for (Pair& pair : m_pairs)
        closePair(pair);
    ::close(m_listener);
}

void TcpRelay::cutAnswerTo(const QByteArray& marker) {
    const std::lock_guard lock(m_mutex);
    m_cutMarker = marker;
}

void TcpRelay::closePair(Pair& pair) {
    if (pair.client >= 0)
        ::close(pair.client);
    if (pair.server >= 0)
        ::close(pair.server);
    pair.client = pair.server = -1;
}

void TcpRelay::relay() {
    char buffer[65536];
    while (!m_stopping) {
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
        // While stalled, only the listener is polled, so data in flight waits in the socket
        // buffers and new clients are still accepted.
        const bool forwarding = !m_stalled;
        if (forwarding) {
            for (const Pair& pair : m_pairs) {
                fds.push_back({pair.client, POLLIN, 0});
                fds.push_back({pair.server, POLLIN, 0});
            }
        }
        // The short timeout lets the loop notice stopping and stalling without any traffic, and a
        // timeout or error just starts the next round.
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            Pair pair;
            pair.client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            pair.server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in server = loopback(m_serverPort);
            // When the server refuses, the accepted client is closed at once and nothing is added.
            if (::connect(pair.server, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0)
                m_pairs.push_back(pair);
            else
                closePair(pair);
        }
        if (!forwarding)
            continue;
        // Only the pairs that were polled: one accepted just now has no entry in fds yet, and its sockets block.
        const size_t polled = (fds.size() - 1) / 2;
        for (size_t i = 0; i < polled; ++i) {
            Pair& pair = m_pairs[i];
            const pollfd& fromClient = fds[1 + 2 * i];
            const pollfd& fromServer = fds[2 + 2 * i];
            if (fromClient.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(pair.client, buffer, sizeof buffer);
                // End of stream or a read error closes both ends of the pair. It is marked -1 and
                // erased only after the loop, so the index into fds stays valid.
                if (n <= 0) {
                    closePair(pair);
                    continue;
                }
                {
                    const std::lock_guard lock(m_mutex);
                    // The marker is checked under the mutex because cutAnswerTo runs on the test
                    // thread. Clearing it means one arming cuts one pair.
                    if (!m_cutMarker.isEmpty() && QByteArray::fromRawData(buffer, n).contains(m_cutMarker)) {
                        pair.cutPending = true;
                        m_cutMarker.clear();
                    }
                }
                ::send(pair.server, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
            }
            if (fromServer.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(pair.server, buffer, sizeof buffer);
                // On a marked pair, the server's next chunk is not forwarded, so the client sees
                // the connection close instead of the answer.
                if (n <= 0 || pair.cutPending) {
                    if (pair.cutPending)
                        ++m_cuts;
                    closePair(pair);
                    continue;
                }
                ::send(pair.client, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
            }
        }
        // Closed pairs are removed only here, after the loop, so the positions used to pair
        // m_pairs with fds held for the whole round.
        std::erase_if(m_pairs, [](const Pair& pair) { return pair.client < 0; });
    }
}

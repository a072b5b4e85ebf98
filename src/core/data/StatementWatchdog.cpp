/*
 * Runs one background thread for the whole object: arm() stores a socket and deadline and wakes
 * the thread, disarm() clears the socket, and watch() shuts the socket down if the deadline passes
 * while it is still armed; all state sits under one mutex.
 */
#include "StatementWatchdog.h"

#include "data/DbLog.h"

#include <sys/socket.h>

StatementWatchdog::StatementWatchdog()
    : m_thread([this] { watch(); }) {}

StatementWatchdog::~StatementWatchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void StatementWatchdog::arm(int socket, std::chrono::milliseconds limit) {
    if (socket < 0)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_socket = socket;
        m_deadline = std::chrono::steady_clock::now() + limit;
    }
    m_changed.notify_one();
}

void StatementWatchdog::disarm() {
    const std::lock_guard lock(m_mutex);
    m_socket = -1;
}

void StatementWatchdog::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_socket < 0) {
            m_changed.wait(lock);
            continue;
        }
        // disarm() does not notify, so the thread wakes at the old deadline, finds the socket at
        // -1 and does nothing; a re-arm notifies and the loop waits on the new deadline.
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_socket >= 0 &&
            std::chrono::steady_clock::now() >= m_deadline) {
            // Only shut down, never closed: the descriptor stays the driver's, and no other file can take its number.
            qCWarning(lcDb) << "the database server did not answer in time: its connection is cut";
            ::shutdown(m_socket, SHUT_RDWR);
            m_socket = -1;
        }
    }
}

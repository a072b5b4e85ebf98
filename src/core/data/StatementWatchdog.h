#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the wait for an answer that a stalled network never brings. The program's one thread waits inside the
// database driver; neither the driver nor TCP ends that wait while the path to the server holds packets without
// resetting the connection. Armed with the connection's socket before a statement and disarmed after it, the
// watchdog shuts the socket down when the answer is late: the driver returns at once with a lost connection,
// which the data module handles as one (reconnect, or "the server cannot be reached").
class StatementWatchdog {
public:
    StatementWatchdog();
    ~StatementWatchdog();
    StatementWatchdog(const StatementWatchdog&) = delete;
    StatementWatchdog& operator=(const StatementWatchdog&) = delete;

    // The socket is shut down unless disarm() comes within the limit. A negative socket arms nothing.
    void arm(int socket, std::chrono::milliseconds limit);
    void disarm();

private:
    void watch();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_socket = -1;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_stopping = false;
    std::thread m_thread;
};

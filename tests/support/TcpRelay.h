#pragma once

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay on 127.0.0.1 between the program and a database server, for the network faults a workstation meets:
// a stalled path (packets held, nothing reset) and a connection that dies after the server got a statement but
// before its answer reached the workstation.
class TcpRelay {
public:
    explicit TcpRelay(int serverPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return m_port; }
    // Stops forwarding in both directions; connections stay open and new ones are accepted but get no answer.
    void stall() { m_stalled = true; }
    void resume() { m_stalled = false; }
    // The next client message holding marker reaches the server; the server's answer is dropped and the client's
    // connection closed.
    void cutAnswerTo(const QByteArray& marker);
    // How many answers were cut so far.
    int cuts() const { return m_cuts; }

private:
    struct Pair {
        int client = -1;
        int server = -1;
        bool cutPending = false;
    };
    void relay();
    void closePair(Pair& pair);

    int m_listener = -1;
    int m_serverPort = 0;
    int m_port = 0;
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_cuts{0};
    std::mutex m_mutex;
    QByteArray m_cutMarker;
    std::vector<Pair> m_pairs;
    std::thread m_thread;
};

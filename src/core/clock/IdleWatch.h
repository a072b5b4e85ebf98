#pragma once

#include <QDateTime>

class Clock;
class IdleTimeSource;
class TConfig;
class TfrmMain;
struct Session;
class WindowFactory;

// Watches the desktop's idle time while the punch clock is punched in. When nobody touched keyboard or mouse for
// longer than IdleMinutes and somebody comes back, it asks "You were idle for N minutes": Keep leaves the record
// as it is, Discard ends it where the idle time began and opens a new one now on the same account, Stop punches
// out where the idle time began. The punches are the main window's own, so every punch rule applies.
class IdleWatch {
public:
    IdleWatch(TfrmMain& main, TConfig& config, Session& session, IdleTimeSource& source, WindowFactory& windows,
              Clock& clock);

    // How often the composition root calls Tick: the question comes within this time of the return.
    static constexpr int TickMsecs = 5000;

    // One look at the idle time: notes the start of an idle spell, or asks when input came back after one.
    // Does nothing while IdleMinutes is 0, while the desktop does not tell its idle time and while the question
    // is on screen.
    void Tick();

private:
    void forget();
    // Asks about the spell from idleStart to returned and does what the user chose.
    void ask(QDateTime idleStart, const QDateTime& returned);
    void discard(const QDateTime& idleStart);

    TfrmMain& m_main;
    TConfig& m_config;
    Session& m_session;
    IdleTimeSource& m_source;
    WindowFactory& m_windows;
    Clock& m_clock;
    // Where the idle spell under watch began (wall-clock time); invalid while there is none.
    QDateTime m_idleSince;
    qint64 m_lastIdleMsecs = 0;
    bool m_asking = false;
};

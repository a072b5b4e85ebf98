#pragma once

// Told when the program's one thread is about to wait for a database server and when the wait is over (the
// answer came, or the connection was cut). While the thread waits inside the driver nothing of the windows is
// painted, but what the windowing system keeps by itself, such as the mouse pointer's shape, stays on screen:
// a window sets a busy pointer when the wait begins, so that an answer that is late shows as busy work, not as a
// frozen window. Both calls come on the program's thread, in pairs, never nested.
class ServerWaitListener {
public:
    virtual ~ServerWaitListener() = default;
    virtual void waitBegins() = 0;
    virtual void waitEnds() = 0;
};

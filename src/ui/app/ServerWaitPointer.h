#pragma once

#include "data/ServerWaitListener.h"

// The busy mouse pointer over every window of the program while it waits for the database server. The pointer
// is the windowing system's to draw: set before the wait, it stays on screen while the program's thread waits and
// paints nothing, so that a late answer looks like work in progress rather than a window that hangs.
class ServerWaitPointer : public ServerWaitListener {
public:
    ServerWaitPointer() = default;
    ~ServerWaitPointer() override;
    ServerWaitPointer(const ServerWaitPointer&) = delete;
    ServerWaitPointer& operator=(const ServerWaitPointer&) = delete;

    void waitBegins() override;
    void waitEnds() override;

private:
    bool m_shown = false;
};

#pragma once

#include "app/IdleTimeSource.h"

// The desktop's idle time: from the freedesktop screen saver service on the session bus
// (org.freedesktop.ScreenSaver, GetSessionIdleTime), else from the X server's screen saver extension
// (XScreenSaverQueryInfo). Where neither answers there is no idle time, and idle detection stays off.
class DesktopIdleTimeSource : public IdleTimeSource {
public:
    std::optional<qint64> idleMsecs() override;

private:
    static std::optional<qint64> fromScreenSaverService();
    static std::optional<qint64> fromXScreenSaver();

    // The X extension answered: the session bus is not asked again.
    bool m_useX = false;
};

#include "DesktopIdleTimeSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>

// Xlib's macros (None, Bool, Status) collide with Qt's names: its headers come after every Qt header.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// A busy or hanging service must not hold up the punch clock's timer for long.
constexpr int kServiceTimeoutMsecs = 300;

} // namespace

std::optional<qint64> DesktopIdleTimeSource::idleMsecs() {
    if (!m_useX) {
        if (const std::optional<qint64> idle = fromScreenSaverService())
            return idle;
    }
    const std::optional<qint64> idle = fromXScreenSaver();
    if (idle)
        m_useX = true;
    return idle;
}

std::optional<qint64> DesktopIdleTimeSource::fromScreenSaverService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kServiceTimeoutMsecs);
    // Some desktops offer the service but answer "not supported" for this method.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 idle = reply.arguments().constFirst().toLongLong(&ok);
    return ok ? std::optional<qint64>(idle) : std::nullopt;
}

std::optional<qint64> DesktopIdleTimeSource::fromXScreenSaver() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<qint64> idle;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        idle = static_cast<qint64>(info->idle);
    XFree(info);
    return idle;
}

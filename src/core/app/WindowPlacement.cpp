/*
 * Restores, saves and corrects a window's placement, held as a plain WindowGeometry so the rules
 * run without widgets. RestorePlacement and SavePlacement share one settings section per window
 * name with the keys Height, Left, Top, Width and Maximized, and both report a null window through
 * the prompt. KeepOnScreen uses the monitor rectangles only to decide whether a window is lost,
 * and the primary screen size to pull it back.
 */
#include "WindowPlacement.h"

#include "IniFile.h"
#include "Messages.h"
#include "UserPrompt.h"

namespace {

const QString kHeight = QStringLiteral("Height");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kMaximized = QStringLiteral("Maximized");

void reportMissingWindow(UserPrompt& prompt) {
    prompt.showMessage(Translate(QStringLiteral("Form unassigned.")), QStringLiteral("Error"), MessageIcon::Stop,
                       ButtonSet::Ok);
}

// Both edges are included: for a monitor at left 0 with width 1920, x = 1920 still counts as on
// it.
bool onMonitor(int x, int y, const QRect& monitor) {
    return x >= monitor.left() && x <= monitor.left() + monitor.width() && y >= monitor.top() &&
           y <= monitor.top() + monitor.height();
}

} // namespace

bool RestorePlacement(UserPrompt& prompt, WindowGeometry* window, const QString& windowName, const IniFile& settings,
                      const QSize& screen) {
    if (!window) {
        reportMissingWindow(prompt);
        return false;
    }
    const int height = settings.readInt(windowName, kHeight, window->height);
    // A Left or Top missing from the settings reads as -1, and the clamping below only makes such
    // a value more negative (left -1, width 1100, screen 1024 gives -76), so a window without
    // stored Left or Top keeps its bounds.
    int left = settings.readInt(windowName, kLeft, -1);
    int top = settings.readInt(windowName, kTop, -1);
    const int width = settings.readInt(windowName, kWidth, window->width);
    const bool maximized = settings.readBool(windowName, kMaximized, window->maximized);
    if (top + height > screen.height())
        top = screen.height() - height;
    if (left + width > screen.width())
        left = screen.width() - width;
    if (maximized) {
        window->maximized = true;
    } else if (height >= 0 && left >= 0 && top >= 0 && width >= 0) {
        *window = WindowGeometry{left, top, width, height, false};
    }
    return true;
}

bool SavePlacement(UserPrompt& prompt, const WindowGeometry* window, const QString& windowName, IniFile& settings) {
    if (!window) {
        reportMissingWindow(prompt);
        return false;
    }
    settings.writeInt(windowName, kHeight, window->height);
    settings.writeInt(windowName, kLeft, window->left);
    settings.writeInt(windowName, kTop, window->top);
    settings.writeInt(windowName, kWidth, window->width);
    settings.writeBool(windowName, kMaximized, window->maximized);
    return true;
}

// A top-left corner on any monitor returns false at once, and only then is the primary screen
// used. Example: a screen 1920 wide and a window at left 2500 with width 800 on no monitor give
// left 1120 and a result of true.
bool KeepOnScreen(WindowGeometry& window, const ScreenLayout& screens) {
    for (const QRect& monitor : screens.monitors) {
        if (onMonitor(window.left, window.top, monitor))
            return false;
    }
    const WindowGeometry before = window;
    if (window.top + window.height > screens.screen.height())
        window.top = screens.screen.height() - window.height;
    if (window.left + window.width > screens.screen.width())
        window.left = screens.screen.width() - window.width;
    return !(window == before);
}

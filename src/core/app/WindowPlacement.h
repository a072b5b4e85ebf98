#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class IniFile;
class UserPrompt;

// Where a window stands: its position, its size and whether it is maximised.
struct WindowGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    bool operator==(const WindowGeometry&) const = default;
};

// The screens as the placement rules see them: the size of the (primary) screen and the rectangle of every
// monitor in desktop coordinates.
struct ScreenLayout {
    QSize screen;
    QList<QRect> monitors;
};

// Reads the window's placement from the section named after the window: Height (default: current height),
// Left and Top (default -1), Width (default: current width) and Maximized (default: current state). A window that
// would reach below or beyond the screen is moved up or left to end at the screen's edge. When Maximized, the
// window becomes maximised and keeps its bounds; otherwise, when all four numbers are >= 0, it takes them (and is
// no longer maximised); otherwise it stays as it was. A missing window (nullptr) shows "Form unassigned."
// captioned "Error" and returns false.
bool RestorePlacement(UserPrompt& prompt, WindowGeometry* window, const QString& windowName, const IniFile& settings,
                      const QSize& screen);

// Writes Height, Left, Top, Width and Maximized into the section named after the window. A missing window
// shows "Form unassigned." captioned "Error" and returns false.
bool SavePlacement(UserPrompt& prompt, const WindowGeometry* window, const QString& windowName, IniFile& settings);

// Brings a window whose top-left corner lies on no monitor (edges included) back within the screen: up to end at
// the screen's bottom when it reaches below it, left to end at the screen's right edge when it reaches beyond it.
// Returns whether the window moved.
bool KeepOnScreen(WindowGeometry& window, const ScreenLayout& screens);

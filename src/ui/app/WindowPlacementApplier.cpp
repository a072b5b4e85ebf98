/*
 * Carries WindowPlacement's rules to real widgets. geometryOf reads a widget into a
 * WindowGeometry, apply writes one back, and currentScreens describes the monitors. restore and
 * save load the settings file, run RestorePlacement or SavePlacement against the window's object
 * name, and then apply the result or write the file.
 */
#include "WindowPlacementApplier.h"

#include "app/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacementApplier {

WindowGeometry geometryOf(const QWidget& window) {
    const bool maximized = window.isMaximized();
    // A maximised window records its normal bounds, so restoring it later brings back the size it
    // had before maximising.
    if (maximized) {
        const QRect normal = window.normalGeometry();
        return WindowGeometry{normal.x(), normal.y(), normal.width(), normal.height(), true};
    }
    return WindowGeometry{window.x(), window.y(), window.width(), window.height(), false};
}

void apply(QWidget& window, const WindowGeometry& geometry) {
    if (geometry.maximized) {
        // A maximised placement sets only the state; the stored normal bounds are not applied
        // here.
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    // The maximised flag is cleared first so the move and resize below act on a normal window.
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    window.move(geometry.left, geometry.top);
    window.resize(geometry.width, geometry.height);
}

ScreenLayout currentScreens() {
    ScreenLayout layout;
    // With no primary screen, layout.screen stays a default-constructed QSize.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        layout.screen = primary->geometry().size();
    for (const QScreen* screen : QGuiApplication::screens())
        layout.monitors << screen->geometry();
    return layout;
}

bool restore(UserPrompt& prompt, QWidget* window, const QString& settingsFile) {
    // A null window is still passed to RestorePlacement, with an empty settings object, so the
    // model decides the result and any message.
    if (!window) {
        const IniFile unused;
        return RestorePlacement(prompt, nullptr, QString(), unused, QSize());
    }
    IniFile settings(settingsFile);
    settings.load();
    WindowGeometry geometry = geometryOf(*window);
    const WindowGeometry before = geometry;
    if (!RestorePlacement(prompt, &geometry, window->objectName(), settings, currentScreens().screen))
        return false;
    // apply runs only when RestorePlacement changed the geometry, which leaves a window untouched
    // when nothing is stored.
    if (!(geometry == before))
        apply(*window, geometry);
    return true;
}

bool save(UserPrompt& prompt, QWidget* window, const QString& settingsFile) {
    if (!window) {
        IniFile unused;
        return SavePlacement(prompt, nullptr, QString(), unused);
    }
    IniFile settings(settingsFile);
    settings.load();
    const WindowGeometry geometry = geometryOf(*window);
    if (!SavePlacement(prompt, &geometry, window->objectName(), settings))
        return false;
    // The file is written only after SavePlacement succeeds.
    settings.save();
    return true;
}

bool keepOnScreen(QWidget& window) {
    WindowGeometry geometry = geometryOf(window);
    if (!KeepOnScreen(geometry, currentScreens()))
        return false;
    // Only the position is applied; the size is left as it was.
    window.move(geometry.left, geometry.top);
    return true;
}

} // namespace WindowPlacementApplier

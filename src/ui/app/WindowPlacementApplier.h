#pragma once

#include "app/WindowPlacement.h"

#include <QString>

class QWidget;
class UserPrompt;

// Carries the placement rules of app/WindowPlacement.h to real windows: reads and sets a widget's geometry and
// describes the screens from QGuiApplication. The settings section is the window's object name ("frmMain").
namespace WindowPlacementApplier {

// The widget's placement: its frame position, its size and whether it is maximised (a maximised window reports
// its normal bounds).
WindowGeometry geometryOf(const QWidget& window);
// Gives the widget that placement.
void apply(QWidget& window, const WindowGeometry& geometry);
// The primary screen's size and every screen's rectangle.
ScreenLayout currentScreens();

// RestorePlacement / SavePlacement on the settings file (loaded, and for saving written back with the other keys
// kept). A missing window shows "Form unassigned."; a settings file that cannot be read or written throws
// ChvError.
bool restore(UserPrompt& prompt, QWidget* window, const QString& settingsFile);
bool save(UserPrompt& prompt, QWidget* window, const QString& settingsFile);
// KeepOnScreen for the widget; returns whether it moved.
bool keepOnScreen(QWidget& window);

} // namespace WindowPlacementApplier

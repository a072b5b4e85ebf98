#pragma once

#include <QStringList>

class QWidget;

// Checks of the rules every window keeps for the keyboard: each letter that "&" marks opens one thing only, and
// Tab walks the fields in the order a reader sees them. Each returns the faults found, one readable line each, so
// that a test can show them all at once; an empty list means the window keeps the rule.
namespace WindowConventions {

// Letters marked twice among what Alt+letter reaches in the window as shown: the menu bar's menus, labels with a
// buddy, buttons, check boxes, group boxes and tab titles, together with the Alt+letter shortcuts of its actions;
// then, menu by menu, letters marked twice among a menu's entries.
QStringList mnemonicClashes(const QWidget* window);

// Key sequences that more than one enabled action of the window answers to where both can fire: such a key is
// ambiguous and fires neither.
QStringList shortcutClashes(const QWidget* window);

// Steps of the Tab walk through the window's shown and enabled fields that go back up and to the left, or to the
// left within one line; the walk starts at the field nearest the top left corner and goes once round.
QStringList tabOrderFaults(const QWidget* window);

// The Tab walk as above, by object name (class name where a field has none), for messages and for tests that
// name the order they expect.
QStringList tabOrder(const QWidget* window);

// All of the checks above, for a test that asserts the window keeps them.
QStringList keyboardFaults(const QWidget* window);

} // namespace WindowConventions

/*
 * Implements the keyboard checks by walking a window's child widgets, actions and focus chain. The
 * mnemonic check gathers the captions of shown widgets and the Alt shortcuts, hands them to
 * Mnemonics::clashes, and turns each clashing letter into a line naming every holder. The shortcut
 * check groups reachable, enabled actions by their portable key text. The Tab checks share walk,
 * which follows nextInFocusChain once round, folds proxies into the stop Tab really lands on, and
 * rotates the list to start at the top-left stop. CHV_SHOW_MNEMONICS and CHV_SHOW_TAB_ORDER print
 * the gathered data.
 */
#include "WindowConventions.h"

#include "app/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>
#include <QTabBar>
#include <QWidget>

namespace {

// Unnamed widgets fall back to their class name, so an unnamed QLineEdit still shows up as
// "QLineEdit".
QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// isVisibleTo is judged against the window, so widgets hidden directly or through a hidden parent
// are left out even before the window is on screen.
bool shownIn(const QWidget* widget, const QWidget* window) {
    return widget->window() == window && widget->isVisibleTo(window);
}

QStringList clashLines(const QStringList& captions, const QString& where) {
    QStringList faults;
    // The inner loop rescans all captions so each line lists every holder; e.g. if "&File" and
    // "&Format" both mark f, the line reads "Alt+F marked by &File, &Format".
    for (const QChar letter : Mnemonics::clashes(captions)) {
        QStringList holders;
        for (const QString& caption : captions)
            if (Mnemonics::of(caption) == letter)
                holders << caption;
        faults << QStringLiteral("%1: Alt+%2 marked by %3")
                      .arg(where, letter.toUpper(), holders.join(QLatin1String(", ")));
    }
    return faults;
}

// What the Tab key stops at: a field with a focus proxy is reached through that proxy, and the editor inside a
// combo box or spin box counts as the box.
const QWidget* tabStop(const QWidget* widget) {
    while (widget->focusProxy())
        widget = widget->focusProxy();
    const QWidget* parent = widget->parentWidget();
    // When the end widget is the focus proxy of its own non-window parent, as the editor in a
    // combo box is, the parent is the stop.
    if (parent && !parent->isWindow() && parent->focusProxy() == widget)
        return parent;
    return widget;
}

QList<const QWidget*> walk(const QWidget* window) {
    QList<const QWidget*> stops;
    const QWidget* start = window;
    // The focus chain is circular, so the loop ends on coming back to the window; the null test
    // guards a chain that breaks off.
    for (const QWidget* widget = window->nextInFocusChain(); widget && widget != start;
         widget = widget->nextInFocusChain()) {
        // A widget with a proxy is skipped because Tab lands on the proxy, which is met on its own
        // in the chain.
        if (!shownIn(widget, window) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) ||
            widget->focusProxy())
            continue;
        const QWidget* stop = tabStop(widget);
        // A box and its editor map to one stop, so only the first place that stop is met is kept.
        if (!stops.contains(stop))
            stops << stop;
    }
    if (stops.isEmpty())
        return stops;
    // Start at the stop nearest the top left corner, as the window's first field is.
    qsizetype first = 0;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QPoint at = stops[i]->mapTo(window, QPoint());
        const QPoint best = stops[first]->mapTo(window, QPoint());
        // Topmost wins, then leftmost among equal tops; e.g. stops at (10,40), (200,5) and (20,5)
        // pick (20,5).
        if (at.y() < best.y() || (at.y() == best.y() && at.x() < best.x()))
            first = i;
    }
    // Rotating rather than sorting keeps the chain's own order, so faults are judged on the real
    // Tab sequence.
    return stops.mid(first) + stops.mid(0, first);
}

// Whether the action's shortcut can fire in the window: it is shown in a visible widget of the window, or in a menu
// that is reached from one.
bool reachable(const QAction* action, const QWidget* window, int depth = 0) {
    // Caps the climb through nested menus, so a menu that leads back to itself cannot recurse
    // forever.
    if (depth > 8)
        return false;
    for (const QObject* holder : action->associatedObjects()) {
        if (const auto* menu = qobject_cast<const QMenu*>(holder)) {
            // An item in a menu can fire if that menu's own action is reachable; a submenu item
            // climbs two levels to the menu bar.
            if (reachable(menu->menuAction(), window, depth + 1))
                return true;
        } else if (const auto* widget = qobject_cast<const QWidget*>(holder)) {
            if (widget == window || shownIn(widget, window))
                return true;
        }
    }
    return false;
}

QRect placeIn(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint()), widget->size());
}

} // namespace

QStringList WindowConventions::mnemonicClashes(const QWidget* window) {
    QStringList captions;
    QStringList shortcuts;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!shownIn(widget, window))
            continue;
        // A label counts only with a buddy, since only then does its letter move focus.
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            captions << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            captions << button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            captions << group->title();
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                captions << tabs->tabText(i);
        else if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
            for (const QAction* action : bar->actions())
                if (action->isVisible())
                    captions << action->text();
    }
    for (const QAction* action : window->findChildren<QAction*>())
        if (action->isVisible())
            shortcuts << action->shortcut().toString(QKeySequence::PortableText);
    const QSet<QChar> altLetters = Mnemonics::altLetters(shortcuts);
    for (const QChar letter : altLetters)
        captions << QStringLiteral("Alt+%1 shortcut &%1").arg(letter);
    if (qEnvironmentVariableIsSet("CHV_SHOW_MNEMONICS"))
        qInfo("%s: %s", qPrintable(nameOf(window)), qPrintable(captions.join(QLatin1String(" | "))));
    QStringList faults = clashLines(captions, nameOf(window));
    // Menu entries are checked one menu at a time, so a letter only has to be unique within its
    // menu.
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        QStringList entries;
        for (const QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                entries << action->text();
        faults << clashLines(entries, nameOf(menu));
    }
    return faults;
}

QStringList WindowConventions::shortcutClashes(const QWidget* window) {
    QMultiMap<QString, QString> holders;
    QSet<const QAction*> seen;
    for (const QAction* action : window->findChildren<QAction*>()) {
        // The seen set makes each action count once, and only if it has a key, is enabled and
        // visible, and can fire in this window.
        if (seen.contains(action) || action->shortcut().isEmpty() || !action->isEnabled() || !action->isVisible() ||
            !reachable(action, window))
            continue;
        seen.insert(action);
        holders.insert(action->shortcut().toString(QKeySequence::PortableText),
                       action->objectName().isEmpty() ? action->text() : action->objectName());
    }
    QStringList faults;
    for (const QString& key : holders.uniqueKeys()) {
        const QStringList names = holders.values(key);
        if (names.size() > 1)
            faults << QStringLiteral("%1: %2 belongs to %3").arg(nameOf(window), key, names.join(QLatin1String(", ")));
    }
    return faults;
}

QStringList WindowConventions::tabOrderFaults(const QWidget* window) {
    // The call only triggers tabOrder's logging; its result is dropped.
    if (qEnvironmentVariableIsSet("CHV_SHOW_TAB_ORDER"))
        tabOrder(window);
    QStringList faults;
    const QList<const QWidget*> stops = walk(window);
    // Two pixels of slack keep nearly aligned fields from being reported as going backwards.
    constexpr int slack = 2;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect from = placeIn(stops[i - 1], window);
        const QRect to = placeIn(stops[i], window);
        // A step up is a fault only if it also starts left of the previous right edge, so a move
        // up and right, to a new column, passes.
        const bool upAndLeft = to.bottom() <= from.top() + slack && to.left() < from.right() - slack;
        const int overlap = std::min(from.bottom(), to.bottom()) - std::max(from.top(), to.top());
        // Two stops share a line when their vertical overlap exceeds half the smaller height;
        // heights 20 and 30 overlapping by 15 pass, since 15 > 10.
        const bool sameLine = overlap > std::min(from.height(), to.height()) / 2;
        const bool leftOnLine = sameLine && to.right() <= from.left() + slack;
        if (upAndLeft || leftOnLine)
            faults << QStringLiteral("%1: Tab goes from %2 back to %3")
                          .arg(nameOf(window), nameOf(stops[i - 1]), nameOf(stops[i]));
    }
    return faults;
}

QStringList WindowConventions::tabOrder(const QWidget* window) {
    QStringList names;
    for (const QWidget* stop : walk(window)) {
        names << nameOf(stop);
        if (qEnvironmentVariableIsSet("CHV_SHOW_TAB_ORDER")) {
            const QRect place = placeIn(stop, window);
            qInfo("%s at %d,%d %dx%d", qPrintable(nameOf(stop)), place.x(), place.y(), place.width(), place.height());
        }
    }
    return names;
}

QStringList WindowConventions::keyboardFaults(const QWidget* window) {
    // With all three lists joined, an empty result means every check passed.
    return mnemonicClashes(window) + shortcutClashes(window) + tabOrderFaults(window);
}

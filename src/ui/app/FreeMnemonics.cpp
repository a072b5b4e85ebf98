/*
 * Chooses mnemonic letters for labels so that no other marked letter in the same window clashes
 * with them. takenLetters gathers the letters already used by the captions of the window's widgets
 * and by the Alt shortcuts of its actions. label then marks each given label with a letter from
 * outside that set, and markUnmarkedLabels feeds it every buddy label that has no mark yet.
 */
#include "FreeMnemonics.h"

#include "app/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>

namespace {

QSet<QChar> takenLetters(const QWidget* window, const QList<std::pair<QLabel*, QString>>& labels) {
    QStringList captions;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const bool chosen =
                std::any_of(labels.begin(), labels.end(), [label](const auto& entry) { return entry.first == label; });
            if (!chosen)
                captions << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            captions << button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            captions << group->title();
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                captions << tabs->tabText(i);
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
            for (const QAction* action : bar->actions())
                captions << action->text();
        }
    }
    QSet<QChar> taken;
    for (const QString& caption : std::as_const(captions))
        taken.insert(Mnemonics::of(caption));
    QStringList shortcuts;
    // Shortcuts are read as portable text so that altLetters can pick out the Alt+letter
    // combinations.
    for (const QAction* action : window->findChildren<QAction*>())
        shortcuts << action->shortcut().toString(QKeySequence::PortableText);
    taken.unite(Mnemonics::altLetters(shortcuts));
    taken.remove(QChar());
    return taken;
}

} // namespace

void FreeMnemonics::label(QWidget* window, const QList<std::pair<QLabel*, QString>>& labels) {
    QSet<QChar> taken = takenLetters(window, labels);
    for (const auto& [label, text] : labels)
        label->setText(Mnemonics::markFree(text, taken));
}

void FreeMnemonics::markUnmarkedLabels(QWidget* window) {
    QList<std::pair<QLabel*, QString>> unmarked;
    for (QLabel* fieldLabel : window->findChildren<QLabel*>())
        if (fieldLabel->buddy() && Mnemonics::of(fieldLabel->text()).isNull())
            unmarked.append({fieldLabel, fieldLabel->text()});
    label(window, unmarked);
}

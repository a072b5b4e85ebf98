/*
 * Collects the keyboard letters already used by the window's buttons, group boxes and buddy labels
 * into one set, then gives each buddy label without a letter one chosen by Mnemonics::markFree
 * from that set.
 */
#include "LabelLetters.h"

#include "app/Mnemonics.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

void MarkLabelLetters(QWidget* window) {
    QSet<QChar> taken;
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    const auto take = [&taken](const QString& caption) {
        if (const QChar letter = Mnemonics::of(caption); !letter.isNull())
            taken.insert(letter);
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        take(button->text());
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        take(group->title());
    // All marked labels are collected before any label is marked, so an earlier unmarked label
    // cannot take a later label's letter.
    for (const QLabel* label : labels)
        if (label->buddy())
            take(label->text());
    for (QLabel* label : labels)
        if (label->buddy() && Mnemonics::of(label->text()).isNull())
            label->setText(Mnemonics::markFree(label->text(), taken));
}

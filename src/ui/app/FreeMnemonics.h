#pragma once

#include <QList>
#include <QString>
#include <utility>

class QLabel;
class QWidget;

// Labels whose text the user chooses (the account terms) get a keyboard letter that nothing else in their window
// marks: not the menus, buttons, check boxes, group boxes, tabs or other labels, nor an Alt+letter shortcut.
namespace FreeMnemonics {

// Sets each label's text, its first free letter marked; a text without a free letter stays unmarked.
void label(QWidget* window, const QList<std::pair<QLabel*, QString>>& labels);

// Every label of the window that names a field (has a buddy) and marks no letter takes a free one, in the order the
// labels were made; the letters already marked stay.
void markUnmarkedLabels(QWidget* window);

} // namespace FreeMnemonics

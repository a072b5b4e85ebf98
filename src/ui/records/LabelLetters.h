#pragma once

class QWidget;

// Gives every label of the window that names a field (a label with a buddy) a keyboard letter of its own: the
// letters of buttons, check boxes and labels already marked stay, the other labels take a free letter of their
// text in the order they were made. A label whose letters are all taken stays unmarked.
void MarkLabelLetters(QWidget* window);

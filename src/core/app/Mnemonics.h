#pragma once

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The keyboard letters that "&" marks in captions ("&File" is Alt+F): reading them, finding clashes, and marking
// a free letter in a caption whose text the user chooses (the account terms), so that every label of a window
// keeps a key of its own whatever it is called.
namespace Mnemonics {

// The letter the caption marks, in lower case; a null QChar when it marks none ("&&" is a literal ampersand).
QChar of(const QString& caption);

// The letters marked by more than one caption, in lower case, each once, in the order they first clash.
QList<QChar> clashes(const QStringList& captions);

// The text with "&" before its first letter or digit that is not in taken (compared in lower case), which is
// then added to taken; the text unmarked when every one of its letters is taken. Literal ampersands are doubled.
QString markFree(const QString& text, QSet<QChar>& taken);

// The letters of the "Alt+<letter>" shortcuts among the key sequences (portable text form), in lower case.
QSet<QChar> altLetters(const QStringList& shortcuts);

} // namespace Mnemonics

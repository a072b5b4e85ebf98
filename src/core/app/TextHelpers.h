#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// Every line is re-broken into pieces of at most 75 characters, breaking after the last white-space or control
// character within the 75, or after 75 characters when there is none.
QStringList WrapLines(const QStringList& lines);

// Field n (from 0) of a separated line. Separators inside double quotes do not count; two double quotes in a row
// are one literal quote. A field written in double quotes loses them; surrounding blanks are trimmed. A field
// number beyond the last field gives an empty text.
QString GetField(const QString& text, QChar separator, int n);

// Every field of a separated line as GetField reads it; nothing when a double quote is left open (the fields
// after it would be shifted).
std::optional<QStringList> SplitFields(const QString& text, QChar separator);

// The line with field n replaced by the value (the line unchanged when there is no field n). The line is split
// as GetField reads it and re-joined with the separator; fields holding the separator or a double quote are
// written in double quotes with inner quotes doubled.
QString SetField(const QString& text, const QString& value, QChar separator, int n);

// a + separator + b when both are non-empty, otherwise a + b.
QString JoinNonEmpty(const QString& a, const QString& separator, const QString& b);

// b when a is empty, a when b is empty, a + separator + b otherwise.
QString JoinWithChar(const QString& a, const QString& b, QChar separator);

// Every CR LF pair, then every remaining LF, becomes one blank.
QString LineBreaksToBlanks(const QString& text);

// The 1-based position of the pattern at or after the 1-based start; 0 when absent, when the pattern is empty
// or when the start lies outside the text.
int PosFrom(const QString& pattern, const QString& text, int start = 1);

// The text with the first occurrence of the pattern at or after the 1-based start, compared without regard to
// case, replaced; the text itself when there is none.
QString ReplaceFirstNoCase(const QString& text, const QString& pattern, const QString& replacement, int start = 1);

// The first or the last n characters (all of them when the text is shorter, none for n <= 0).
QString LeftChars(const QString& text, int n);
QString RightChars(const QString& text, int n);

// The text without the characters up to and including the blank at either end (control characters count as
// blanks), as fields and typed values are trimmed throughout the program.
QString TrimBlanks(const QString& text);

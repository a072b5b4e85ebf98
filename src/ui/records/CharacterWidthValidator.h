#pragma once

#include <QValidator>

class QLineEdit;

// Stops the input of a line edit at a column's width, counted in characters as the database counts them (an
// emoji is one character, though two UTF-16 units). Typing or pasting past the width keeps what fits of the
// inserted text and never splits a character; the text after the cursor stays. Unlike QLineEdit's own maximum
// length, which counts UTF-16 units and may keep half an emoji.
class CharacterWidthValidator : public QValidator {
public:
    CharacterWidthValidator(int width, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // Limits edit to width characters; a width of 0 or less leaves it unlimited.
    static void limit(QLineEdit* edit, int width);
    // Shows text in edit whole, even when it is longer than the width (stored so by an older program or by hand):
    // the field does not cut it unseen; the first edit stops it at the width, or the save refuses it.
    static void show(QLineEdit* edit, const QString& text);

private:
    int m_width;
};

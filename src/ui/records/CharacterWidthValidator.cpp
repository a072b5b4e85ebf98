#include "CharacterWidthValidator.h"

#include "data/ColumnWidths.h"

#include <QLineEdit>

CharacterWidthValidator::CharacterWidthValidator(int width, QObject* parent)
    : QValidator(parent)
    , m_width(width) {}

QValidator::State CharacterWidthValidator::validate(QString& input, int& pos) const {
    if (ColumnWidths::fits(input, m_width))
        return Acceptable;
    // What was typed or pasted ends at the cursor; the text after it was there before and stays.
    const qsizetype cursor = qBound(qsizetype(0), qsizetype(pos), input.size());
    const QString after = input.mid(cursor);
    const qsizetype room = m_width - ColumnWidths::characterCount(after);
    // A text that was too long before the edit (stored so by an older program) is left for the save to refuse.
    if (room < 0)
        return Acceptable;
    const QString before = room == 0 ? QString() : ColumnWidths::cut(input.left(cursor), static_cast<int>(room));
    input = before + after;
    pos = static_cast<int>(before.size());
    return Acceptable;
}

void CharacterWidthValidator::limit(QLineEdit* edit, int width) {
    if (width > 0)
        edit->setValidator(new CharacterWidthValidator(width, edit));
}

void CharacterWidthValidator::show(QLineEdit* edit, const QString& text) {
    if (edit->text() == text)
        return;
    const QValidator* limiter = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(limiter);
}

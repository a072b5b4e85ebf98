/*
 * Finds the character after a single "&" in a caption while skipping "&&" pairs, and builds on
 * that letter, in lower case, to find clashes and to mark free letters. altLetters gathers the
 * letters that Alt shortcuts already use, so callers can seed taken with them before calling
 * markFree.
 */
#include "Mnemonics.h"

namespace Mnemonics {

QChar of(const QString& caption) {
    // The loop stops one character short of the end, so a trailing "&" marks nothing. For "Save &&
    // &Close", the pair at 5 and 6 is skipped and the "&" at 8 gives 'c'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i; // a literal ampersand
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

QList<QChar> clashes(const QStringList& captions) {
    QSet<QChar> seen;
    QList<QChar> twice;
    for (const QString& caption : captions) {
        const QChar letter = of(caption);
        if (letter.isNull())
            continue;
        // A letter seen a third time is not added again, and twice keeps the order of the first
        // clashes.
        if (seen.contains(letter) && !twice.contains(letter))
            twice << letter;
        seen.insert(letter);
    }
    return twice;
}

QString markFree(const QString& text, QSet<QChar>& taken) {
    QString escaped = text;
    // Escaping comes first, so the inserted "&" is the only single one. For "R&D" with 'r' taken,
    // the result is "R&&&D", which of() reads as a literal ampersand followed by a mark on 'd'.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        if (!c.isLetterOrNumber() || taken.contains(c.toLower()))
            continue;
        taken.insert(c.toLower());
        return escaped.left(i) + QLatin1Char('&') + escaped.mid(i);
    }
    return escaped;
}

QSet<QChar> altLetters(const QStringList& shortcuts) {
    QSet<QChar> letters;
    for (const QString& shortcut : shortcuts) {
        // Only the exact five-character form "Alt+X" counts, so "Alt+F4" and "Ctrl+Alt+X" are
        // skipped.
        if (shortcut.size() == 5 && shortcut.startsWith(QLatin1String("Alt+")))
            letters.insert(shortcut[4].toLower());
    }
    return letters;
}

} // namespace Mnemonics

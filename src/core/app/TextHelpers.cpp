/*
 * Reads and writes quote-aware separated fields and provides small string helpers that count
 * positions from 1. fieldStart walks past n separators that lie outside double quotes, and
 * collectField gathers the raw text of one field. finishField strips one pair of enclosing quotes
 * and trims blanks. GetField, splitFields and SetField combine these, and SetField writes fields
 * back through quoteField. Each of them consumes a doubled quote as a pair before toggling the
 * quote state, so a doubled quote never opens or closes a quoted part.
 */
#include "TextHelpers.h"

namespace {

constexpr qsizetype kWrapWidth = 75;
const QChar kQuote = QLatin1Char('"');

bool isBreakCharacter(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

bool isDoubledQuote(const QString& text, qsizetype i) {
    return text.at(i) == kQuote && i + 1 < text.size() && text.at(i + 1) == kQuote;
}

// The position where field n starts, or -1 when the text has fewer fields.
qsizetype fieldStart(const QString& text, QChar separator, int n) {
    if (n < 0)
        return -1;
    qsizetype i = 0;
    bool inside = false;
    int field = 0;
    // Example: in a,"b,c",d with n = 2, the comma inside quotes is passed over and the loop stops
    // at index 8, the 'd'.
    while (field < n && i < text.size()) {
        if (isDoubledQuote(text, i)) {
            i += 2;
            continue;
        }
        const QChar c = text.at(i);
        if (c == kQuote)
            inside = !inside;
        else if (c == separator && !inside)
            ++field;
        ++i;
    }
    // Fewer than n separators give -1. Exactly n separators with nothing after them (text "a," and
    // n = 1) give the end position and so an empty field.
    return field == n ? i : -1;
}

// The raw characters of the field starting at i, up to the next separator outside quotes; i is left on that
// separator (or at the end). open tells whether a quote was left open at the end.
QString collectField(const QString& text, QChar separator, qsizetype& i, bool* open = nullptr) {
    QString collected;
    bool inside = false;
    while (i < text.size()) {
        // The pair becomes one quote in the collected text, so an empty quoted field "" collects
        // as a single quote, which finishField turns into an empty text.
        if (isDoubledQuote(text, i)) {
            collected += kQuote;
            i += 2;
            continue;
        }
        const QChar c = text.at(i);
        if (c == separator && !inside)
            break;
        if (c == kQuote)
            inside = !inside;
        collected += c;
        ++i;
    }
    if (open)
        *open = inside;
    return collected;
}

QString finishField(const QString& collected) {
    QString field = collected;
    if (field.startsWith(kQuote) && field.endsWith(kQuote))
        field = field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
    return TrimBlanks(field);
}

// Every field; open tells whether a quote was left open at the end of the text.
QStringList splitFields(const QString& text, QChar separator, bool* open = nullptr) {
    QStringList fields;
    qsizetype i = 0;
    for (;;) {
        // open is overwritten for each field; only the last field can end open, because an open
        // quote runs to the end of the text.
        fields << finishField(collectField(text, separator, i, open));
        // Empty text yields one empty field, and a trailing separator adds an empty last field:
        // "a," gives "a" and "".
        if (i >= text.size())
            break;
        ++i; // the separator
    }
    return fields;
}

QString quoteField(const QString& field, QChar separator) {
    // A field is quoted only when it holds the separator or a quote: say "hi" is written as "say
    // ""hi""" in quotes.
    if (!field.contains(separator) && !field.contains(kQuote))
        return field;
    QString doubled = field;
    doubled.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + doubled + kQuote;
}

} // namespace

QStringList WrapLines(const QStringList& lines) {
    QStringList wrapped;
    for (const QString& line : lines) {
        QString rest = line;
        while (rest.size() > kWrapWidth) {
            qsizetype cut = kWrapWidth;
            // Example: in an 80-character line whose last blank within the first 75 is at index
            // 60, the first piece takes 61 characters, blank included, and the remaining 19 form
            // the next line.
            for (qsizetype i = kWrapWidth - 1; i >= 0; --i) {
                if (isBreakCharacter(rest.at(i))) {
                    cut = i + 1;
                    break;
                }
            }
            wrapped << rest.left(cut);
            rest = rest.mid(cut);
        }
        wrapped << rest;
    }
    return wrapped;
}

QString GetField(const QString& text, QChar separator, int n) {
    qsizetype i = fieldStart(text, separator, n);
    if (i < 0)
        return QString();
    return finishField(collectField(text, separator, i));
}

std::optional<QStringList> SplitFields(const QString& text, QChar separator) {
    bool open = false;
    const QStringList fields = splitFields(text, separator, &open);
    if (open)
        return std::nullopt;
    return fields;
}

QString SetField(const QString& text, const QString& value, QChar separator, int n) {
    // Every other field is written back as finishField returned it, trimmed and without needless
    // quotes, so the rest of the line can change its spelling too.
    QStringList fields = splitFields(text, separator);
    if (n < 0 || n >= fields.size())
        return text;
    fields[n] = value;
    QStringList written;
    for (const QString& field : fields)
        written << quoteField(field, separator);
    return written.join(separator);
}

QString JoinNonEmpty(const QString& a, const QString& separator, const QString& b) {
    if (!a.isEmpty() && !b.isEmpty())
        return a + separator + b;
    return a + b;
}

QString JoinWithChar(const QString& a, const QString& b, QChar separator) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + separator + b;
}

QString LineBreaksToBlanks(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

int PosFrom(const QString& pattern, const QString& text, int start) {
    if (pattern.isEmpty() || start < 1 || start > text.size())
        return 0;
    // indexOf returns -1 when the pattern is absent, which the +1 turns into 0; PosFrom("b",
    // "abc", 2) gives 2.
    return static_cast<int>(text.indexOf(pattern, start - 1, Qt::CaseSensitive)) + 1;
}

QString ReplaceFirstNoCase(const QString& text, const QString& pattern, const QString& replacement, int start) {
    if (pattern.isEmpty() || start < 1 || start > text.size())
        return text;
    const qsizetype at = text.indexOf(pattern, start - 1, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, pattern.size(), replacement);
    return result;
}

QString LeftChars(const QString& text, int n) {
    // QString::left and right return the whole text for a negative n, so this guard is what makes
    // n <= 0 give an empty text.
    return n <= 0 ? QString() : text.left(n);
}

QString RightChars(const QString& text, int n) {
    return n <= 0 ? QString() : text.right(n);
}

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    // Every code point up to 0x20 counts as blank, including space, tab, CR, LF and the other C0
    // controls. A text of blanks only leaves first past last and gives an empty result.
    while (first <= last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last >= first && text.at(last).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first + 1);
}

/*
 * Splits SQL text into tokens under a SqlLexicon. A Scanner walks the text with one cursor; each
 * call of next reads exactly one token from the cursor and appends it, so the tokens cover the
 * text without gap or overlap. The lexicon's flags decide which characters open a comment, a
 * quoted text or name, or a dollar-quoted text; text that ends before the closing marker yields a
 * token flagged unterminated. isWord compares a word token with a keyword without regard to case.
 */
#include "SqlLexer.h"

namespace {

bool isNameCharacter(QChar c) {
    // The dollar sign counts as part of a name, so a$b and $1 read as single words.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Reads one piece at a time from the text.
class Scanner {
public:
    Scanner(const QString& sql, const SqlLexicon& lexicon)
        : m_sql(sql)
        , m_lexicon(lexicon) {}

    QList<SqlToken> run() {
        while (m_at < m_sql.size())
            next();
        return m_tokens;
    }

private:
    // Past the end this gives a null QChar, so lookahead needs no bounds check.
    QChar at(qsizetype index) const { return index < m_sql.size() ? m_sql.at(index) : QChar(); }

    void push(SqlToken::Kind kind, qsizetype start, bool unterminated = false) {
        // The token ends at the current cursor, so each reader pushes only after advancing past
        // its text.
        m_tokens.append(SqlToken{kind, start, m_at - start, unterminated});
    }

    bool lineCommentStarts() const {
        const QChar c = at(m_at);
        if (c == QLatin1Char('#'))
            return m_lexicon.hashComments;
        if (c != QLatin1Char('-') || at(m_at + 1) != QLatin1Char('-'))
            return false;
        if (!m_lexicon.dashCommentNeedsBlank)
            return true;
        const QChar after = at(m_at + 2);
        // With dashCommentNeedsBlank, "--x" reads as two symbols and a word, while "-- x" or a
        // final "--" opens a comment.
        return after.isNull() || after.isSpace() || after.unicode() < 0x20;
    }

    void lineComment() {
        // The ending line feed is not taken into the comment; the next call reads it as Space.
        const qsizetype start = m_at;
        // A carriage return before a line feed belongs to the comment in every reading; the line feed ends it.
        while (m_at < m_sql.size() && m_sql.at(m_at) != QLatin1Char('\n') &&
               !(m_lexicon.returnEndsLine && m_sql.at(m_at) == QLatin1Char('\r') && at(m_at + 1) != QLatin1Char('\n')))
            ++m_at;
        push(SqlToken::Kind::Comment, start);
    }

    void blockComment() {
        const qsizetype start = m_at;
        m_at += 2;
        int depth = 1;
        while (m_at < m_sql.size() && depth > 0) {
            if (m_sql.at(m_at) == QLatin1Char('*') && at(m_at + 1) == QLatin1Char('/')) {
                --depth;
                m_at += 2;
            } else if (m_lexicon.nestedComments && m_sql.at(m_at) == QLatin1Char('/') &&
                       at(m_at + 1) == QLatin1Char('*')) {
                ++depth;
                m_at += 2;
            } else {
                ++m_at;
            }
        }
        // Text ending before depth is back at 0 leaves the token unterminated.
        push(SqlToken::Kind::Comment, start, depth > 0);
    }

    // From the opening quote at m_at (after a prefix of prefix characters) to the closing one; a doubled closing
    // quote stands for one.
    void quoted(qsizetype prefix, QChar close, bool backslashEscapes) {
        const qsizetype start = m_at;
        m_at += prefix + 1;
        while (m_at < m_sql.size()) {
            const QChar c = m_sql.at(m_at);
            if (backslashEscapes && c == QLatin1Char('\\')) {
                // A backslash skips the next character, a quote included; a final backslash is
                // clamped to the text's end.
                m_at = std::min(m_at + 2, m_sql.size());
                continue;
            }
            ++m_at;
            if (c != close)
                continue;
            // For 'it''s' the quote after "it" is followed by another, so both are skipped and the
            // text runs on to the last quote.
            if (at(m_at) != close) {
                push(SqlToken::Kind::Quoted, start);
                return;
            }
            ++m_at;
        }
        push(SqlToken::Kind::Quoted, start, true);
    }

    // $tag$ ... $tag$ at m_at; false when the dollar sign opens none.
    bool dollarQuoted() {
        qsizetype end = m_at + 1;
        // The tag runs over name characters up to the next dollar sign.
        while (end < m_sql.size() && isNameCharacter(m_sql.at(end)) && m_sql.at(end) != QLatin1Char('$'))
            ++end;
        // A tag starting with a digit, as in $1$, is refused, so such text falls through to a
        // word; $$ has an empty tag and is accepted.
        if (at(end) != QLatin1Char('$') || (end > m_at + 1 && m_sql.at(m_at + 1).isDigit()))
            return false;
        const QString tag = m_sql.mid(m_at, end + 1 - m_at);
        const qsizetype start = m_at;
        // The closing tag is the next exact, case-sensitive occurrence of the whole tag; with none
        // the token runs to the end, unterminated.
        const qsizetype close = m_sql.indexOf(tag, end + 1);
        m_at = close < 0 ? m_sql.size() : close + tag.size();
        push(SqlToken::Kind::Quoted, start, close < 0);
        return true;
    }

    void next() {
        const qsizetype start = m_at;
        const QChar c = m_sql.at(m_at);
        if (c.isSpace()) {
            while (m_at < m_sql.size() && m_sql.at(m_at).isSpace())
                ++m_at;
            push(SqlToken::Kind::Space, start);
        } else if (lineCommentStarts()) {
            lineComment();
        } else if (c == QLatin1Char('/') && at(m_at + 1) == QLatin1Char('*')) {
            const bool executable = m_lexicon.executableComments &&
                                    (at(m_at + 2) == QLatin1Char('!') ||
                                     (at(m_at + 2) == QLatin1Char('M') && at(m_at + 3) == QLatin1Char('!')));
            if (executable) {
                // What follows the marker is code to this engine.
                m_at += 2;
                push(SqlToken::Kind::Symbol, start);
            } else {
                blockComment();
            }
        } else if (c == QLatin1Char('\'')) {
            quoted(0, c, false);
        } else if (m_lexicon.escapeStrings && (c == QLatin1Char('E') || c == QLatin1Char('e')) &&
                   at(m_at + 1) == QLatin1Char('\'')) {
            quoted(1, QLatin1Char('\''), true);
        } else if (c == QLatin1Char('"')) {
            quoted(0, c, false);
        } else if (c == QLatin1Char('`') && m_lexicon.backtickNames) {
            quoted(0, c, false);
        } else if (c == QLatin1Char('[') && m_lexicon.bracketNames) {
            quoted(0, QLatin1Char(']'), false);
        } else if (c == QLatin1Char('$') && m_lexicon.dollarQuotes && dollarQuoted()) {
            return;
        } else if (isNameCharacter(c)) {
            while (m_at < m_sql.size() && isNameCharacter(m_sql.at(m_at)))
                ++m_at;
            push(SqlToken::Kind::Word, start);
        } else {
            // A surrogate pair stays in one Symbol, so a character outside the basic plane is
            // never split.
            m_at += c.isHighSurrogate() && at(m_at + 1).isLowSurrogate() ? 2 : 1;
            push(SqlToken::Kind::Symbol, start);
        }
    }

    const QString& m_sql;
    const SqlLexicon& m_lexicon;
    qsizetype m_at = 0;
    QList<SqlToken> m_tokens;
};

} // namespace

QList<SqlToken> SqlLexer::tokens(const QString& sql, const SqlLexicon& lexicon) {
    return Scanner(sql, lexicon).run();
}

bool SqlLexer::isWord(const QString& sql, const SqlToken& token, QLatin1StringView keyword) {
    // The token's text is compared in place through a view, without copying.
    return token.kind == SqlToken::Kind::Word &&
           QStringView(sql).mid(token.start, token.length).compare(keyword, Qt::CaseInsensitive) == 0;
}

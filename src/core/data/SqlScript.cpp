/*
 * Splits an SQL script into trimmed statements without their terminators. Splitter reads the text
 * once, character by character. It copies quoted texts and dollar-quoted bodies whole, so that a
 * terminator inside them does not split, and it drops comments. It keeps the current terminator,
 * ";" at first, which a DELIMITER line or a SET TERM statement changes. A GO line or the
 * terminator ends a statement, and finish keeps it unless it is empty or a SET TERM.
 */
#include "SqlScript.h"

#include <QRegularExpression>

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The dollar-quote tag that starts at i ("$$" or "$name$"), or empty.
QString dollarTag(const QString& text, qsizetype i) {
    // A '$' right after a letter, digit or underscore is part of a name, not a tag. The tag name
    // may hold only letters and underscores, so "$1" is no tag: j stops at '1', which is not '$'.
    if (text.at(i) != QLatin1Char('$') || (i > 0 && isWordChar(text.at(i - 1))))
        return {};
    qsizetype j = i + 1;
    while (j < text.size() && (text.at(j).isLetter() || text.at(j) == QLatin1Char('_')))
        ++j;
    if (j < text.size() && text.at(j) == QLatin1Char('$'))
        return text.mid(i, j - i + 1);
    return {};
}

// True for a statement that sqlite3 reads up to "END;": a trigger with a BEGIN ... END body.
bool isTriggerWithBody(const QString& statement) {
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return trigger.match(statement).hasMatch();
}

bool endsWithEnd(const QString& statement) {
    static const QRegularExpression end(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
    return end.match(statement).hasMatch();
}

class Splitter {
public:
    explicit Splitter(const QString& text)
        : m_text(text) {}

    QStringList run() {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            if (atLineStart(i) && handleLineCommand(i))
                continue;
            const QChar c = m_text.at(i);
            // skipTo stops on the line feed, not past it, so the line feed is still copied and
            // keeps the words on either side apart.
            if (c == QLatin1Char('-') && i + 1 < n && m_text.at(i + 1) == QLatin1Char('-')) {
                i = skipTo(i, QStringLiteral("\n"));
                continue;
            }
            if (c == QLatin1Char('/') && i + 1 < n && m_text.at(i + 1) == QLatin1Char('*')) {
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), i + 2);
                i = end < 0 ? n : end + 2;
                m_current += QLatin1Char(' ');
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
                i = copyQuoted(i, c);
                continue;
            }
            if (c == QLatin1Char('$')) {
                const QString tag = dollarTag(m_text, i);
                if (!tag.isEmpty()) {
                    // Copies up to the closing copy of the same tag, or the rest of the text when
                    // there is none.
                    const qsizetype end = m_text.indexOf(tag, i + tag.size());
                    const qsizetype stop = end < 0 ? n : end + tag.size();
                    m_current += m_text.mid(i, stop - i);
                    i = stop;
                    continue;
                }
            }
            // Compares as many characters as the terminator has, so longer terminators work. When
            // endsHere says no, the terminator is copied like any other character.
            if (m_text.mid(i, m_delimiter.size()) == m_delimiter && endsHere()) {
                finish();
                i += m_delimiter.size();
                continue;
            }
            m_current += c;
            ++i;
        }
        finish();
        return m_statements;
    }

private:
    bool atLineStart(qsizetype i) const {
        qsizetype j = i - 1;
        while (j >= 0 && (m_text.at(j) == QLatin1Char(' ') || m_text.at(j) == QLatin1Char('\t')))
            --j;
        return j < 0 || m_text.at(j) == QLatin1Char('\n');
    }

    // "GO" ends a batch; "DELIMITER x" changes the terminator (only between statements).
    bool handleLineCommand(qsizetype& i) {
        const qsizetype lineEnd = m_text.indexOf(QLatin1Char('\n'), i);
        const qsizetype stop = lineEnd < 0 ? m_text.size() : lineEnd;
        const QString line = m_text.mid(i, stop - i).trimmed();
        if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            finish();
            i = stop;
            return true;
        }
        static const QRegularExpression delimiter(QStringLiteral("^DELIMITER\\s+(\\S+)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (const auto match = delimiter.match(line); match.hasMatch() && m_current.trimmed().isEmpty()) {
            m_delimiter = match.captured(1);
            i = stop;
            return true;
        }
        return false;
    }

    bool endsHere() const {
        // Only under ";" does a trigger wait for END. Example: in "CREATE TRIGGER t AFTER INSERT
        // ON a BEGIN UPDATE b SET c = 1; END;" the first ';' follows "1" and is kept. The second
        // follows "END" and ends the statement.
        if (m_delimiter != QLatin1String(";") || !isTriggerWithBody(m_current))
            return true;
        return endsWithEnd(m_current);
    }

    qsizetype skipTo(qsizetype i, const QString& what) const {
        const qsizetype end = m_text.indexOf(what, i);
        return end < 0 ? m_text.size() : end;
    }

    // A backslash is an ordinary character here, and an unclosed quote takes the rest of the text.
    qsizetype copyQuoted(qsizetype i, QChar quote) {
        const qsizetype n = m_text.size();
        m_current += quote;
        ++i;
        while (i < n) {
            const QChar c = m_text.at(i);
            m_current += c;
            ++i;
            if (c == quote) {
                if (i < n && m_text.at(i) == quote) { // a doubled quote stays inside
                    m_current += quote;
                    ++i;
                    continue;
                }
                break;
            }
        }
        return i;
    }

    void finish() {
        const QString statement = m_current.trimmed();
        m_current.clear();
        if (statement.isEmpty())
            return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        // SET TERM changes the terminator and is not kept as a statement. Example: "SET TERM ^ ;"
        // ends at ';' as "SET TERM ^", making '^' the terminator. A later "SET TERM ; ^" ends at
        // '^' and brings back ';'.
        if (const auto match = setTerm.match(statement); match.hasMatch()) {
            m_delimiter = match.captured(1);
            return;
        }
        m_statements << statement;
    }

    // Refers to the caller's text, so a Splitter must not outlive it; in split both last for one
    // expression.
    const QString& m_text;
    QString m_delimiter = QStringLiteral(";");
    QString m_current;
    QStringList m_statements;
};

} // namespace

QStringList SqlScript::split(const QString& script) {
    return Splitter(script).run();
}

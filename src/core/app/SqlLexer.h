#pragma once

#include <QList>
#include <QString>

// How a database engine reads the parts of SQL text that are not code: quoted texts and names, and comments.
// Engines differ here, and a difference decides where a statement really ends or where a condition lands.
struct SqlLexicon {
    bool backtickNames = true;          // `name`
    bool bracketNames = true;           // [name]
    bool nestedComments = false;        // /* a /* b */ c */ is one comment
    bool dollarQuotes = false;          // $tag$ text $tag$
    bool escapeStrings = false;         // E'it\'s': a backslash escapes the next character
    bool hashComments = false;          // # to the end of the line
    bool dashCommentNeedsBlank = false; // "--" starts a comment only before a blank, a control character or the end
    bool executableComments = false;    // /*! ... */ and /*M! ... */ hold code
    bool returnEndsLine = false;        // a carriage return alone ends a line comment

    // The plain reading (SQLite's), by which the program places the conditions it adds to a statement.
    static SqlLexicon plain() { return {}; }
};

// One piece of SQL text.
struct SqlToken {
    enum class Kind {
        Word,    // a name, a keyword, a number or a parameter (":name")
        Symbol,  // one character of punctuation or an operator
        Quoted,  // a quoted text or a quoted name, quotes included
        Comment, // a comment, its markers included
        Space,   // blanks and line breaks
    };
    Kind kind = Kind::Space;
    qsizetype start = 0;
    qsizetype length = 0;
    bool unterminated = false; // a quoted text or comment that runs to the end of the text

    qsizetype end() const { return start + length; }
    bool isCode() const { return kind == Kind::Word || kind == Kind::Symbol; }
};

// Splits SQL text into its pieces as an engine reads them; every character belongs to exactly one piece.
class SqlLexer {
public:
    static QList<SqlToken> tokens(const QString& sql, const SqlLexicon& lexicon = SqlLexicon::plain());
    // True when the word token reads as keyword (compared without regard to case).
    static bool isWord(const QString& sql, const SqlToken& token, QLatin1StringView keyword);
};

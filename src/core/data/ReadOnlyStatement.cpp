#include "ReadOnlyStatement.h"

#include "app/ChvError.h"
#include "app/Messages.h"

namespace {

[[noreturn]] void refuse(const QString& why, const QString& sql) {
    throw ChvError(Translate(QStringLiteral("A report may only run one statement that reads (SELECT):")) +
                       QLatin1Char(' ') + Translate(why),
                   sql);
}

bool isSymbol(const QString& sql, const SqlToken& token, char symbol) {
    return token.kind == SqlToken::Kind::Symbol && sql.at(token.start) == QLatin1Char(symbol);
}

// Where comments and quoted texts lie: what two readings must agree on.
QList<QPair<qsizetype, qsizetype>> hiddenSpans(const QList<SqlToken>& tokens) {
    QList<QPair<qsizetype, qsizetype>> spans;
    for (const SqlToken& token : tokens) {
        if (token.kind == SqlToken::Kind::Quoted || token.kind == SqlToken::Kind::Comment)
            spans.append({token.start, token.length});
    }
    return spans;
}

// The WITH list from the code token after WITH: each entry a name, an optional column list, AS, optionally
// [NOT] MATERIALIZED and its query in parentheses. Returns the index of the code token after the list, or -1.
qsizetype skipWithList(const QString& sql, const QList<SqlToken>& code, qsizetype k) {
    const auto word = [&](qsizetype index, const char* text) {
        return index < code.size() && SqlLexer::isWord(sql, code[index], QLatin1String(text));
    };
    const auto skipParentheses = [&](qsizetype index) -> qsizetype {
        if (index >= code.size() || !isSymbol(sql, code[index], '('))
            return -1;
        int depth = 0;
        for (; index < code.size(); ++index) {
            if (isSymbol(sql, code[index], '('))
                ++depth;
            else if (isSymbol(sql, code[index], ')') && --depth == 0)
                return index + 1;
        }
        return -1;
    };
    if (word(k, "RECURSIVE"))
        ++k;
    while (true) {
        if (k >= code.size() || code[k].kind != SqlToken::Kind::Word)
            return -1;
        ++k;
        if (k < code.size() && isSymbol(sql, code[k], '('))
            k = skipParentheses(k);
        if (k < 0 || !word(k, "AS"))
            return -1;
        ++k;
        if (word(k, "NOT"))
            ++k;
        if (word(k, "MATERIALIZED"))
            ++k;
        k = skipParentheses(k);
        if (k < 0 || k >= code.size())
            return -1;
        if (!isSymbol(sql, code[k], ','))
            return k;
        ++k;
    }
}

} // namespace

SqlLexicon ReadOnlyStatement::lexiconOf(const QString& driverName) {
    SqlLexicon lexicon = SqlLexicon::plain();
    // SQLite alone ends a line comment at a line feed only; for the others a carriage return is taken to end it
    // too, which at worst refuses a statement that would have run.
    lexicon.returnEndsLine = driverName != QLatin1String("QSQLITE");
    if (driverName == QLatin1String("QPSQL")) {
        lexicon.backtickNames = false;
        lexicon.bracketNames = false;
        lexicon.nestedComments = true;
        lexicon.dollarQuotes = true;
        lexicon.escapeStrings = true;
    } else if (driverName == QLatin1String("QMYSQL") || driverName == QLatin1String("QMARIADB")) {
        // The sessions run with NO_BACKSLASH_ESCAPES: a backslash in a quoted text is an ordinary character.
        lexicon.bracketNames = false;
        lexicon.hashComments = true;
        lexicon.dashCommentNeedsBlank = true;
        lexicon.executableComments = true;
    } else if (driverName == QLatin1String("QIBASE")) {
        lexicon.backtickNames = false;
        lexicon.bracketNames = false;
    }
    return lexicon;
}

void ReadOnlyStatement::check(const QString& sql, const QString& driverName) {
    const QList<SqlToken> tokens = SqlLexer::tokens(sql, lexiconOf(driverName));
    for (const SqlToken& token : tokens) {
        if (token.unterminated)
            refuse(QStringLiteral("the text ends inside a comment or a quoted text."), sql);
    }
    // The filters are placed by the plain reading; where this engine reads otherwise, a filter could land in
    // what the engine takes for a comment or a text.
    if (hiddenSpans(tokens) != hiddenSpans(SqlLexer::tokens(sql)))
        refuse(QStringLiteral("it writes comments or quoted texts in a form that this database reads in its own way."),
               sql);
    QList<SqlToken> code;
    for (const SqlToken& token : tokens) {
        if (token.isCode())
            code.append(token);
    }
    // One statement: after a semicolon only more semicolons, blanks and comments.
    qsizetype statementEnd = code.size();
    for (qsizetype k = 0; k < code.size(); ++k) {
        if (isSymbol(sql, code[k], ';')) {
            statementEnd = k;
            for (qsizetype rest = k; rest < code.size(); ++rest) {
                if (!isSymbol(sql, code[rest], ';'))
                    refuse(QStringLiteral("it holds more than one statement."), sql);
            }
            break;
        }
    }
    code.resize(statementEnd);
    // A SELECT, possibly in parentheses, or a WITH list followed by one.
    qsizetype k = 0;
    while (k < code.size() && isSymbol(sql, code[k], '('))
        ++k;
    if (k < code.size() && SqlLexer::isWord(sql, code[k], QLatin1String("WITH"))) {
        k = skipWithList(sql, code, k + 1);
        while (k >= 0 && k < code.size() && isSymbol(sql, code[k], '('))
            ++k;
    }
    if (k < 0 || k >= code.size() || !SqlLexer::isWord(sql, code[k], QLatin1String("SELECT")))
        refuse(QStringLiteral("it is not a SELECT statement."), sql);
    // SELECT ... INTO makes a table or writes a file.
    for (const SqlToken& token : std::as_const(code)) {
        if (SqlLexer::isWord(sql, token, QLatin1String("INTO")))
            refuse(QStringLiteral("it writes its rows somewhere (INTO)."), sql);
    }
}

#include "SqlText.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/SqlLexer.h"

namespace {

// A word that ends the condition of a select, with the word that must follow it where there is one.
struct ClauseEnd {
    const char* word;
    const char* next;
};

constexpr ClauseEnd kClauseEnds[] = {
    {"GROUP", "BY"},     {"HAVING", nullptr}, {"WINDOW", nullptr}, {"ORDER", "BY"},    {"LIMIT", nullptr},
    {"OFFSET", nullptr}, {"FETCH", nullptr},  {"FOR", nullptr},    {"UNION", nullptr}, {"INTERSECT", nullptr},
    {"EXCEPT", nullptr}, {"MINUS", nullptr},  {"PLAN", nullptr},   {"ROWS", nullptr}};

bool isSymbol(const QString& sql, const SqlToken& token, char symbol) {
    return token.kind == SqlToken::Kind::Symbol && sql.at(token.start) == QLatin1Char(symbol);
}

} // namespace

QString AndCondition(const QString& a, const QString& b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" AND ") + b;
}

QString AddWhereCondition(const QString& statement, const QString& condition) {
    if (condition.isEmpty())
        return statement;
    // The code of the statement (comments and quoted texts hold no clause) with its depth of parentheses.
    QList<SqlToken> code;
    QList<int> depths;
    int depth = 0;
    for (const SqlToken& token : SqlLexer::tokens(statement)) {
        if (token.unterminated)
            throw ChvError(Translate(QStringLiteral("The statement ends inside a comment or a quoted text:")) +
                           QLatin1Char(' ') + statement);
        if (!token.isCode())
            continue;
        if (isSymbol(statement, token, ')'))
            depth = std::max(0, depth - 1);
        code.append(token);
        depths.append(depth);
        if (isSymbol(statement, token, '('))
            ++depth;
    }
    if (code.isEmpty())
        return statement + QStringLiteral(" WHERE ") + condition;
    const auto isWord = [&](qsizetype index, const char* word) {
        return index < code.size() && SqlLexer::isWord(statement, code[index], QLatin1String(word));
    };
    // The clauses of the main select follow its FROM, the first one outside parentheses.
    qsizetype first = 0;
    for (qsizetype k = 0; k < code.size(); ++k) {
        if (depths[k] == 0 && isWord(k, "FROM")) {
            first = k + 1;
            break;
        }
    }
    qsizetype where = -1;
    qsizetype end = -1; // the code token that ends the condition
    for (qsizetype k = first; k < code.size() && end < 0; ++k) {
        if (depths[k] != 0)
            continue;
        if (isSymbol(statement, code[k], ';')) {
            end = k;
        } else if (where < 0 && isWord(k, "WHERE")) {
            where = k;
        } else {
            for (const ClauseEnd& clause : kClauseEnds) {
                if (isWord(k, clause.word) && (!clause.next || isWord(k + 1, clause.next))) {
                    end = k;
                    break;
                }
            }
        }
    }
    const qsizetype last = (end < 0 ? code.size() : end) - 1; // the last code token before the end
    const qsizetype lastEnd = last >= 0 ? code[last].end() : code[end].start;
    if (where >= 0 && where < last) {
        // The statement's own condition stays whole, whatever it joins with OR.
        const qsizetype from = code[where + 1].start;
        return statement.left(from) + QLatin1Char('(') + statement.mid(from, lastEnd - from) +
               QStringLiteral(") AND (") + condition + QLatin1Char(')') + statement.mid(lastEnd);
    }
    if (where >= 0)
        return statement.left(lastEnd) + QLatin1Char(' ') + condition + statement.mid(lastEnd);
    if (end >= 0) {
        const qsizetype at = code[end].start;
        return statement.left(at) + QStringLiteral(" WHERE ") + condition + QLatin1Char(' ') + statement.mid(at);
    }
    // After the last code: a comment at the end stays behind the condition.
    return statement.left(lastEnd) + QStringLiteral(" WHERE ") + condition + statement.mid(lastEnd);
}

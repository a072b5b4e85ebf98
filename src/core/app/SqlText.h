#pragma once

#include <QString>

// b when a is empty; a when b is empty; a + " AND " + b when both are non-empty.
QString AndCondition(const QString& a, const QString& b);

// The statement with the condition added to the WHERE clause of its main select, the one outside parentheses
// (words in comments, quoted texts and subqueries do not count). With a WHERE clause of its own the statement's
// condition and the added one are joined as "(own) AND (added)", so that an OR in either cannot widen the other.
// Without one, " WHERE " and the condition go, followed by a blank, before the first clause that follows the
// condition's place (GROUP BY, HAVING, WINDOW, ORDER BY, LIMIT, OFFSET, FETCH, FOR, a set operator such as
// UNION, PLAN, ROWS or a semicolon); without any, after the statement's last code, so that a comment at its end
// does not swallow the condition. Words are found without regard to case. An empty condition leaves the statement
// unchanged. Throws ChvError when the statement ends inside a comment or a quoted text (the condition would land
// in it).
QString AddWhereCondition(const QString& statement, const QString& condition);

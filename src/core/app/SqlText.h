#pragma once

#include <QString>

// b when a is empty; a when b is empty; a + " AND " + b when both are non-empty.
QString AndCondition(const QString& a, const QString& b);

// The statement with the condition added: with " AND " when the statement holds "WHERE ", otherwise with
// " WHERE ". The condition and a blank go before the first "GROUP BY ", else before the first "HAVING ", else
// before the first "ORDER BY "; without any of them the joint and the condition are appended. Words are found
// without regard to case. An empty condition leaves the statement unchanged.
QString AddWhereCondition(const QString& statement, const QString& condition);

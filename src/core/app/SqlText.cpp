#include "SqlText.h"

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
    const QString joint = statement.contains(QStringLiteral("WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" AND ")
                                                                                            : QStringLiteral(" WHERE ");
    qsizetype at = -1;
    for (const QString& word : {QStringLiteral("GROUP BY "), QStringLiteral("HAVING "), QStringLiteral("ORDER BY ")}) {
        at = statement.indexOf(word, 0, Qt::CaseInsensitive);
        if (at >= 0)
            break;
    }
    if (at < 0)
        return statement + joint + condition;
    return statement.left(at) + joint + condition + QLatin1Char(' ') + statement.mid(at);
}

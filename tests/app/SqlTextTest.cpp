/*
 * Tests the SQL text helpers that join two conditions with AND and that add a condition to a
 * SELECT statement. AddWhereCondition must place the condition at the statement's own WHERE, or
 * before its GROUP BY, HAVING, ORDER BY, LIMIT, UNION or trailing comment or semicolon. It must
 * skip quoted texts, comments and parenthesized subqueries, and it must throw ChvError when the
 * text ends inside a comment or a quote.
 */
#include "app/SqlText.h"
#include "app/ChvError.h"

#include <gtest/gtest.h>

TEST(SqlText, AndCondition) {
    const QString a = QStringLiteral("a = 1"), b = QStringLiteral("b = 2");
    // An empty side is dropped, so no dangling AND appears; two empty sides give an empty text.
    EXPECT_EQ(AndCondition(a, b), QStringLiteral("a = 1 AND b = 2"));
    EXPECT_EQ(AndCondition(QString(), b), b);
    EXPECT_EQ(AndCondition(a, QString()), a);
    EXPECT_EQ(AndCondition(QString(), QString()), QString());
}

TEST(SqlText, AddWhereConditionPlacement) {
    const QString c = QStringLiteral("x = 1");
    // An existing WHERE condition is wrapped in parentheses next to the new one, so an OR in it
    // cannot reach past the added condition. Before a later clause the condition is inserted with
    // a leading space, which gives the doubled space in the expected texts. Keywords match in any
    // case, while the added WHERE and AND are upper case.
    const struct {
        const char* statement;
        const char* result;
    } cases[] = {
        {"SELECT * FROM T", "SELECT * FROM T WHERE x = 1"},
        {"SELECT * FROM T WHERE y = 2", "SELECT * FROM T WHERE (y = 2) AND (x = 1)"},
        {"SELECT * FROM T ORDER BY y", "SELECT * FROM T  WHERE x = 1 ORDER BY y"},
        {"SELECT * FROM T WHERE y = 2 ORDER BY y", "SELECT * FROM T WHERE (y = 2) AND (x = 1) ORDER BY y"},
        {"SELECT a, SUM(b) FROM T GROUP BY a ORDER BY a", "SELECT a, SUM(b) FROM T  WHERE x = 1 GROUP BY a ORDER BY a"},
        {"SELECT a FROM T HAVING COUNT(*) > 1 ORDER BY a",
         "SELECT a FROM T  WHERE x = 1 HAVING COUNT(*) > 1 ORDER BY a"},
        {"select * from t where y = 2 order by y", "select * from t where (y = 2) AND (x = 1) order by y"},
        {"select a from t group by a", "select a from t  WHERE x = 1 group by a"},
        // The template's OR stays inside its own condition.
        {"SELECT * FROM T WHERE y = 2 OR 1=1", "SELECT * FROM T WHERE (y = 2 OR 1=1) AND (x = 1)"},
        // A comment at the end does not swallow the condition.
        {"SELECT * FROM T -- every row", "SELECT * FROM T WHERE x = 1 -- every row"},
        {"SELECT * FROM T WHERE y = 2 /* mine */\nORDER BY y",
         "SELECT * FROM T WHERE (y = 2) AND (x = 1) /* mine */\nORDER BY y"},
        // Words in quoted texts, comments and subqueries are no clauses.
        {"SELECT 'where order by' AS w FROM T", "SELECT 'where order by' AS w FROM T WHERE x = 1"},
        {"SELECT * FROM T /* where */ ORDER BY y", "SELECT * FROM T /* where */  WHERE x = 1 ORDER BY y"},
        {"SELECT (SELECT MAX(z) FROM U WHERE U.k = T.k ORDER BY z) AS m FROM T",
         "SELECT (SELECT MAX(z) FROM U WHERE U.k = T.k ORDER BY z) AS m FROM T WHERE x = 1"},
        {"SELECT EXTRACT(WEEK FROM s) FROM T", "SELECT EXTRACT(WEEK FROM s) FROM T WHERE x = 1"},
        // The first select of a union, and the clauses that were not known before.
        {"SELECT a FROM T UNION SELECT a FROM U WHERE b = 1",
         "SELECT a FROM T  WHERE x = 1 UNION SELECT a FROM U WHERE b = 1"},
        {"SELECT a FROM T LIMIT 5", "SELECT a FROM T  WHERE x = 1 LIMIT 5"},
        {"SELECT a FROM T;", "SELECT a FROM T WHERE x = 1 ;"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.statement);
        EXPECT_EQ(AddWhereCondition(QString::fromLatin1(item.statement), c), QString::fromLatin1(item.result));
    }
    // An empty condition leaves the statement untouched, including its spacing before ORDER BY.
    EXPECT_EQ(AddWhereCondition(QStringLiteral("SELECT * FROM T ORDER BY y"), QString()),
              QStringLiteral("SELECT * FROM T ORDER BY y"));
}

TEST(SqlText, AddWhereConditionRefusesTextThatEndsInsideACommentOrQuote) {
    // The engine would read the added condition as part of the comment or the text.
    for (const char* statement : {"SELECT * FROM T /* open", "SELECT * FROM T WHERE a = 'open"}) {
        SCOPED_TRACE(statement);
        // Both the open comment and the open quote must throw rather than return a statement.
        EXPECT_THROW(AddWhereCondition(QString::fromLatin1(statement), QStringLiteral("x = 1")), ChvError);
    }
}

#include "app/SqlText.h"

#include <gtest/gtest.h>

TEST(SqlText, AndCondition) {
    const QString a = QStringLiteral("a = 1"), b = QStringLiteral("b = 2");
    EXPECT_EQ(AndCondition(a, b), QStringLiteral("a = 1 AND b = 2"));
    EXPECT_EQ(AndCondition(QString(), b), b);
    EXPECT_EQ(AndCondition(a, QString()), a);
    EXPECT_EQ(AndCondition(QString(), QString()), QString());
}

TEST(SqlText, AddWhereConditionPlacement) {
    const QString c = QStringLiteral("x = 1");
    const struct {
        const char* statement;
        const char* result;
    } cases[] = {
        {"SELECT * FROM T", "SELECT * FROM T WHERE x = 1"},
        {"SELECT * FROM T WHERE y = 2", "SELECT * FROM T WHERE y = 2 AND x = 1"},
        {"SELECT * FROM T ORDER BY y", "SELECT * FROM T  WHERE x = 1 ORDER BY y"},
        {"SELECT * FROM T WHERE y = 2 ORDER BY y", "SELECT * FROM T WHERE y = 2  AND x = 1 ORDER BY y"},
        {"SELECT a, SUM(b) FROM T GROUP BY a ORDER BY a", "SELECT a, SUM(b) FROM T  WHERE x = 1 GROUP BY a ORDER BY a"},
        {"SELECT a FROM T HAVING COUNT(*) > 1 ORDER BY a",
         "SELECT a FROM T  WHERE x = 1 HAVING COUNT(*) > 1 ORDER BY a"},
        {"select * from t where y = 2 order by y", "select * from t where y = 2  AND x = 1 order by y"},
        {"select a from t group by a", "select a from t  WHERE x = 1 group by a"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.statement);
        EXPECT_EQ(AddWhereCondition(QString::fromLatin1(item.statement), c), QString::fromLatin1(item.result));
    }
    EXPECT_EQ(AddWhereCondition(QStringLiteral("SELECT * FROM T ORDER BY y"), QString()),
              QStringLiteral("SELECT * FROM T ORDER BY y"));
}

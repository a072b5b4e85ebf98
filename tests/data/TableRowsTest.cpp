/*
 * Checks the generic row functions on the Items table for each engine. SetUp inserts three items
 * out of key order. The tests then read rows with matches, a bound condition and an order column,
 * and update and delete by matching values. They also confirm that names which are not plain, and
 * missing conditions, throw ChvError before any row changes. The ReadTableRows argument lists
 * table, columns, matches, condition and order column, in that order.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "data/RowCondition.h"
#include "data/TableRows.h"

#include <tuple>

namespace {

class TableRowsTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The items go in as I3, I1, I2, so reading in ItemID order differs from insertion order.
        // Two of them share the description Cable.
        for (const auto& [id, description, cost] :
             {std::tuple{"I3", "Cable", 3.0}, std::tuple{"I1", "Plug", 1.0}, std::tuple{"I2", "Cable", 2.5}})
            InsertTableRow(*m_dm, items,
                           {{QStringLiteral("ItemID"), QString::fromLatin1(id)},
                            {QStringLiteral("Description"), QString::fromLatin1(description)},
                            {QStringLiteral("Cost"), cost}});
    }
    int itemCount() const { return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt(); }
    // Takes column 0 of each row as text; this is the ItemID whenever the column list starts with
    // it.
    static QStringList ids(const QList<QVariantList>& rows) {
        QStringList found;
        for (const QVariantList& row : rows)
            found << row.value(0).toString();
        return found;
    }

    const QString items = QStringLiteral("Items");
    const QStringList columns{QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Cost")};
};
CHV_INSTANTIATE_ENGINES(TableRowsTest);

} // namespace

TEST_P(TableRowsTest, RowsAreReadByMatchesConditionAndOrder) {
    // Empty matches and an empty condition read every row.
    const QList<QVariantList> all = ReadTableRows(*m_dm, {items, columns, {}, {}, QStringLiteral("ItemID")});
    EXPECT_EQ(ids(all), (QStringList{QStringLiteral("I1"), QStringLiteral("I2"), QStringLiteral("I3")}));
    ASSERT_EQ(all[1].size(), 3);
    EXPECT_DOUBLE_EQ(all[1][2].toDouble(), 2.5);

    RowCondition cheap;
    cheap.condition = QStringLiteral("Cost < ?");
    // The bound value 3 excludes I3, whose cost is exactly 3.0, so of the two cables only I2 is
    // left.
    cheap.values = {3};
    const QList<QVariantList> cables = ReadTableRows(
        *m_dm, {items, columns, {{QStringLiteral("Description"), QStringLiteral("Cable")}}, cheap, QString()});
    EXPECT_EQ(ids(cables), QStringList{QStringLiteral("I2")});
    // NoRowsCondition selects nothing, even with no matches given.
    EXPECT_TRUE(ReadTableRows(*m_dm, {items, columns, {}, NoRowsCondition(), QString()}).isEmpty());

    // Only the requested Description comes back for key I3. A key that is absent gives no value
    // rather than an error.
    const std::optional<QVariantList> row =
        ReadTableRow(*m_dm, items, {QStringLiteral("Description")}, {QStringLiteral("ItemID"), QStringLiteral("I3")});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(*row, QVariantList{QStringLiteral("Cable")});
    EXPECT_FALSE(ReadTableRow(*m_dm, items, columns, {QStringLiteral("ItemID"), QStringLiteral("I9")}).has_value());
}

TEST_P(TableRowsTest, UpdateRenamesTheKeyAndDeleteRemovesOnlyTheMatchingRows) {
    // The key column can itself be set: I3 becomes I4, and the quote in O'Hm is stored as given.
    UpdateTableRows(
        *m_dm, items,
        {{QStringLiteral("ItemID"), QStringLiteral("I4")}, {QStringLiteral("Description"), QStringLiteral("O'Hm")}},
        {QStringLiteral("ItemID"), QStringLiteral("I3")});
    EXPECT_FALSE(TableRowExists(*m_dm, items, {{QStringLiteral("ItemID"), QStringLiteral("I3")}}));
    EXPECT_TRUE(TableRowExists(
        *m_dm, items,
        {{QStringLiteral("ItemID"), QStringLiteral("I4")}, {QStringLiteral("Description"), QStringLiteral("O'Hm")}}));
    // After the rename, only I2 is still a Cable, so I1 and I4 remain.
    DeleteTableRows(*m_dm, items, {{QStringLiteral("Description"), QStringLiteral("Cable")}});
    EXPECT_EQ(ids(ReadTableRows(*m_dm, {items, columns, {}, {}, QStringLiteral("ItemID")})),
              (QStringList{QStringLiteral("I1"), QStringLiteral("I4")}));
}

TEST_P(TableRowsTest, NamesThatAreNoPlainNamesAndMissingConditionsAreRefusedBeforeAnythingRuns) {
    const QList<ColumnValue> row{{QStringLiteral("ItemID"), QStringLiteral("I9")}};
    // Statement separators, comment marks, quotes and an empty name are each refused as a table
    // name.
    for (const QString& table : {QStringLiteral("Items; DELETE FROM Items"), QStringLiteral("Items--"),
                                 QStringLiteral("\"Items\""), QString()}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_THROW(InsertTableRow(*m_dm, table, row), ChvError);
        EXPECT_THROW(DeleteTableRows(*m_dm, table, row), ChvError);
    }
    // A column name that would add a second assignment is refused in the same way.
    EXPECT_THROW(
        UpdateTableRows(*m_dm, items, {{QStringLiteral("Cost = 0, Description"), QStringLiteral("x")}}, row.first()),
        ChvError);
    EXPECT_THROW(ReadTableRows(*m_dm, {items, {QStringLiteral("*")}, {}, {}, QString()}), ChvError);
    // The order takes a column name only, not a direction.
    EXPECT_THROW(ReadTableRows(*m_dm, {items, columns, {}, {}, QStringLiteral("Cost DESC")}), ChvError);
    // Without a condition the statement would reach every row.
    EXPECT_THROW(DeleteTableRows(*m_dm, items, {}), ChvError);
    EXPECT_THROW(TableRowExists(*m_dm, items, {}), ChvError);
    // All three items remain, so none of the refused calls changed a row.
    EXPECT_EQ(itemCount(), 3);
}

/*
 * Checks the table browser on each engine the fixture runs. Each test starts with seven TimeHist
 * records, then runs filters, sort order, paging, the login condition, replace-all and row edits
 * through the browse functions. Results are compared by the IDs found in column 0 of the rows that
 * ReadBrowsedRows returns. The English workstation locale decides how typed dates such as 3/2/2026
 * are read.
 */
#include "DataStoreFixture.h"
#include "ScopedWorkstationLocale.h"

#include "app/ChvError.h"
#include "data/TableBrowse.h"

#include <QSqlRecord>

namespace {

class TableBrowseTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // A skipped engine or a failed base set-up leaves no database to fill, so the records are
        // not added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Record i (IDs 1 to 7) goes to alice when i is odd and to bob when even, to project P(i
        // mod 3), and runs from 9:00 on day i for i hours. For example, record 4 is bob's, in P1,
        // from 9:00 to 13:00 on day 4.
        for (int i = 1; i <= 7; ++i)
            addRecord(i % 2 ? QStringLiteral("alice") : QStringLiteral("bob"), QStringLiteral("P%1").arg(i % 3),
                      at(i, 9, 0), at(i, 9 + i, 0));
        // Rows 2 and 3 differ only in the case of "the", and row 3 also holds a % sign, so the
        // filter cases can tell contains from equals and wildcards from plain characters. Rows 1,
        // 5, 6 and 7 keep no comment.
        m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = ? WHERE ID = 2"), {QStringLiteral("Fixed THE bug")});
        m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = ? WHERE ID = 3"), {QStringLiteral("the 100% rule")});
        m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = ? WHERE ID = 4"), {QStringLiteral("misc")});
    }
    BrowseQuery history(QList<ColumnFilter> filters = {}) const {
        BrowseQuery query;
        query.table = FindBrowsedTable(QStringLiteral("TimeHist"));
        query.filters = std::move(filters);
        return query;
    }
    // Offset and count select one page; the default of 100 covers all seven rows.
    QList<int> ids(const BrowseQuery& query, qint64 offset = 0, int count = 100) const {
        QList<int> found;
        for (const QVariantList& row : ReadBrowsedRows(*m_dm, query, offset, count))
            found << row.value(0).toInt();
        return found;
    }
    // The English locale reads 3/2/2026 month first, as March 2.
    ScopedWorkstationLocale m_locale{ScopedWorkstationLocale::english()};
};
CHV_INSTANTIATE_ENGINES(TableBrowseTest);

} // namespace

// The program's list of columns is the database's: same names in the same order for every browsed table.
TEST_P(TableBrowseTest, TheTableListMatchesTheDatabase) {
    for (const BrowsedTable& table : BrowsedTables()) {
        SCOPED_TRACE(table.table.toStdString());
        const QSqlRecord record =
            m_dm->database().record(GetParam() == QLatin1String("postgresql") ? table.table.toLower() : table.table);
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i).toLower();
        // The program's names are joined, lowered and split again, so the two lists compare name
        // by name and in order.
        EXPECT_EQ(names, table.columnNames().join(QLatin1Char(',')).toLower().split(QLatin1Char(',')));
    }
}

TEST_P(TableBrowseTest, FiltersReadAsTypedAndBindTheirValues) {
    struct Case {
        const char* column;
        const char* typed;
        QList<int> expected;
    };
    // Each typed text is paired with the IDs it must select. A date alone spans its whole day, so
    // <=3/2/2026 keeps record 2, which starts at 9:00 on March 2, and >2026-03-06 drops record 6.
    // The LoginID text matches no row, because it is bound as a value.
    const QList<Case> cases{
        {"Comments", "the", {2, 3}},         // contains, ignoring case
        {"Comments", "100%", {3}},           // % and _ are plain characters
        {"Comments", "=misc", {4}},          // equals
        {"Comments", "empty", {1, 5, 6, 7}}, // no value
        {"ID", ">5", {6, 7}},
        {"ID", "2..4", {2, 3, 4}},
        {"ID", "3", {3}},
        {"StartTime", "2026-03-04", {4}}, // a day is the whole day
        {"StartTime", "<=3/2/2026", {1, 2}},
        {"StartTime", ">2026-03-06", {7}},
        {"StartTime", "2026-03-02..2026-03-03", {2, 3}},
        {"LoginID", "' OR 1=1 --", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.column) + " " + each.typed);
        const BrowseQuery query = history({{QLatin1String(each.column), QString::fromUtf8(each.typed)}});
        EXPECT_EQ(ids(query), each.expected);
        // The count must agree with the rows read for the same query.
        EXPECT_EQ(CountBrowsedRows(*m_dm, query), each.expected.size());
    }
    // Text that does not read as a number or as a date is refused with ChvError.
    EXPECT_THROW(CountBrowsedRows(*m_dm, history({{QStringLiteral("ID"), QStringLiteral(">x")}})), ChvError);
    EXPECT_THROW(CountBrowsedRows(*m_dm, history({{QStringLiteral("StartTime"), QStringLiteral("soon")}})), ChvError);
}

TEST_P(TableBrowseTest, PagesFollowTheSortOrderWithoutGapsAndTheLoginConditionHolds) {
    BrowseQuery query = history();
    query.sortColumn = QStringLiteral("ProjectID");
    query.descending = true;
    // P2: 2, 5; P1: 1, 4, 7; P0: 3, 6 (the key orders rows of one project).
    EXPECT_EQ(ids(query, 0, 3) + ids(query, 3, 3) + ids(query, 6, 3), (QList<int>{2, 5, 1, 4, 7, 3, 6}));
    // Bob's rows 2 (P2), 4 (P1) and 6 (P0) keep the descending project order under the login
    // condition.
    query.condition = LoginRowsCondition(*m_dm, QStringLiteral("bob"));
    EXPECT_EQ(ids(query), (QList<int>{2, 4, 6}));
    // Without a sort, the first row is record 1, and index 5 holds its StartTime.
    const QList<QVariantList> rows = ReadBrowsedRows(*m_dm, history(), 0, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][5].toDateTime(), at(1, 9, 0)); // date-times come back as wall-clock values
}

// Replace all compares exactly (as REPLACE does on every engine), counts the rows it changed, binds its texts and
// keeps to the login's rows.
TEST_P(TableBrowseTest, ReplaceInColumnChangesTheMatchingRowsAndCountsThem) {
    const BrowsedTable& table = *FindBrowsedTable(QStringLiteral("TimeHist"));
    EXPECT_EQ(ReplaceInColumn(*m_dm, table, QStringLiteral("Comments"), QStringLiteral("the"), QStringLiteral("a'b"),
                              LoginRowsCondition(*m_dm, QStringLiteral("bob"))),
              0); // row 2 holds "THE" only; row 3 is alice's
    // Without a condition, row 3 is the only exact match. The quote in the replacement is stored
    // as typed, which shows the text is bound.
    EXPECT_EQ(
        ReplaceInColumn(*m_dm, table, QStringLiteral("Comments"), QStringLiteral("the"), QStringLiteral("a'b"), {}), 1);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = 3")).toString(),
              QStringLiteral("a'b 100% rule"));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = 2")).toString(),
              QStringLiteral("Fixed THE bug"));
    // Replacing in NumItems is refused with ChvError.
    EXPECT_THROW(
        ReplaceInColumn(*m_dm, table, QStringLiteral("NumItems"), QStringLiteral("1"), QStringLiteral("2"), {}),
        ChvError);
}

TEST_P(TableBrowseTest, RowsAreInsertedUpdatedAndDeletedByKeyWithinTheCondition) {
    const BrowsedTable& items = *FindBrowsedTable(QStringLiteral("Items"));
    // The third value is Cost, the column that items.columns[2] describes below.
    InsertBrowsedRow(*m_dm, items, {QStringLiteral("I1"), QStringLiteral("Cable"), 2.5});
    // A second row with the key I1 is refused.
    EXPECT_THROW(InsertBrowsedRow(*m_dm, items, {QStringLiteral("I1"), QStringLiteral("Again"), 1.0}), ChvError);
    // ColumnValueFromText reads "3.75" by the Cost column's definition, and the update then
    // reaches the row through its key I1.
    UpdateBrowsedValue(*m_dm, items, {QStringLiteral("I1")}, QStringLiteral("Cost"),
                       ColumnValueFromText(items.columns[2], QStringLiteral("3.75")));
    EXPECT_DOUBLE_EQ(m_dm->scalar(QStringLiteral("SELECT Cost FROM Items")).toDouble(), 3.75);

    const BrowsedTable& history = *FindBrowsedTable(QStringLiteral("TimeHist"));
    const RowCondition bob = LoginRowsCondition(*m_dm, QStringLiteral("bob"));
    EXPECT_EQ(DeleteBrowsedRows(*m_dm, history, {{1}, {2}}, bob), 1); // 1 is alice's
    // Bob's remaining rows 4 and 6 are deleted. Seven rows minus three leaves alice's four.
    EXPECT_EQ(DeleteAllBrowsedRows(*m_dm, history, bob), 2);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 4);

    // The lookup lists each LoginID still in TimeHist once, which after the deletions is alice
    // alone.
    const QList<LookupEntry> logins = ReadLookupList(*m_dm, QStringLiteral("TimeHist"), QStringLiteral("LoginID"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].id, QStringLiteral("alice"));
    // A lookup on Config.ini is refused with ChvError.
    EXPECT_THROW(ReadLookupList(*m_dm, QStringLiteral("Config"), QStringLiteral("ini")), ChvError);
}

/*
 * Tests moving time records between TimeHist and Archive, by an inclusive date range and by a list
 * of IDs, once for each database engine the tests are instantiated for. The fixture adds three
 * helpers: rowsOf reads every column but the ID in a fixed order and normalises the values, so
 * snapshots from either table compare equal; count counts a table's rows; addBilled fills every
 * column with a value that is not a default. Each test moves rows, compares both tables with a
 * snapshot taken earlier and checks the moved-row count that the move functions return.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "data/ArchiveRecords.h"
#include "data/DbTransaction.h"

#include <QSqlQuery>

namespace {

// The helpers let the tests compare whole rows across the two tables instead of checking columns
// one by one.
class ArchiveRecordsTest : public DataStoreTest {
protected:
    // Every column but the ID of every row of a table, ordered by start.
    QList<QVariantList> rowsOf(const QString& table) const {
        // Ordering by StartTime and then LoginID makes the list order depend only on content, so a
        // snapshot of TimeHist can be compared element by element with Archive after a move. The
        // table name is pasted into the text, so only the literal names used below are passed.
        QSqlQuery query = m_dm->exec(QStringLiteral("SELECT LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                                    "Comments, Synch, Invoice, Printed, Billable, Item, NumItems, "
                                                    "BillingType FROM %1 ORDER BY StartTime, LoginID")
                                         .arg(table));
        QList<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            // The limit 14 matches the number of selected columns.
            for (int i = 0; i < 14; ++i) {
                const QVariant value = query.value(i);
                // Columns 4 and 5 are StartTime and EndTime and go through TDM::toDateTime, so
                // times compare as QDateTime whatever the engine returns for them. Every other
                // value is compared as a string, which makes an integer flag 1 equal to a text
                // "1".
                row << (i == 4 || i == 5 ? QVariant(TDM::toDateTime(value)) : QVariant(value.toString()));
            }
            rows << row;
        }
        return rows;
    }
    // The table name is concatenated into the statement, so this is only called with the literal
    // names used in this file.
    int count(const QString& table) const {
        return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // A billed record with every column set.
    void addBilled(const QString& login, const QDateTime& start, const QString& invoice) {
        // Every column gets a non-default value (Synch 1, Printed 1, Billable 0, NumItems 4,
        // BillingType 3). A move that dropped or defaulted any column would therefore make the
        // snapshots differ. Each record lasts one hour.
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                  "Comments, Synch, Invoice, Printed, Billable, Item, NumItems, BillingType) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {login, QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("T1"), start, start.addSecs(3600),
                    QStringLiteral("it's done"), 1, invoice, 1, 0, QStringLiteral("I1"), 4, 3});
    }
};
// GetParam() in these tests yields the engine's name, which the trigger test below uses to choose
// its SQL.
CHV_INSTANTIATE_ENGINES(ArchiveRecordsTest);

} // namespace

// A range moves every column (invoice, flags, item, amount, billing type), only the days asked for, and comes back
// the same way.
TEST_P(ArchiveRecordsTest, ARangeMovesEveryColumnBothWays) {
    // This record starts at 23:30 on day 1 and ends on day 2, but it lies inside the range because
    // its start does.
    addBilled(QStringLiteral("alice"), at(1, 23, 30), QStringLiteral("INV-1"));
    addBilled(QStringLiteral("bob"), at(2, 8, 0), QStringLiteral("INV-2"));
    // The range ends on day 2 and includes that day. This record starts at midnight of day 3, so
    // it stays: only the first two rows of the snapshot move.
    addBilled(QStringLiteral("alice"), at(3, 0, 0), QStringLiteral("INV-3")); // the day after the range
    const QList<QVariantList> before = rowsOf(QStringLiteral("TimeHist"));

    // The return value is the number of rows moved, here 2. The {} passes no row condition.
    EXPECT_EQ(MoveTimeRecordsInRange(*m_dm, ArchiveDirection::ToArchive, QDate(2026, 3, 1), QDate(2026, 3, 2), {}), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("Archive")), before.mid(0, 2));
    EXPECT_EQ(rowsOf(QStringLiteral("TimeHist")), before.mid(2));

    // A range covering the whole year brings both rows back. TimeHist then equals the first
    // snapshot, so no column was lost on the way out or back.
    EXPECT_EQ(MoveTimeRecordsInRange(*m_dm, ArchiveDirection::FromArchive, QDate(2026, 1, 1), QDate(2026, 12, 31), {}),
              2);
    EXPECT_EQ(count(QStringLiteral("Archive")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TimeHist")), before);
    // An empty range changes nothing.
    EXPECT_EQ(MoveTimeRecordsInRange(*m_dm, ArchiveDirection::ToArchive, QDate(2025, 1, 1), QDate(2025, 1, 2), {}), 0);
}

// The login filter stays part of the condition: a restricted login moves only its own records.
TEST_P(ArchiveRecordsTest, TheLoginConditionLimitsRangeAndSelection) {
    // Both records have the same times and project and differ only in login.
    const int aliceId = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    const int bobId = addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    // LoginRowsCondition limits any move to rows whose login is alice.
    const RowCondition alice = LoginRowsCondition(*m_dm, QStringLiteral("alice"));

    // Both IDs are asked for, but the condition lets only alice's record move, so the count is 1.
    EXPECT_EQ(MoveTimeRecordsById(*m_dm, ArchiveDirection::ToArchive, {aliceId, bobId}, alice), 1);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT LoginID FROM Archive")).toString(), QStringLiteral("alice"));
    // The archive holds only alice's row, so a move under bob's condition finds nothing and
    // returns 0.
    EXPECT_EQ(MoveTimeRecordsInRange(*m_dm, ArchiveDirection::FromArchive, QDate(2026, 3, 1), QDate(2026, 3, 31),
                                     LoginRowsCondition(*m_dm, QStringLiteral("bob"))),
              0);
    EXPECT_EQ(
        MoveTimeRecordsInRange(*m_dm, ArchiveDirection::FromArchive, QDate(2026, 3, 1), QDate(2026, 3, 31), alice), 1);
    // Bob's record never left and alice's came back, so both are in TimeHist again.
    EXPECT_EQ(count(QStringLiteral("TimeHist")), 2);
}

// Checked rows move by their IDs in groups; many of them in one transaction.
TEST_P(ArchiveRecordsTest, ManyCheckedRowsMoveAndComeBack) {
    QList<qlonglong> ids;
    {
        // The 1200 inserts run in one transaction, committed before any move. Each record starts a
        // minute after the last and lasts 30 seconds.
        DbTransaction transaction(*m_dm);
        for (int i = 0; i < 1200; ++i)
            ids << addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(1, 0, 0).addSecs(60 * i),
                             at(1, 0, 0).addSecs(60 * i + 30));
        transaction.commit();
    }
    // Taking 1050 IDs from the 101st leaves 100 records before them and 50 after, so 150 stay in
    // TimeHist.
    const QList<qlonglong> chosen = ids.mid(100, 1050);
    EXPECT_EQ(MoveTimeRecordsById(*m_dm, ArchiveDirection::ToArchive, chosen, {}), 1050);
    EXPECT_EQ(count(QStringLiteral("TimeHist")), 150);
    EXPECT_EQ(count(QStringLiteral("Archive")), 1050);
    // An empty ID list moves nothing and returns 0.
    EXPECT_EQ(MoveTimeRecordsById(*m_dm, ArchiveDirection::ToArchive, {}, {}), 0);
}

// A move fails after its copy ran (the source refuses to give up one record): the copies are undone, so both tables
// are as they were, for a range and for checked rows.
TEST_P(ArchiveRecordsTest, AnErrorAfterTheCopyLeavesBothTablesAsTheyWere) {
    // Each engine gets a trigger in its own dialect that refuses to delete the row whose Comments
    // is 'boom'. Any other engine skips this test.
    const QString engine = GetParam();
    if (engine == QLatin1String("sqlite")) {
        m_dm->exec(QStringLiteral("CREATE TRIGGER KeepBoom BEFORE DELETE ON TimeHist WHEN OLD.Comments = 'boom' "
                                  "BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    } else if (engine == QLatin1String("postgresql")) {
        m_dm->exec(QStringLiteral("CREATE FUNCTION keep_boom() RETURNS trigger AS $$ BEGIN IF OLD.Comments = 'boom' "
                                  "THEN RAISE EXCEPTION 'boom'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql"));
        m_dm->exec(QStringLiteral("CREATE TRIGGER KeepBoom BEFORE DELETE ON TimeHist FOR EACH ROW EXECUTE FUNCTION "
                                  "keep_boom()"));
    } else if (engine == QLatin1String("mysql")) {
        m_dm->exec(
            QStringLiteral("CREATE TRIGGER KeepBoom BEFORE DELETE ON TimeHist FOR EACH ROW BEGIN IF "
                           "OLD.Comments = 'boom' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'boom'; END IF; "
                           "END"));
    } else {
        GTEST_SKIP() << "the failing trigger is written for SQLite, PostgreSQL and MariaDB";
    }
    QList<qlonglong> ids;
    for (int day = 1; day <= 4; ++day)
        ids << addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(day, 9, 0), at(day, 10, 0));
    // The third of the four records becomes the one whose deletion fails.
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = 'boom' WHERE ID = ?"), {ids[2]});
    const QList<QVariantList> before = rowsOf(QStringLiteral("TimeHist"));

    // All four records lie in the range, so the copy into Archive happens and then a deletion
    // fails. The call throws ChvError, and the empty Archive shows that the copied rows were
    // removed again.
    EXPECT_THROW(MoveTimeRecordsInRange(*m_dm, ArchiveDirection::ToArchive, QDate(2026, 3, 1), QDate(2026, 3, 31), {}),
                 ChvError);
    EXPECT_EQ(count(QStringLiteral("Archive")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TimeHist")), before);

    // The same failure through the ID path, with all four IDs, must also leave both tables as the
    // snapshot had them.
    EXPECT_THROW(MoveTimeRecordsById(*m_dm, ArchiveDirection::ToArchive, ids, {}), ChvError);
    EXPECT_EQ(count(QStringLiteral("Archive")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("TimeHist")), before);
    // The connection goes on working after the rollback.
    EXPECT_EQ(MoveTimeRecordsById(*m_dm, ArchiveDirection::ToArchive, {ids[0]}, {}), 1);
}

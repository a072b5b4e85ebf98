/*
 * These tests check that archiving an invoice moves that invoice's time records from TimeHist to
 * Archive with all fourteen columns unchanged, and leaves other invoices' records in place. A
 * failed archive must leave both tables as they were. The helper inserts a fully filled record;
 * rows() reads the same columns back as text, so the two tables can be compared.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "data/InvoiceArchive.h"

#include <QSqlRecord>

namespace {

class InvoiceArchiveTest : public DataStoreTest {
protected:
    // The start time carries 250 ms, so a move that dropped milliseconds would fail the
    // comparison; the day also sets the row order.
    void addInvoicedRecord(const QString& invoice, const QString& comment, int day) {
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                  "Comments, Invoice, Synch, Printed, Billable, Item, NumItems, BillingType) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("alice"), QStringLiteral("C1"), QStringLiteral("P1"), QStringLiteral("T1"),
                    at(day, 9, 0, 0, 250), at(day, 11, 30), comment, invoice, 1, 1, 0, QStringLiteral("ITEM"), 3, 2});
    }
    // The fourteen columns of every row of a table, by start time.
    QList<QStringList> rows(const QString& table) const {
        QList<QStringList> result;
        QSqlQuery query = m_dm->exec(QStringLiteral("SELECT LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                                    "Comments, Invoice, Synch, Printed, Billable, Item, NumItems, "
                                                    "BillingType FROM ") +
                                     table + QStringLiteral(" ORDER BY StartTime"));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < 14; ++i) {
                const QVariant v = query.value(i);
                // Columns 4 and 5 are the start and end times; they go through toDateTime and ISO
                // text with milliseconds, so that each engine's date type compares alike.
                row << (i == 4 || i == 5 ? TDM::toDateTime(v).toString(Qt::ISODateWithMs) : v.toString());
            }
            result << row;
        }
        return result;
    }
};
CHV_INSTANTIATE_ENGINES(InvoiceArchiveTest);

} // namespace

TEST_P(InvoiceArchiveTest, MovesEveryColumnOfTheInvoicesRecordsOnly) {
    // The comment holds a quote and a semicolon, so it must be moved as a value and not as SQL
    // text.
    addInvoicedRecord(QStringLiteral("2026000001"), QStringLiteral("it's done; DROP TABLE x"), 2);
    addInvoicedRecord(QStringLiteral("2026000001"), QString(), 3);
    addInvoicedRecord(QStringLiteral("2026000002"), QStringLiteral("other"), 4);
    const QList<QStringList> before = rows(QStringLiteral("TimeHist"));

    // The result is the number of records moved: the two from invoice 2026000001.
    EXPECT_EQ(ArchiveInvoiceRecords(*m_dm, QStringLiteral("2026000001")), 2);

    EXPECT_EQ(rows(QStringLiteral("Archive")), before.mid(0, 2));
    EXPECT_EQ(rows(QStringLiteral("TimeHist")), before.mid(2));
    // An empty invoice number matches no record and moves nothing.
    EXPECT_EQ(ArchiveInvoiceRecords(*m_dm, QString()), 0);
}

// The trigger makes the delete from TimeHist fail. An empty Archive then shows that the rows
// already copied into it were undone as well.
TEST_P(InvoiceArchiveTest, AFailureLeavesBothTablesAsTheyWere) {
    if (m_db->engine() != QLatin1String("sqlite"))
        GTEST_SKIP() << "the refusing trigger is written for SQLite";
    addInvoicedRecord(QStringLiteral("2026000001"), QStringLiteral("a"), 2);
    m_dm->exec(QStringLiteral("CREATE TRIGGER KeepTimeHist BEFORE DELETE ON TimeHist BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"));
    const QList<QStringList> before = rows(QStringLiteral("TimeHist"));
    EXPECT_THROW(ArchiveInvoiceRecords(*m_dm, QStringLiteral("2026000001")), ChvError);
    EXPECT_EQ(rows(QStringLiteral("TimeHist")), before);
    EXPECT_TRUE(rows(QStringLiteral("Archive")).isEmpty());
}

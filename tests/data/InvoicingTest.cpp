/*
 * Checks invoice numbering, numbering from two connections at once, and the marking of charged
 * records as printed, on every engine the fixture instantiates. Each test drives the fixture's
 * data module m_dm directly. It sets the prefix through m_config and the date through m_clock,
 * then reads the tables back with plain SQL to see what each call wrote.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "app/Session.h"
#include "data/Invoicing.h"

#include <QSet>
#include <atomic>
#include <thread>

namespace {

class InvoicingTest : public DataStoreTest {};
CHV_INSTANTIATE_ENGINES(InvoicingTest);

// The report filter of a week of project P1, as the report window writes it.
const QString kWeekOfP1 = QStringLiteral("ProjectID = 'P1' AND StartTime Between '2026-03-02 00:00:00.000' And "
                                         "'2026-03-08 23:59:59.999' AND EndTime IS NOT Null");

} // namespace

TEST_P(InvoicingTest, NextInvoiceNumberContinuesTheHighestNumber) {
    // One numbering scenario: the prefix in force, the invoice numbers already stored, the year
    // the clock is set to, and the number expected next.
    struct Case {
        QString prefix;
        QStringList existing;
        int year;
        QString expected;
    };
    // In the second case the stored numbers end in 41 and 39, so the highest, 41, plus one gives
    // INV-000042, padded to six digits. In the last case, 999 plus one carries into
    // INV-2026-001000.
    const QList<Case> cases{
        {QStringLiteral("yyyy"), {}, 2012, QStringLiteral("2012000001")},
        {QStringLiteral("INV-"),
         {QStringLiteral("INV-000041"), QStringLiteral("INV-000039")},
         2026,
         QStringLiteral("INV-000042")},
        // One sequence for all years: the first number of 2013 follows the last of 2012.
        {QStringLiteral("yyyy"), {QStringLiteral("2012000007")}, 2013, QStringLiteral("2013000008")},
        {QStringLiteral("INV-yyyy-"), {QStringLiteral("INV-2026-000999")}, 2026, QStringLiteral("INV-2026-001000")},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty Invoices table, so the highest number comes only from the
        // case's own rows.
        m_dm->exec(QStringLiteral("DELETE FROM Invoices"));
        for (const QString& number : c.existing)
            m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice) VALUES (?)"), {number});
        m_config->InvoicePrefix = c.prefix;
        // The clock's year replaces yyyy in the prefix, and its date becomes the new row's
        // InvoiceDate, as the check below reads back.
        m_clock.set(QDateTime(QDate(c.year, 6, 30), QTime(17, 0)));
        EXPECT_EQ(NextInvoiceNumber(*m_dm), c.expected) << c.prefix.toStdString();
        // NextInvoiceNumber also stores the number it returns: the row it inserted carries the
        // clock's date.
        EXPECT_EQ(TDM::toDate(
                      m_dm->scalar(QStringLiteral("SELECT InvoiceDate FROM Invoices WHERE Invoice = ?"), {c.expected})),
                  QDate(c.year, 6, 30));
    }
    // A number typed by hand that does not end in six digits does not stop the numbering.
    m_dm->exec(QStringLiteral("DELETE FROM Invoices"));
    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice) VALUES ('INV-00004A')"));
    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice) VALUES ('INV-000004')"));
    m_config->InvoicePrefix = QStringLiteral("INV-");
    // INV-00004A does not end in six digits and is passed over, so the highest number is 4 and the
    // next is 5.
    EXPECT_EQ(NextInvoiceNumber(*m_dm), QStringLiteral("INV-000005"));
    // A prefix that leaves no room for the six digits is refused before anything is written.
    m_config->InvoicePrefix = QStringLiteral("INVOICE-NO-");
    EXPECT_THROW(NextInvoiceNumber(*m_dm), ChvError);
    // Three rows: the two inserted by hand and INV-000005, written by the call before the refused
    // one.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt(), 3);
}

TEST_P(InvoicingTest, TwoWorkstationsCreatingInvoicesAtOnceGetDistinctNumbers) {
    constexpr int perWorkstation = 25;
    // Atomic because both threads increment it.
    std::atomic<int> failures{0};
    QStringList numbers[2];
    // Each workstation builds its own TDM and connection from a copy of the session, so the two
    // share only the database.
    auto workstation = [&](int index) {
        ScriptedPrompt prompt;
        ScriptedWindows windows;
        Session session = m_session;
        TDM dm(*m_config, session, prompt, windows, m_clock);
        if (!dm.Connect()) {
            ++failures;
            return;
        }
        for (int i = 0; i < perWorkstation; ++i) {
            try {
                // Each thread appends only to its own list, so the two lists need no lock.
                numbers[index] << NextInvoiceNumber(dm);
            } catch (const ChvError& error) {
                ++failures;
                ADD_FAILURE() << error.message().toStdString();
            }
        }
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    const QSet<QString> distinct(numbers[0].begin(), numbers[0].end());
    // No number may appear in both workstations' lists.
    EXPECT_EQ(QSet<QString>(numbers[1].begin(), numbers[1].end()).intersect(distinct).size(), 0);
    // 50 rows, one for each call, and a maximum ending in 000050 show the sequence advanced once
    // per invoice.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt(), 2 * perWorkstation);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT MAX(Invoice) FROM Invoices")).toString(),
              QStringLiteral("2026000050"));
}

TEST_P(InvoicingTest, MarkPrintedNeedsACondition) {
    const int inWeek = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    const int other = addRecord(QStringLiteral("alice"), QStringLiteral("P2"), at(2, 9, 0), at(2, 10, 0));
    const auto printed = [&](int id) {
        return m_dm->scalar(QStringLiteral("SELECT Printed FROM TimeHist WHERE ID = ?"), {id}).toInt();
    };
    // An empty condition marks nothing, so a missing filter leaves every record unprinted.
    MarkPrinted(*m_dm, QString());
    EXPECT_EQ(printed(inWeek), 0);
    MarkPrinted(*m_dm, kWeekOfP1);
    EXPECT_EQ(printed(inWeek), 1);
    // P2's record lies in the same week but fails the ProjectID test of the filter.
    EXPECT_EQ(printed(other), 0);
    // The condition may carry ? placeholders, which are bound from the list that follows.
    MarkPrinted(*m_dm, QStringLiteral("ProjectID = ?"), {QStringLiteral("P2")});
    EXPECT_EQ(printed(other), 1);
}

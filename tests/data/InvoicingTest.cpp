#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "app/Session.h"
#include "data/Invoicing.h"

#include <QSet>
#include <atomic>
#include <thread>

namespace {

class InvoicingTest : public DataStoreTest {
protected:
    QString invoiceOf(int id) const {
        return m_dm->scalar(QStringLiteral("SELECT Invoice FROM TimeHist WHERE ID = ?"), {id}).toString();
    }
    void addExpense(const QString& project, const QVariant& date) {
        m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ProjectID, ExpenseDate) VALUES (?, ?, ?)"),
                   {QStringLiteral("taxi"), project, date});
    }
    QStringList expenseInvoices() const {
        QStringList invoices;
        QSqlQuery query = m_dm->exec(QStringLiteral("SELECT Invoice FROM Expenses ORDER BY ExpenseID"));
        while (query.next())
            invoices << query.value(0).toString();
        return invoices;
    }
};
CHV_INSTANTIATE_ENGINES(InvoicingTest);

// The report filter of a week of project P1, as the report window writes it.
const QString kWeekOfP1 = QStringLiteral("ProjectID = 'P1' AND StartTime Between '2026-03-02 00:00:00.000' And "
                                         "'2026-03-08 23:59:59.999' AND EndTime IS NOT Null");

} // namespace

TEST_P(InvoicingTest, NextInvoiceNumberContinuesTheHighestNumber) {
    struct Case {
        QString prefix;
        QStringList existing;
        int year;
        QString expected;
    };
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
        m_dm->exec(QStringLiteral("DELETE FROM Invoices"));
        for (const QString& number : c.existing)
            m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice) VALUES (?)"), {number});
        m_config->InvoicePrefix = c.prefix;
        m_clock.set(QDateTime(QDate(c.year, 6, 30), QTime(17, 0)));
        EXPECT_EQ(NextInvoiceNumber(*m_dm), c.expected) << c.prefix.toStdString();
        EXPECT_EQ(TDM::toDate(
                      m_dm->scalar(QStringLiteral("SELECT InvoiceDate FROM Invoices WHERE Invoice = ?"), {c.expected})),
                  QDate(c.year, 6, 30));
    }
    m_dm->exec(QStringLiteral("DELETE FROM Invoices"));
    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice) VALUES ('INV-00004A')"));
    m_config->InvoicePrefix = QStringLiteral("INV-");
    EXPECT_THROW(NextInvoiceNumber(*m_dm), ChvError);
}

TEST_P(InvoicingTest, TwoWorkstationsCreatingInvoicesAtOnceGetDistinctNumbers) {
    constexpr int perWorkstation = 25;
    std::atomic<int> failures{0};
    QStringList numbers[2];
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
    EXPECT_EQ(QSet<QString>(numbers[1].begin(), numbers[1].end()).intersect(distinct).size(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt(), 2 * perWorkstation);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT MAX(Invoice) FROM Invoices")).toString(),
              QStringLiteral("2026000050"));
}

TEST_P(InvoicingTest, MarkInvoiceRecordsMarksTheFilteredRecordsAndExpensesOnly) {
    const int inWeek = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    const int lastDay = addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(8, 23, 0), at(8, 23, 30));
    const int open = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(3, 9, 0));
    const int otherProject = addRecord(QStringLiteral("alice"), QStringLiteral("P2"), at(2, 9, 0), at(2, 10, 0));
    const int nextWeek = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(9, 9, 0), at(9, 10, 0));
    addExpense(QStringLiteral("P1"), QDate(2026, 3, 8));
    addExpense(QStringLiteral("P1"), at(8, 14, 0)); // a date written with its time of day
    addExpense(QStringLiteral("P1"), QDate(2026, 3, 9));
    addExpense(QStringLiteral("P2"), QDate(2026, 3, 4));

    // Without a report filter nothing is marked.
    m_config->strWhere.clear();
    MarkInvoiceRecords(*m_dm, QStringLiteral("INV-000001"), QDate(2026, 3, 8), QDate(2026, 3, 2));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Expenses WHERE Invoice IS NOT NULL")).toInt(), 0);

    m_config->strWhere = kWeekOfP1;
    MarkInvoiceRecords(*m_dm, QStringLiteral("INV-000001"), QDate(2026, 3, 8), QDate(2026, 3, 2));
    EXPECT_EQ(invoiceOf(inWeek), QStringLiteral("INV-000001"));
    EXPECT_EQ(invoiceOf(lastDay), QStringLiteral("INV-000001"));
    EXPECT_EQ(invoiceOf(open), QString());
    EXPECT_EQ(invoiceOf(otherProject), QString());
    EXPECT_EQ(invoiceOf(nextWeek), QString());
    EXPECT_EQ(expenseInvoices(),
              (QStringList{QStringLiteral("INV-000001"), QStringLiteral("INV-000001"), QString(), QString()}));
}

TEST_P(InvoicingTest, PrepareInvoiceNumbersMarksAndBuildsTheReportConditions) {
    const int record = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(3, 9, 0), at(3, 10, 0));
    m_config->strWhere = kWeekOfP1;
    const PreparedInvoice prepared = PrepareInvoice(*m_dm, QString(), kWeekOfP1, QDate(2026, 3, 8), QDate(2026, 3, 2));
    EXPECT_EQ(prepared.invoice, QStringLiteral("2026000001"));
    EXPECT_EQ(invoiceOf(record), prepared.invoice);
    EXPECT_EQ(prepared.reportCondition, QStringLiteral("Invoice = '2026000001'"));
    EXPECT_TRUE(prepared.subReportCondition.startsWith(
        QStringLiteral(" WHERE Invoice = '2026000001' AND ProjectID = 'P1' AND ExpenseDate Between ")));
    EXPECT_TRUE(prepared.subReportCondition.endsWith(QStringLiteral(" ORDER BY ProjectID, TaskID")));
    // The sub-report's condition is SQL the engine runs on the expenses.
    EXPECT_NO_THROW(m_dm->exec(QStringLiteral("SELECT * FROM Expenses") + prepared.subReportCondition));
}

TEST_P(InvoicingTest, MarkPrintedNeedsAFilter) {
    const int inWeek = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    const int other = addRecord(QStringLiteral("alice"), QStringLiteral("P2"), at(2, 9, 0), at(2, 10, 0));
    const auto printed = [&](int id) {
        return m_dm->scalar(QStringLiteral("SELECT Printed FROM TimeHist WHERE ID = ?"), {id}).toInt();
    };
    m_config->strWhere.clear();
    MarkPrinted(*m_dm);
    EXPECT_EQ(printed(inWeek), 0);
    m_config->strWhere = kWeekOfP1;
    MarkPrinted(*m_dm);
    EXPECT_EQ(printed(inWeek), 1);
    EXPECT_EQ(printed(other), 0);
}

TEST(ExpenseCondition, TheTimeRangeBecomesTheExpenseDateRange) {
    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows;
    FakeClock clock;
    TConfig config(prompt, clock);
    Session session = Session::OfDesktopUser();
    TDM dm(config, session, prompt, windows, clock); // SQLite literals; no connection needed
    const QString range = QStringLiteral("ExpenseDate Between '2026-03-02' And '2026-03-08 23:59:59.999'");
    const QString times = QStringLiteral("StartTime Between '2026-03-02 00:00:00.000' And '2026-03-08 23:59:59.999'");
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("ProjectID = 'P1' AND ") + times + QStringLiteral(" AND EndTime IS NOT Null"),
         QStringLiteral("ProjectID = 'P1' AND ") + range},
        {times + QStringLiteral(" AND EndTime IS NOT Null"), range},
        {QStringLiteral("EndTime IS NOT Null AND ") + times, range},
        {QStringLiteral("ClientID = 'C' AND ") + times + QStringLiteral(" AND TaskID = 'T'"),
         QStringLiteral("ClientID = 'C' AND ") + range},
        {QStringLiteral("LoginID = 'x' AND EndTime IS NOT Null"), QStringLiteral("LoginID = 'x'")},
        {QString(), QString()},
    };
    for (const auto& [condition, expected] : cases)
        EXPECT_EQ(ExpenseCondition(dm, condition, QDate(2026, 3, 8), QDate(2026, 3, 2)), expected)
            << condition.toStdString();
}

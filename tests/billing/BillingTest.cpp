#include "DataStoreFixture.h"

#include "app/DateTimeText.h"
#include "app/Session.h"
#include "billing/TfrmBilling.h"
#include "comm/TMail.h"
#include "data/InvoiceRecords.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportPreviewer.h"
#include "reports/prepared/PreparedReport.h"
#include "reports/window/ShippedReports.h"
#include "reports/window/TfrmReports.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <atomic>
#include <thread>

namespace {

// Produces the report instead of showing it.
class GeneratingPreviewer : public ReportPreviewer {
public:
    void showPreview(ReportEngine& engine) override { engine.prepareReport(); }
};

class BillingTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const QString& client : {QStringLiteral("ACME"), QStringLiteral("NORTH")})
            m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Active) VALUES (?, ?, 1)"),
                       {client, client + QStringLiteral(" Ltd")});
        m_config->IDsInFirstColumn = true;
        QDir().mkpath(m_config->ReportsPath);
    }

    std::unique_ptr<TfrmBilling> openBilling(const QString& client = QString()) {
        m_mail = std::make_unique<TMail>(m_config->MailServer);
        m_reports = std::make_unique<TfrmReports>(*m_config, *m_dm, m_prompt, m_windows, m_clock, *m_mail);
        return std::make_unique<TfrmBilling>(*m_config, *m_dm, m_prompt, m_windows, m_clock, *m_reports, client);
    }
    int addTime(const QString& client, const QDateTime& start, const QString& invoice = QString()) {
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, StartTime, EndTime, Invoice) "
                                  "VALUES ('alice', ?, ?, ?, ?)"),
                   {client, m_dm->bindable(start), m_dm->bindable(start.addSecs(3600)), invoice});
        return m_dm->scalar(QStringLiteral("SELECT MAX(ID) FROM TimeHist")).toInt();
    }
    int addExpense(const QString& client, const QDateTime& date) {
        m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ClientID, ExpenseDate, Amount) "
                                  "VALUES ('taxi', ?, ?, 12.5)"),
                   {client, m_dm->bindable(date)});
        return m_dm->scalar(QStringLiteral("SELECT MAX(ExpenseID) FROM Expenses")).toInt();
    }
    QString timeInvoice(int id) const {
        return m_dm->scalar(QStringLiteral("SELECT Invoice FROM TimeHist WHERE ID = ?"), {id}).toString();
    }
    QString expenseInvoice(int id) const {
        return m_dm->scalar(QStringLiteral("SELECT Invoice FROM Expenses WHERE ExpenseID = ?"), {id}).toString();
    }
    QVariantList invoiceRow(const QString& number) const {
        QSqlQuery query = m_dm->exec(
            QStringLiteral("SELECT Client, InvoiceDate, PaidDate, Paid FROM Invoices WHERE Invoice = ?"), {number});
        if (!query.next())
            return {};
        return {query.value(0).toString(), TDM::toDate(query.value(1)), TDM::toDate(query.value(2)),
                query.value(3).toInt()};
    }
    static QDateTime jan(int day, int hour, int minute = 0) {
        return WallDateTime(QDate(2024, 1, day), QTime(hour, minute));
    }
    void choose(TfrmBilling& billing, const QString& client) {
        billing.ClientChosen(IndexOfID(client, billing.cboClient, true));
    }

    void TearDown() override {
        m_reports.reset();
        DataStoreTest::TearDown();
    }

    std::unique_ptr<TMail> m_mail;
    std::unique_ptr<TfrmReports> m_reports;
};
CHV_INSTANTIATE_ENGINES(BillingTest);

} // namespace

TEST_P(BillingTest, SaveStampsTheClientsRecordsOfTheChosenRange) {
    struct Case {
        bool allOutstanding;
        QList<bool> stamped; // per record below, time records and expenses alike
    };
    // The records: ACME at the first moment of the range, inside it, on its last day after midnight, before it,
    // one already billed on another invoice; and a record of NORTH inside the range.
    const QList<QPair<QString, QDateTime>> records{
        {QStringLiteral("ACME"), jan(1, 0)},
        {QStringLiteral("ACME"), jan(6, 23, 30)},
        {QStringLiteral("ACME"), jan(7, 0, 1)},
        {QStringLiteral("ACME"), WallDateTime(QDate(2023, 12, 31), QTime(9, 0))},
        {QStringLiteral("ACME"), jan(3, 10)},
        {QStringLiteral("NORTH"), jan(3, 10)}};
    const QList<Case> cases{{true, {true, true, true, true, true, false}},
                            {false, {true, true, false, false, true, false}}};
    for (const Case& c : cases) {
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_dm->exec(QStringLiteral("DELETE FROM Expenses"));
        QList<int> times, expenses;
        for (int i = 0; i < records.size(); ++i) {
            times << addTime(records[i].first, records[i].second, i == 4 ? QStringLiteral("OLD1") : QString());
            expenses << addExpense(records[i].first, records[i].second);
        }
        auto billing = openBilling();
        billing->New();
        const QString number = billing->edtInvoice;
        choose(*billing, QStringLiteral("ACME"));
        billing->chkAllOutstanding = c.allOutstanding;
        billing->edtFromDate = QDate(2024, 1, 1);
        billing->edtToDate = QDate(2024, 1, 7);
        ASSERT_TRUE(billing->Save()) << m_prompt.lastText().toStdString();
        for (int i = 0; i < records.size(); ++i) {
            const QString expected = c.stamped[i] ? number : (i == 4 ? QStringLiteral("OLD1") : QString());
            EXPECT_EQ(timeInvoice(times[i]), expected) << "time record " << i << " all " << c.allOutstanding;
            EXPECT_EQ(expenseInvoice(expenses[i]), expected) << "expense " << i << " all " << c.allOutstanding;
        }
        EXPECT_EQ(invoiceRow(number).value(0).toString(), QStringLiteral("ACME"));
        EXPECT_FALSE(billing->btnSave.enabled);
        EXPECT_FALSE(billing->DetailsEditable);
    }
}

TEST_P(BillingTest, SaveWithoutAClientIsRefusedAndStampsNothing) {
    const int time = addTime(QStringLiteral("ACME"), jan(2, 9));
    const int expense = addExpense(QStringLiteral("NORTH"), jan(2, 9));
    auto billing = openBilling();
    billing->New();
    billing->DetailChanged();
    EXPECT_FALSE(billing->Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Choose the client of the invoice before saving it."));
    EXPECT_EQ(timeInvoice(time), QString());
    EXPECT_EQ(expenseInvoice(expense), QString());
    EXPECT_EQ(invoiceRow(billing->edtInvoice).value(0).toString(), QString());
    EXPECT_TRUE(billing->DetailsEditable);
}

TEST_P(BillingTest, PaidDateMayEqualTheInvoiceDateButNotPrecedeIt) {
    auto billing = openBilling();
    billing->New();
    choose(*billing, QStringLiteral("ACME"));
    billing->edtInvoiceDate = QDate(2024, 2, 10);
    billing->edtPaidDate = QDate(2024, 2, 9);
    billing->chkPaid = Qt::Checked;
    EXPECT_FALSE(billing->Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Your invoice date cannot be sooner that the pay date."));
    EXPECT_EQ(billing->FocusedField, QStringLiteral("edtInvoiceDate"));
    EXPECT_TRUE(billing->DetailsEditable);
    EXPECT_EQ(invoiceRow(billing->edtInvoice).value(0).toString(), QString());

    billing->edtPaidDate = QDate(2024, 2, 10);
    ASSERT_TRUE(billing->Save());
    EXPECT_EQ(invoiceRow(billing->edtInvoice),
              (QVariantList{QStringLiteral("ACME"), QDate(2024, 2, 10), QDate(2024, 2, 10), 1}));
}

TEST_P(BillingTest, NewThenCloseLeavesTheNumberedRowAndNewThenSaveLeavesTheLoadedInvoiceAlone) {
    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice, Client, InvoiceDate, Paid) VALUES ('INV-000001', "
                              "'NORTH', ?, 1)"),
               {m_dm->bindable(jan(5, 0))});
    {
        auto billing = openBilling();
        EXPECT_EQ(billing->InvoiceID, QStringLiteral("INV-000001"));
        EXPECT_EQ(billing->SelectedClientID(), QStringLiteral("NORTH"));
        billing->New();
        EXPECT_TRUE(billing->CloseQuery());
        const QVariantList left = invoiceRow(billing->edtInvoice);
        ASSERT_FALSE(left.isEmpty());
        EXPECT_EQ(left.value(0).toString(), QString());
        EXPECT_EQ(left.value(1).toDate(), m_clock.today());
    }
    auto billing = openBilling();
    billing->New();
    const QString number = billing->edtInvoice;
    choose(*billing, QStringLiteral("ACME"));
    billing->edtInvoiceDate = QDate(2024, 3, 1);
    ASSERT_TRUE(billing->Save());
    EXPECT_EQ(invoiceRow(number), (QVariantList{QStringLiteral("ACME"), QDate(2024, 3, 1), InvoiceNoPaidDate(), 0}));
    EXPECT_EQ(invoiceRow(QStringLiteral("INV-000001")),
              (QVariantList{QStringLiteral("NORTH"), QDate(2024, 1, 5), QDate(), 1}));
    billing->SelectInvoice(billing->CurrentInvoice);
    EXPECT_EQ(billing->edtPaidDate, QDate());
}

TEST_P(BillingTest, DeleteKeepsTheNumberInTheRecordsAndCloseAsksForUnsavedChanges) {
    const int time = addTime(QStringLiteral("ACME"), jan(2, 9));
    const int expense = addExpense(QStringLiteral("ACME"), jan(2, 9));
    auto billing = openBilling(QStringLiteral("ACME"));
    billing->New();
    const QString number = billing->edtInvoice;
    choose(*billing, QStringLiteral("ACME"));
    ASSERT_TRUE(billing->Save());
    EXPECT_EQ(billing->TimeRecords.size(), 1);
    EXPECT_EQ(billing->Expenses.size(), 1);

    m_prompt.answers.enqueue(PromptButton::No);
    billing->Delete();
    EXPECT_TRUE(InvoiceExists(*m_dm, number));
    m_prompt.answers.enqueue(PromptButton::Yes);
    billing->Delete();
    EXPECT_FALSE(InvoiceExists(*m_dm, number));
    EXPECT_EQ(timeInvoice(time), number);
    EXPECT_EQ(expenseInvoice(expense), number);

    billing->New();
    choose(*billing, QStringLiteral("ACME"));
    m_prompt.answers.enqueue(PromptButton::Cancel);
    EXPECT_FALSE(billing->CloseQuery());
    m_prompt.answers.enqueue(PromptButton::No);
    EXPECT_TRUE(billing->CloseQuery());
}

TEST_P(BillingTest, TwoWorkstationsCreatingInvoicesAtOnceGetDistinctNumbers) {
    m_config->InvoicePrefix = QStringLiteral("INV-");
    constexpr int perWorkstation = 10;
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
        TMail mail(m_config->MailServer);
        TfrmReports reports(*m_config, dm, prompt, windows, m_clock, mail);
        TfrmBilling billing(*m_config, dm, prompt, windows, m_clock, reports, QString());
        for (int i = 0; i < perWorkstation; ++i) {
            billing.New();
            numbers[index] << billing.edtInvoice;
        }
        for (const auto& message : prompt.messages) {
            ++failures;
            ADD_FAILURE() << message.text.toStdString();
        }
        dm.Disconnect();
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    QSet<QString> distinct;
    for (const QStringList& list : numbers)
        for (const QString& number : list)
            distinct.insert(number);
    EXPECT_EQ(distinct.size(), 2 * perWorkstation);
    EXPECT_FALSE(distinct.contains(QString()));
}

// The invoice of a new number for one client: its time records and expenses priced, taxed and totalled to the
// cent, then with ArchiveAfterInvoice moved to the archive. With CHV_REPORT_PAGES=folder the invoice is left there
// as PDF and PNG.
TEST_P(BillingTest, PreviewProducesTheInvoiceOfTheChosenClient) {
    ShippedReports::installInto(m_config->ReportsPath);
    m_config->SalesTax = 0.08;
    m_config->ArchiveAfterInvoice = true;
    m_dm->exec(QStringLiteral("UPDATE Clients SET Rate = 95 WHERE ClientID = 'ACME'"));
    m_dm->exec(QStringLiteral("UPDATE Clients SET Rate = 110 WHERE ClientID = 'NORTH'"));
    addTime(QStringLiteral("ACME"), jan(3, 9));  // 1 hour
    addTime(QStringLiteral("ACME"), jan(4, 13)); // 1 hour
    addTime(QStringLiteral("NORTH"), jan(4, 9));
    addExpense(QStringLiteral("ACME"), jan(4, 8)); // 12.50
    auto billing = openBilling();
    GeneratingPreviewer previewer;
    m_reports->engine().setPreviewer(&previewer);
    // No printer is set up: the preview still makes the invoice, printing says why it cannot.
    m_reports->defaultPrinterName = [] { return QString(); };
    billing->New();
    const QString number = billing->edtInvoice;
    choose(*billing, QStringLiteral("ACME"));
    ASSERT_TRUE(billing->Save());
    billing->Print();
    EXPECT_TRUE(m_prompt.lastText().startsWith(QStringLiteral("There is no default printer.")))
        << m_prompt.lastText().toStdString();
    EXPECT_EQ(m_reports->engine().preparedReport(), nullptr);
    m_prompt.messages.clear();
    billing->Preview();
    EXPECT_EQ(m_prompt.texts(), QStringList());
    const PreparedReport* invoice = m_reports->engine().preparedReport();
    ASSERT_NE(invoice, nullptr);
    QStringList due;
    for (const PreparedPage& page : invoice->pages)
        for (const PreparedItem& item : page.items)
            if (invoice->originOf(item).objectName == QLatin1String("Due"))
                due << item.text;
    // 2 h x 95 + 12.50 = 202.50; tax 16.20; total 218.70.
    ASSERT_EQ(due.size(), 1);
    EXPECT_TRUE(due.first().contains(QStringLiteral("218.70")) || due.first().contains(QStringLiteral("218,70")))
        << due.first().toStdString();
    const QString pages = qEnvironmentVariable("CHV_REPORT_PAGES");
    if (!pages.isEmpty()) {
        const QString base = QDir(pages).filePath(QStringLiteral("Billing-") + GetParam());
        m_reports->engine().exportToPdf(base + QStringLiteral(".pdf"));
        m_reports->engine().renderPage(0, 96).save(base + QStringLiteral(".png"));
    }
    m_reports->engine().setPreviewer(nullptr);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Archive WHERE Invoice = ?"), {number}).toInt(), 2);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice = ?"), {number}).toInt(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral(
                               "SELECT COUNT(*) FROM TimeHist WHERE ClientID = 'NORTH' AND COALESCE(Invoice, '') = ''"))
                  .toInt(),
              1);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Expenses WHERE Invoice = ?"), {number}).toInt(), 1);
}

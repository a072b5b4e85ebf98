/*
 * Drives the billing form TfrmBilling against the database fixture, once for each parameter
 * CHV_INSTANTIATE_ENGINES supplies. Records go straight into TimeHist and Expenses. The form is
 * then opened, told New, given a client and dates, and asked to Save, Delete, CloseQuery, Preview
 * or Print. Assertions read back which invoice each record and expense carries and what its
 * Invoices row holds. Answers queued on ScriptedPrompt before a call decide each confirmation, and
 * its last text explains a refusal. The last test also builds an InvoiceRun and InvoiceOutput over
 * the same data to check archiving after output.
 */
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

#include <QDir>
#include <QSqlQuery>

namespace {

// Produces the report instead of showing it.
class GeneratingPreviewer : public ReportPreviewer {
public:
    // Preparing the report instead of opening a preview leaves the result in
    // engine.preparedReport(), where the test reads the printed values.
    void showPreview(ReportEngine& engine) override { engine.prepareReport(); }
};

class BillingTest : public DataStoreTest {
protected:
    // Returning early after a skip or fatal failure in the base setup keeps the client inserts
    // from running on a fixture that did not start. Both clients are active and named "<ID> Ltd".
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const QString& client : {QStringLiteral("ACME"), QStringLiteral("NORTH")})
            m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Active) VALUES (?, ?, 1)"),
                       {client, client + QStringLiteral(" Ltd")});
        m_config->IDsInFirstColumn = true;
        // The reports folder must exist before templates are installed into it or output files are
        // written under it.
        QDir().mkpath(m_config->ReportsPath);
    }

    // Each call replaces m_mail with a new TMail built from MailServer and hands it to the form by
    // reference along with the fixture's config, store, prompt, windows and clock.
    std::unique_ptr<TfrmBilling> openBilling(const QString& client = QString()) {
        m_mail = std::make_unique<TMail>(m_config->MailServer);
        return std::make_unique<TfrmBilling>(*m_config, *m_dm, m_prompt, m_windows, m_clock, *m_mail, client);
    }
    // Inserts a one-hour record for login alice starting at start, unbilled unless an invoice is
    // given. Its ID is read back as MAX(ID), which assumes the new row has the highest ID.
    int addTime(const QString& client, const QDateTime& start, const QString& invoice = QString()) {
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, StartTime, EndTime, Invoice) "
                                  "VALUES ('alice', ?, ?, ?, ?)"),
                   {client, m_dm->bindable(start), m_dm->bindable(start.addSecs(3600)), invoice});
        return m_dm->scalar(QStringLiteral("SELECT MAX(ID) FROM TimeHist")).toInt();
    }
    // Same pattern for a 12.50 taxi expense on date, its ID read back as MAX(ExpenseID).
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
    // Returns Client, InvoiceDate, PaidDate and Paid for one invoice, with both dates reduced to
    // QDate by TDM::toDate. An unknown number gives an empty list, so value(0) then reads as an
    // empty string.
    QVariantList invoiceRow(const QString& number) const {
        QSqlQuery query = m_dm->exec(
            QStringLiteral("SELECT Client, InvoiceDate, PaidDate, Paid FROM Invoices WHERE Invoice = ?"), {number});
        if (!query.next())
            return {};
        return {query.value(0).toString(), TDM::toDate(query.value(1)), TDM::toDate(query.value(2)),
                query.value(3).toInt()};
    }
    // Wall-clock time on a day of January 2024, the month every range here uses.
    static QDateTime jan(int day, int hour, int minute = 0) {
        return WallDateTime(QDate(2024, 1, day), QTime(hour, minute));
    }
    // Finds the client's row in cboClient by ID and runs the form's ClientChosen handler with it,
    // as a pick from the list would.
    void choose(TfrmBilling& billing, const QString& client) {
        billing.ClientChosen(IndexOfID(client, billing.cboClient, true));
    }

    // Counts every Invoices row, used to prove that refused or cancelled actions wrote none.
    int invoiceCount() const { return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt(); }

    std::unique_ptr<TMail> m_mail;
};
CHV_INSTANTIATE_ENGINES(BillingTest);

} // namespace

// With allOutstanding the date range is ignored and every earlier unbilled ACME record is stamped,
// so the 31 December record is billed only in that case. The range 1 to 7 January takes 00:00 on
// the 1st and 00:01 on the 7th, so the To date covers its whole day. NORTH's record is never
// stamped.
TEST_P(BillingTest, SaveIssuesTheClientsOutstandingRecordsOfTheChosenRange) {
    struct Case {
        bool allOutstanding;
        QList<bool> stamped; // per record below, time records and expenses alike
    };
    // The records: ACME at the first moment of the range, inside it, on its last day, before it, one already
    // billed on another invoice (never billed again); and a record of NORTH inside the range.
    const QList<QPair<QString, QDateTime>> records{
        {QStringLiteral("ACME"), jan(1, 0)},
        {QStringLiteral("ACME"), jan(6, 23, 30)},
        {QStringLiteral("ACME"), jan(7, 0, 1)},
        {QStringLiteral("ACME"), WallDateTime(QDate(2023, 12, 31), QTime(9, 0))},
        {QStringLiteral("ACME"), jan(3, 10)},
        {QStringLiteral("NORTH"), jan(3, 10)}};
    const QList<Case> cases{{true, {true, true, true, true, false, false}},
                            {false, {true, true, true, false, false, false}}};
    for (const Case& c : cases) {
        // Each case starts from empty time and expense tables. Invoices from the earlier case
        // remain, so each Save issues a fresh number.
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_dm->exec(QStringLiteral("DELETE FROM Expenses"));
        QList<int> times, expenses;
        for (int i = 0; i < records.size(); ++i) {
            // Record 4 is created already billed on OLD1, while its expense is created without an
            // invoice.
            times << addTime(records[i].first, records[i].second, i == 4 ? QStringLiteral("OLD1") : QString());
            expenses << addExpense(records[i].first, records[i].second);
        }
        auto billing = openBilling();
        billing->New();
        choose(*billing, QStringLiteral("ACME"));
        billing->chkAllOutstanding = c.allOutstanding;
        billing->edtFromDate = QDate(2024, 1, 1);
        billing->edtToDate = QDate(2024, 1, 7);
        ASSERT_TRUE(billing->Save()) << m_prompt.lastText().toStdString();
        const QString number = billing->edtInvoice;
        for (int i = 0; i < records.size(); ++i) {
            // The record on OLD1 stays there; the expense of its day was on no invoice.
            const QString time = i == 4 ? QStringLiteral("OLD1") : c.stamped[i] ? number : QString();
            // An expense is expected on the new invoice when its record is stamped, or when it is
            // record 4's, because that expense was free even though its time record was not.
            const QString expense = c.stamped[i] || i == 4 ? number : QString();
            EXPECT_EQ(timeInvoice(times[i]), time) << "time record " << i << " all " << c.allOutstanding;
            EXPECT_EQ(expenseInvoice(expenses[i]), expense) << "expense " << i << " all " << c.allOutstanding;
        }
        // After a successful Save the form disables Save and makes the details read-only.
        EXPECT_EQ(invoiceRow(number).value(0).toString(), QStringLiteral("ACME"));
        EXPECT_FALSE(billing->btnSave.enabled);
        EXPECT_FALSE(billing->DetailsEditable);
    }
}

// DetailChanged is called as an edit would be, yet no client is chosen. Save must refuse with the
// prompt text, stamp neither the ACME record nor the NORTH expense, write no invoice and leave the
// details editable.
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
    EXPECT_EQ(invoiceCount(), 0);
    EXPECT_TRUE(billing->DetailsEditable);
}

// A paid date of 9 February against an invoice date of 10 February is refused and focus moves to
// the paid date field. Setting the paid date to 10 February, the same day, is accepted, and both
// dates plus Paid=1 are stored.
TEST_P(BillingTest, PaidDateMayEqualTheInvoiceDateButNotPrecedeIt) {
    addTime(QStringLiteral("ACME"), jan(2, 9));
    auto billing = openBilling();
    billing->New();
    choose(*billing, QStringLiteral("ACME"));
    billing->edtInvoiceDate = QDate(2024, 2, 10);
    billing->edtPaidDate = QDate(2024, 2, 9);
    billing->chkPaid = Qt::Checked;
    EXPECT_FALSE(billing->Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("The paid date cannot be earlier than the invoice date."));
    EXPECT_EQ(billing->FocusedField, QStringLiteral("edtPaidDate"));
    EXPECT_TRUE(billing->DetailsEditable);
    EXPECT_EQ(invoiceCount(), 0);

    billing->edtPaidDate = QDate(2024, 2, 10);
    ASSERT_TRUE(billing->Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(invoiceRow(billing->edtInvoice),
              (QVariantList{QStringLiteral("ACME"), QDate(2024, 2, 10), QDate(2024, 2, 10), 1}));
}

// New writes nothing until Save; an unpaid invoice has no paid date (the day zero older versions stored reads as
// none); saving an issued invoice's details never bills more records.
TEST_P(BillingTest, NewWritesNothingAndSavingDetailsNeverRestamps) {
    // Seeds an unpaid NORTH invoice whose PaidDate column holds the start of InvoiceNoPaidDate(),
    // which the opened form must show as no date.
    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice, Client, InvoiceDate, PaidDate, Paid) VALUES "
                              "('INV-000001', 'NORTH', ?, ?, 0)"),
               {m_dm->bindable(jan(5, 0)), m_dm->bindable(WallDayStart(InvoiceNoPaidDate()))});
    {
        auto billing = openBilling();
        // Opening the form shows the existing invoice's number and client before any New. After
        // New the number field shows NewInvoiceText. CloseQuery then agrees to close, and the row
        // count stays at one.
        EXPECT_EQ(billing->InvoiceID, QStringLiteral("INV-000001"));
        EXPECT_EQ(billing->SelectedClientID(), QStringLiteral("NORTH"));
        EXPECT_EQ(billing->edtPaidDate, QDate());
        billing->New();
        EXPECT_EQ(billing->edtInvoice, TfrmBilling::NewInvoiceText());
        EXPECT_TRUE(billing->CloseQuery());
        EXPECT_EQ(invoiceCount(), 1);
    }
    // A fresh form issues an unpaid ACME invoice dated 1 March. Its PaidDate column is NULL rather
    // than a placeholder date, and the NORTH invoice keeps its client.
    const int first = addTime(QStringLiteral("ACME"), jan(2, 9));
    auto billing = openBilling();
    billing->New();
    choose(*billing, QStringLiteral("ACME"));
    billing->edtInvoiceDate = QDate(2024, 3, 1);
    ASSERT_TRUE(billing->Save()) << m_prompt.lastText().toStdString();
    const QString number = billing->edtInvoice;
    EXPECT_EQ(invoiceRow(number), (QVariantList{QStringLiteral("ACME"), QDate(2024, 3, 1), QDate(), 0}));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT PaidDate FROM Invoices WHERE Invoice = ?"), {number}).isNull(), true);
    EXPECT_EQ(invoiceRow(QStringLiteral("INV-000001")).value(0).toString(), QStringLiteral("NORTH"));

    // A record punched later stays outstanding when the invoice is paid.
    const int later = addTime(QStringLiteral("ACME"), jan(3, 9));
    // Editing to mark the invoice paid on 5 March and saving must keep first on the invoice and
    // leave later unbilled, though both are ACME records.
    billing->Edit();
    billing->chkPaid = Qt::Checked;
    billing->edtPaidDate = QDate(2024, 3, 5);
    billing->DetailChanged();
    ASSERT_TRUE(billing->Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(timeInvoice(first), number);
    EXPECT_EQ(timeInvoice(later), QString());
    EXPECT_EQ(invoiceRow(number), (QVariantList{QStringLiteral("ACME"), QDate(2024, 3, 1), QDate(2024, 3, 5), 1}));
}

// Delete asks first. No keeps the invoice. Yes removes its row, while the time record and expense
// keep the deleted number. A new invoice with a chosen client then makes CloseQuery ask: Cancel
// keeps the form open and No lets it close.
TEST_P(BillingTest, DeleteKeepsTheNumberInTheRecordsAndCloseAsksForUnsavedChanges) {
    const int time = addTime(QStringLiteral("ACME"), jan(2, 9));
    const int expense = addExpense(QStringLiteral("ACME"), jan(2, 9));
    auto billing = openBilling(QStringLiteral("ACME"));
    billing->New();
    choose(*billing, QStringLiteral("ACME"));
    ASSERT_TRUE(billing->Save());
    const QString number = billing->edtInvoice;
    // After Save the form lists the one time record and one expense now carrying the number.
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

// A user-level login with security on makes no invoices.
TEST_P(BillingTest, AUserLevelLoginCannotIssueInvoices) {
    // With security on and level "U", InvoiceRun::refusal gives a reason, New leaves the details
    // locked, and Save stamps and writes nothing. Level "M" clears the refusal, but DataReadOnly
    // brings back one with its own message.
    const int time = addTime(QStringLiteral("ACME"), jan(2, 9));
    m_config->Security = true;
    m_session.SecurityLevel = QStringLiteral("U");
    EXPECT_TRUE(InvoiceRun::refusal(*m_config, m_session).has_value());
    auto billing = openBilling();
    billing->New();
    EXPECT_FALSE(billing->DetailsEditable);
    choose(*billing, QStringLiteral("ACME"));
    EXPECT_FALSE(billing->Save());
    EXPECT_EQ(timeInvoice(time), QString());
    EXPECT_EQ(invoiceCount(), 0);
    m_session.SecurityLevel = QStringLiteral("M");
    EXPECT_FALSE(InvoiceRun::refusal(*m_config, m_session).has_value());
    m_config->DataReadOnly = true;
    EXPECT_EQ(InvoiceRun::refusal(*m_config, m_session), QStringLiteral("Only administrators may view this table."));
}

// The loaded invoice is produced from the records that carry its number: its time records and expenses priced,
// taxed and totalled to the cent. Preview archives nothing; with ArchiveAfterInvoice the records move to the
// archive once the invoice went out. With CHV_REPORT_PAGES=folder the invoice is left there as PDF and PNG.
TEST_P(BillingTest, PreviewProducesTheLoadedInvoiceAndOnlyOutputArchives) {
    // Templates are installed first so Preview and Print find the invoice layout. Worked: ACME at
    // 95 an hour for 2 hours is 190.00, and the 12.50 expense brings it to 202.50. Tax at 8% is
    // 16.20, for a total of 218.70. NORTH's hour at 110 must not appear.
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
    ReportEngine& engine = billing->reportRun().engine();
    GeneratingPreviewer previewer;
    engine.setPreviewer(&previewer);
    // No printer is set up: the preview still makes the invoice, printing says why it cannot.
    billing->reportRun().defaultPrinterName = [] { return QString(); };
    billing->New();
    // Preview on a New invoice that was never saved is refused with a prompt instead of producing
    // a report.
    billing->Preview();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Save the new invoice before you preview or print it."));
    choose(*billing, QStringLiteral("ACME"));
    ASSERT_TRUE(billing->Save());
    const QString number = billing->edtInvoice;
    // Print fails for lack of a default printer and prepares no report, so preparedReport() stays
    // null until the preview.
    billing->Print();
    EXPECT_TRUE(m_prompt.lastText().startsWith(QStringLiteral("There is no default printer.")))
        << m_prompt.lastText().toStdString();
    EXPECT_EQ(engine.preparedReport(), nullptr);
    // Messages are cleared so the preview can be shown to add none.
    m_prompt.messages.clear();
    billing->Preview();
    EXPECT_EQ(m_prompt.texts(), QStringList());
    const PreparedReport* invoice = engine.preparedReport();
    ASSERT_NE(invoice, nullptr);
    // Collects the text of every printed item that came from the report object named "Due". Either
    // decimal separator passes the check that follows.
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
        engine.exportToPdf(base + QStringLiteral(".pdf"));
        engine.renderPage(0, 96).save(base + QStringLiteral(".png"));
    }
    // The previewer is a local declared after billing and destroyed before it, so the engine is
    // detached from it first.
    engine.setPreviewer(nullptr);
    // The preview moved nothing.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Archive")).toInt(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice = ?"), {number}).toInt(), 2);

    // Written as PDF, the invoice went out: its records move to the archive, and a reprint still finds them.
    InvoiceRun invoices(*m_dm);
    // InvoiceOutput issues the invoice to PDF through the form's report run. With
    // ArchiveAfterInvoice both time records move to Archive, yet document(number) still totals
    // 21870 cents from them. NORTH's record stays unbilled and the expense stays in Expenses.
    InvoiceOutput output(*m_dm, invoices, billing->reportRun());
    const QString pdf = QDir(m_config->ReportsPath).filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(output.outputIssued(number, output.templateFile(), ptPdf, pdf));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Archive WHERE Invoice = ?"), {number}).toInt(), 2);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice = ?"), {number}).toInt(), 0);
    EXPECT_EQ(invoices.document(number).totalCents, 21870);
    EXPECT_EQ(m_dm->scalar(QStringLiteral(
                               "SELECT COUNT(*) FROM TimeHist WHERE ClientID = 'NORTH' AND COALESCE(Invoice, '') = ''"))
                  .toInt(),
              1);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Expenses WHERE Invoice = ?"), {number}).toInt(), 1);
}

/*
 * Checks invoicing end to end against the database fixture. SetUp seeds clients, projects and
 * tasks with their own rates, two currencies, an older invoice, and time records and expenses
 * named in their text. It then wires a ReportRun, an InvoiceRun and an InvoiceOutput over the same
 * store. The sequence test replays named steps through apply and snapshots the tables before each
 * one. After each step it calls checkInvariants, which holds every name to the first invoice it
 * was seen on. Two further tests pin the week's amounts and the handling of foreign-currency
 * expenses.
 */
#include "DataStoreFixture.h"

#include "billing/InvoiceOutput.h"
#include "billing/InvoiceRun.h"
#include "comm/TMail.h"
#include "reports/engine/ReportPreviewer.h"
#include "reports/prepared/PreparedReport.h"
#include "reports/run/ReportRun.h"
#include "reports/window/ShippedReports.h"
#include "reports/window/TfrmReports.h"

#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// Produces the report instead of showing it.
class GeneratingPreviewer : public ReportPreviewer {
public:
    // Preparing instead of showing keeps the produced report in the engine for printedDue to read.
    void showPreview(ReportEngine& engine) override { engine.prepareReport(); }
};

// Every way an invoice is made or printed, run in sequences after each of which the billing invariants hold: no
// record or expense changes its invoice once it has one, no open, non-billable, holiday or other client's record
// is billed, every invoice's total is the sum of what it prints, and a refused run changes nothing.
class InvoiceRunTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Invoice numbers take the "INV" prefix, hours round to the quarter, and sales tax is 19%.
        // Rates sit on clients (90, 110), project P2 (60) and task T1 (33.33). The expected
        // amounts below show T1's rate winning over P1's 0, and P2's 60 applying where T2's rate
        // is 0.
        m_config->IDsInFirstColumn = true;
        m_config->InvoicePrefix = QStringLiteral("INV");
        m_config->Round = 0.25;
        m_config->SalesTax = 0.19;
        QDir().mkpath(m_config->ReportsPath);
        ShippedReports::installInto(m_config->ReportsPath);
        exec("INSERT INTO Clients (ClientID, Name, Rate, Active) VALUES ('ACME', 'Acme Ltd', 90, 1)");
        exec("INSERT INTO Clients (ClientID, Name, Rate, Active) VALUES ('NORTH', 'North Ltd', 110, 1)");
        exec("INSERT INTO Projects (ProjectID, Description, ClientID, Rate, Active) VALUES ('P1', 'Site', 'ACME', 0, "
             "1)");
        exec("INSERT INTO Projects (ProjectID, Description, ClientID, Rate, Active) VALUES ('P2', 'Shop', 'ACME', 60, "
             "1)");
        exec("INSERT INTO Projects (ProjectID, Description, ClientID, Rate, Active) VALUES ('N1', 'Dock', 'NORTH', 0, "
             "1)");
        exec(
            "INSERT INTO Tasks (TaskID, Description, ProjectID, Rate, Active) VALUES ('T1', 'Design', 'P1', 33.33, 1)");
        exec("INSERT INTO Tasks (TaskID, Description, ProjectID, Rate, Active) VALUES ('T2', 'Build', 'P2', 0, 1)");
        // USD converts at 0.5. XTS has rate 0, so its expense is never converted and stays
        // outstanding. OLD000001 is the paid invoice r10 already carries.
        exec("INSERT INTO Currencies (Currency, Description, Symbol, ExchangeRate) VALUES (1, 'USD', '$', 0.5)");
        exec("INSERT INTO Currencies (Currency, Description, Symbol, ExchangeRate) VALUES (2, 'XTS', 'X', 0)");
        exec("INSERT INTO Invoices (Invoice, Client, Paid) VALUES ('OLD000001', 'ACME', 1)");
        // Each record names itself in its comment. r1-r3 lie in the week of 1 to 7 January (r3 at the last
        // day's end), r4 at the first moment after it; r5 is open, r6 not billable, r7 a holiday, r8 another
        // login's, r9 another client's, r10 already billed.
        addTime("r1", "alice", "ACME", "P1", "T1", day(2, 9, 0), day(2, 9, 14));
        addTime("r2", "alice", "ACME", "P1", "T1", day(3, 9, 0), day(3, 9, 16));
        addTime("r3", "alice", "ACME", "P2", "T2", day(7, 22, 0), day(7, 23, 59, 59));
        addTime("r4", "alice", "ACME", "P1", "T1", day(8, 0, 0), day(8, 1, 0));
        addTime("r5", "alice", "ACME", "P1", "T1", day(3, 10, 0), QDateTime());
        addTime("r6", "alice", "ACME", "P1", "T1", day(3, 11, 0), day(3, 12, 0), 0);
        addTime("r7", "alice", "ACME", "P1", "T1", day(4, 8, 0), day(4, 16, 0), 1, 1);
        addTime("r8", "bob", "ACME", "P2", "T2", day(4, 9, 0), day(4, 10, 30));
        addTime("r9", "alice", "NORTH", "N1", "", day(3, 9, 0), day(3, 10, 0));
        addTime("r10", "alice", "ACME", "P1", "T1", day(5, 9, 0), day(5, 10, 0), 1, 0, "OLD000001");
        // e1 uses currency 0 inside the week, e2 is in USD on 9 January after the week, e3 is in
        // XTS, and e4 belongs to NORTH.
        addExpense("e1", "ACME", day(3, 0, 0), 12.5, 0);
        addExpense("e2", "ACME", day(9, 0, 0), 20, 1);
        addExpense("e3", "ACME", day(4, 0, 0), 5, 2);
        addExpense("e4", "NORTH", day(3, 0, 0), 7, 0);
        m_mail = std::make_unique<TMail>(m_config->MailServer);
        // With the previewer attached to the run's engine, every preview prepares a report instead
        // of opening a window.
        m_run = std::make_unique<ReportRun>(*m_dm, m_prompt, m_windows, m_clock, *m_mail);
        m_run->engine().setPreviewer(&m_previewer);
        m_invoices = std::make_unique<InvoiceRun>(*m_dm);
        m_output = std::make_unique<InvoiceOutput>(*m_dm, *m_invoices, *m_run);
    }
    // Objects are released in reverse order of construction, the output and invoice run before the
    // report run they were built on.
    void TearDown() override {
        m_output.reset();
        m_invoices.reset();
        if (m_run)
            m_run->engine().setPreviewer(nullptr);
        m_run.reset();
        DataStoreTest::TearDown();
    }

    // Runs literal SQL with no bound values.
    void exec(const char* sql) { m_dm->exec(QLatin1String(sql)); }
    // Wall-clock time on a January 2024 day, to the second so r3 can end at 23:59:59.
    static QDateTime day(int d, int hour, int minute, int second = 0) {
        return WallDateTime(QDate(2024, 1, d), QTime(hour, minute, second));
    }
    // The record's name goes into Comments, which is how stamps() and snapshot() find it again. An
    // invalid end writes a null EndTime, making the record open. An empty invoice writes a typed
    // null string rather than "".
    void addTime(const char* name, const char* login, const char* client, const char* project, const char* task,
                 const QDateTime& start, const QDateTime& end, int billable = 1, int billingType = 0,
                 const char* invoice = "") {
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                  "Comments, Billable, BillingType, Invoice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QLatin1String(login), QLatin1String(client), QLatin1String(project), QLatin1String(task),
                    m_dm->bindable(start), end.isValid() ? m_dm->bindable(end) : TDM::NullDateTime(),
                    QLatin1String(name), billable, billingType,
                    *invoice ? QVariant(QLatin1String(invoice)) : QVariant(QMetaType::fromType<QString>())});
    }
    // The expense's name is its Description, its key in stamps(); currency is the Currencies id,
    // and 0 has no row.
    void addExpense(const char* name, const char* client, const QDateTime& date, double amount, int currency) {
        m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ClientID, ExpenseDate, Amount, Currency) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {QLatin1String(name), QLatin1String(client), m_dm->bindable(date), amount, currency});
    }

    // Which invoice each record and expense is on, by its name ("" for none), wherever it is kept now.
    QMap<QString, QString> stamps() const {
        // Names are unique across the three tables, so one map holds them all, and a record moved
        // to Archive is still found with its invoice. Values are trimmed so surrounding spaces
        // cannot hide an equal number.
        QMap<QString, QString> result;
        for (const char* sql : {"SELECT Comments, Invoice FROM TimeHist", "SELECT Comments, Invoice FROM Archive",
                                "SELECT Description, Invoice FROM Expenses"}) {
            QSqlQuery query = m_dm->exec(QLatin1String(sql));
            while (query.next())
                result.insert(query.value(0).toString(), query.value(1).toString().trimmed());
        }
        return result;
    }
    // Everything invoicing may write, to compare before and after a refused run.
    QStringList snapshot() const {
        // Each row becomes its values joined by '|', and the list is sorted so the order rows come
        // back in cannot make equal states differ. Printed is included so a step that marked
        // records would be caught.
        QStringList rows;
        for (const char* sql : {"SELECT Comments, Invoice, Printed FROM TimeHist", "SELECT Comments FROM Archive",
                                "SELECT Description, Invoice FROM Expenses", "SELECT Invoice, Client FROM Invoices"}) {
            QSqlQuery query = m_dm->exec(QLatin1String(sql));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString().trimmed();
                rows << values.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }
    // OLD000001 is excluded because it sorts after every "INV" number and would otherwise be the
    // maximum.
    QString latestInvoice() const {
        return m_dm->scalar(QStringLiteral("SELECT MAX(Invoice) FROM Invoices WHERE Invoice <> 'OLD000001'"))
            .toString();
    }
    // ACME's records from 1 to 7 January; allOutstanding instead bills everything of ACME's still
    // unbilled, whatever its date.
    InvoiceRequest week() const {
        return {InvoiceSelection{QStringLiteral("ACME"), false, QDate(2024, 1, 1), QDate(2024, 1, 7)}, QDate()};
    }
    InvoiceRequest allOutstanding() const { return {InvoiceSelection{QStringLiteral("ACME"), true, {}, {}}, QDate()}; }

    // The printed "Due" of the report last prepared.
    QString printedDue() const {
        const PreparedReport* report = m_run->engine().preparedReport();
        if (!report)
            return QString();
        for (const PreparedPage& page : report->pages)
            for (const PreparedItem& item : page.items)
                if (report->originOf(item).objectName == QLatin1String("Due"))
                    return item.text;
        return QString();
    }

    // One step of a sequence; returns false when the step is a refusal that must change nothing.
    bool apply(const QString& step);
    void checkInvariants(const QString& context);

    std::unique_ptr<TMail> m_mail;
    std::unique_ptr<ReportRun> m_run;
    std::unique_ptr<InvoiceRun> m_invoices;
    std::unique_ptr<InvoiceOutput> m_output;
    GeneratingPreviewer m_previewer;
    QMap<QString, QString> m_seen; // the first invoice each record and expense was seen on
    QTemporaryDir m_files;
};
CHV_INSTANTIATE_ENGINES(InvoiceRunTest);

// The template comes from the installed reports, and each PDF goes to a file named after the step
// in the temporary folder. refused runs a call that must throw ChvError and returns false, so the
// caller compares snapshots.
bool InvoiceRunTest::apply(const QString& step) {
    const QString file = QDir(m_config->ReportsPath).filePath(InvoiceOutput::TemplateName);
    const QString pdf = m_files.filePath(step + QStringLiteral(".pdf"));
    auto refused = [&](const std::function<void()>& run) {
        EXPECT_THROW(run(), ChvError) << step.toStdString();
        return false;
    };
    if (step == QLatin1String("issue week"))
        m_invoices->issue(week());
    else if (step == QLatin1String("issue all"))
        m_invoices->issue(allOutstanding());
    else if (step == QLatin1String("issue week again"))
        return refused([&] { m_invoices->issue(week()); });
    else if (step == QLatin1String("preview"))
        EXPECT_TRUE(m_output->outputIssued(latestInvoice(), file, ptPreview));
    else if (step == QLatin1String("print as PDF"))
        EXPECT_TRUE(m_output->outputIssued(latestInvoice(), file, ptPdf, pdf));
    else if (step == QLatin1String("issue and cancel the print")) {
        // Answering the file dialog with an empty name cancels the output. issueAndOutput then
        // returns no document and must have issued nothing, so the step counts as unchanged.
        m_prompt.files.enqueue(QString());
        EXPECT_FALSE(m_output->issueAndOutput(week(), file, ptPdf).has_value());
        return false;
    } else if (step == QLatin1String("issue with a missing logo")) {
        m_config->FirmLogo = m_files.filePath(QStringLiteral("missing.png"));
        const bool kept = refused([&] { m_output->issueAndOutput(week(), file, ptPdf, pdf); });
        m_config->FirmLogo.clear();
        return kept;
    } else if (step == QLatin1String("save as paid")) {
        std::optional<InvoiceHeader> header = ReadInvoice(*m_dm, latestInvoice());
        header->paid = true;
        header->paidDate = m_clock.today();
        m_invoices->saveDetails(*header);
    } else if (step == QLatin1String("print and archive")) {
        m_config->ArchiveAfterInvoice = true;
        EXPECT_TRUE(m_output->outputIssued(latestInvoice(), file, ptPdf, pdf));
        m_config->ArchiveAfterInvoice = false;
    } else if (step == QLatin1String("command-line invoice")) {
        EXPECT_TRUE(m_output->issueAndOutput(week(), file, ptPdf, pdf).has_value());
    } else if (step == QLatin1String("invoice without a client")) {
        return refused([&] { m_invoices->issue({InvoiceSelection{QString(), true, {}, {}}, QDate()}); });
    } else if (step == QLatin1String("user-level login")) {
        const QString level = m_session.SecurityLevel;
        m_config->Security = true;
        m_session.SecurityLevel = QStringLiteral("U");
        const bool kept = refused([&] { m_invoices->issue(allOutstanding()); });
        m_config->Security = false;
        m_session.SecurityLevel = level;
        return kept;
    } else if (step == QLatin1String("report window preview")) {
        TfrmReports window(*m_config, *m_dm, m_prompt, m_windows, m_clock, *m_mail);
        window.engine().setPreviewer(&m_previewer);
        window.ClientChosen(IndexOfID(QStringLiteral("ACME"), window.cboClient, true));
        window.edtFromDate = QDate(2024, 1, 1);
        window.edtToDate = QDate(2024, 1, 31);
        window.PrintReport(file, QString(), ptPreview);
        EXPECT_TRUE(window.Invoice.isEmpty());
        window.engine().setPreviewer(nullptr);
        return false;
    } else {
        // An unknown step name fails the test rather than passing silently.
        ADD_FAILURE() << "unknown step " << step.toStdString();
    }
    return true;
}

// m_seen remembers the first invoice seen for each name, and any later different value fails. A
// record may therefore gain an invoice once but never move to another.
void InvoiceRunTest::checkInvariants(const QString& context) {
    const std::string where = context.toStdString();
    const QMap<QString, QString> now = stamps();
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        // Once on an invoice, always on the same one.
        if (m_seen.contains(it.key())) {
            EXPECT_EQ(it.value(), m_seen.value(it.key())) << it.key().toStdString() << " after " << where;
        } else {
            m_seen.insert(it.key(), it.value());
        }
    }
    // r5 (open), r6 (not billable), r7 (holiday), r9 (NORTH's), e3 (currency rate 0) and e4
    // (NORTH's) must stay unbilled in every state.
    for (const char* never : {"r5", "r6", "r7", "r9", "e3", "e4"})
        EXPECT_EQ(now.value(QLatin1String(never)), QString()) << never << " billed after " << where;
    EXPECT_EQ(now.value(QStringLiteral("r10")), QStringLiteral("OLD000001")) << where;
    // Every invoice bills its own client's records only, and prints the sum of its lines.
    QSqlQuery invoices =
        m_dm->exec(QStringLiteral("SELECT Invoice, Client FROM Invoices WHERE Invoice <> 'OLD000001'"));
    // Every invoice issued here is for ACME, so a row of another client on one of them, in any of
    // the three tables, breaks the invariant.
    while (invoices.next()) {
        const QString number = invoices.value(0).toString().trimmed();
        EXPECT_EQ(invoices.value(1).toString().trimmed(), QStringLiteral("ACME")) << where;
        for (const char* table : {"TimeHist", "Archive", "Expenses"})
            EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Invoice = ? AND ClientID <> 'ACME'")
                                       .arg(QLatin1String(table)),
                                   {number})
                          .toInt(),
                      0)
                << number.toStdString() << " " << table << " after " << where;
        // The document rebuilt from the database must total its line and expense amounts plus tax
        // and interest, with no cent lost.
        const InvoiceDocument document = m_invoices->document(number);
        qint64 lines = 0;
        for (const InvoiceLine& line : document.lines)
            lines += line.amountCents;
        for (const InvoiceExpenseLine& expense : document.expenses)
            lines += expense.amountCents;
        EXPECT_EQ(document.totalCents, lines + document.taxCents + document.interestCents) << where;
    }
}

// "issue all" after "issue week" may add only what the week left unbilled, such as r4 and e2,
// while "issue week again" after "issue all" finds nothing and must be refused.
TEST_P(InvoiceRunTest, EverySequenceBillsEachHourOnce) {
    const QList<QStringList> sequences{
        {"issue week", "issue all"},
        {"issue all", "issue week again"},
        {"issue week", "preview", "print as PDF", "preview"},
        {"issue and cancel the print", "issue with a missing logo", "issue week"},
        {"issue week", "save as paid", "issue all"},
        {"issue week", "print and archive", "print as PDF", "issue all"},
        {"command-line invoice", "issue all"},
        {"invoice without a client", "user-level login", "report window preview", "issue week"},
    };
    for (const QStringList& sequence : sequences) {
        SCOPED_TRACE(sequence.join(QStringLiteral(", ")).toStdString());
        // Each sequence starts from the fixture's records.
        for (const char* sql : {"DELETE FROM Invoices WHERE Invoice <> 'OLD000001'",
                                "UPDATE TimeHist SET Invoice = NULL, Printed = 0 WHERE Invoice <> 'OLD000001'",
                                "UPDATE Expenses SET Invoice = NULL",
                                "INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                "Comments, Billable, BillingType) SELECT LoginID, ClientID, ProjectID, TaskID, "
                                "StartTime, EndTime, Comments, Billable, BillingType FROM Archive",
                                "DELETE FROM Archive"})
            exec(sql);
        // The statements above drop every invoice but OLD000001, clear stamps and Printed, and
        // copy archived records back into TimeHist without an invoice before emptying Archive.
        // m_seen is cleared to match.
        m_seen.clear();
        checkInvariants(QStringLiteral("the start"));
        for (const QString& step : sequence) {
            // Steps that return false are refusals or previews whose snapshot must be equal
            // afterwards; invariants are checked after every step either way.
            const QStringList before = snapshot();
            const bool changes = apply(step);
            if (!changes) {
                EXPECT_EQ(snapshot(), before) << step.toStdString() << " changed something";
            }
            checkInvariants(step);
        }
    }
}

// What the week's invoice bills and prints: r1 and r2 (T1, 0.25 h each at 33.33: one line of 0.50 h, 16.67), r3
// (P2's rate 60, 2.00 h rounded to the quarter) and bob's r8 (1.50 h) on one line of 3.50 h, 210.00, and the
// expense e1; the last day's record to its end, but not the first moment after the week.
TEST_P(InvoiceRunTest, TheWeeksInvoicePrintsWhatItBills) {
    // Worked: the subtotal is 1667 + 21000 + 1250 = 23917 cents. Tax at 19% is 4544.23, so 4544,
    // with no interest, for a total of 28461, printed as 284.61. r3's 1 h 59 min 59 s rounds to
    // 2.00 h. r4 at 00:00 on 8 January and e2 on 9 January fall after the week and stay open.
    const QString file = m_output->templateFile();
    const std::optional<InvoiceDocument> issued =
        m_output->issueAndOutput(week(), file, ptPdf, m_files.filePath(QStringLiteral("week.pdf")));
    ASSERT_TRUE(issued.has_value()) << m_prompt.lastText().toStdString();
    const QMap<QString, QString> now = stamps();
    for (const char* billed : {"r1", "r2", "r3", "r8", "e1"})
        EXPECT_EQ(now.value(QLatin1String(billed)), issued->number) << billed;
    for (const char* open : {"r4", "e2"})
        EXPECT_EQ(now.value(QLatin1String(open)), QString()) << open;
    ASSERT_EQ(issued->lines.size(), 2);
    EXPECT_EQ(issued->lines[0].hundredths, 50);
    EXPECT_EQ(issued->lines[0].amountCents, 1667);
    EXPECT_EQ(issued->lines[1].hundredths, 350);
    EXPECT_EQ(issued->lines[1].amountCents, 21000);
    EXPECT_EQ(issued->subtotalCents, 1667 + 21000 + 1250);
    EXPECT_EQ(issued->periodFrom, QDate(2024, 1, 2));
    EXPECT_EQ(issued->periodTo, QDate(2024, 1, 7));
    // The printed total is the document's.
    const QString due = printedDue();
    EXPECT_TRUE(due.contains(QStringLiteral("284.61")) || due.contains(QStringLiteral("284,61"))) << due.toStdString();
    EXPECT_EQ(issued->totalCents, 23917 + 4544 + 0);
    // Printed, and so marked; a reprint finds the same lines.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice = ? AND Printed <> 0"),
                           {issued->number})
                  .toInt(),
              4);
    // Only the four billed time records r1, r2, r3 and r8 are marked printed, and rebuilding the
    // document gives the same total.
    EXPECT_EQ(m_invoices->document(issued->number).totalCents, issued->totalCents);
}

// The expense in a currency without an exchange rate waits; the one with a rate is converted once.
TEST_P(InvoiceRunTest, ForeignExpensesAreConvertedOrWait) {
    // Worked: e2 is 20.00 USD at rate 0.5, which gives 10.00 or 1000 cents, and its text shows the
    // conversion. e3, in XTS at rate 0, is left unbilled, and NORTH's e4 never appears.
    const InvoiceDocument all = m_invoices->issue(allOutstanding());
    QStringList texts;
    for (const InvoiceExpenseLine& expense : all.expenses)
        texts << expense.text() + QLatin1Char('=') + QString::number(expense.amountCents);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("e1=1250"), QStringLiteral("e2 (USD 20.00 x 0.5)=1000")}));
    EXPECT_EQ(stamps().value(QStringLiteral("e3")), QString());
}

} // namespace

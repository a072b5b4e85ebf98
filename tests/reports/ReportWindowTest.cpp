/*
 * Drives the report window TfrmReports end to end on each database engine, using a seeded history
 * of charges and expenses whose totals the test also computes on its own from the same values.
 * GeneratingPreviewer and AcceptingPrinter take the place of the preview window and printer: they
 * prepare the report and count calls. That lets preview() hand back the PreparedReport, and
 * textsOf and sumOf add up what each template object printed. The tests compare those sums with
 * the independent figures and also check filtering, marking records printed, e-mail, invoicing,
 * weekday order, rounding and word wrap. The plain TEST cases check the report catalogue and the
 * SQL text helpers without the window.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "app/SqlText.h"
#include "clock/AccountRows.h"
#include "clock/TfrmMain.h"
#include "comm/TMail.h"
#include "data/dialect/SqlDialect.h"
#include "reports/ReportUnits.h"
#include "reports/engine/ReportPreviewer.h"
#include "reports/engine/ReportPrinter.h"
#include "reports/window/ReportCatalogue.h"
#include "reports/window/ReportSqlText.h"
#include "reports/window/ShippedReports.h"
#include "reports/window/TfrmReports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The preview without a window: it generates the report, as the real one does.
class GeneratingPreviewer : public ReportPreviewer {
public:
    // Preparing the report here is what makes engine.preparedReport() available to the test
    // afterwards.
    void showPreview(ReportEngine& engine) override {
        engine.prepareReport();
        ++shown;
    }
    int shown = 0;
};

class AcceptingPrinter : public ReportPrinter {
public:
    // Accepts any report without producing output, and counts the calls.
    bool print(const PreparedReport&) override {
        ++printed;
        return true;
    }
    int printed = 0;
};

// Exact cents of a printed amount ("$1,234.50", "-3.10").
qint64 centsOf(const QString& printed) {
    QString digits;
    for (const QChar c : printed) {
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            digits += c;
    }
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QLatin1Char('-'));
    const QStringList parts = digits.split(QLatin1Char('.'));
    qint64 cents =
        parts.value(0).toLongLong() * 100 + parts.value(1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong();
    return negative ? -cents : cents;
}

// Half away from zero, on whole numbers: n / d rounded.
qint64 roundedDivision(qint64 n, qint64 d) {
    // Adding half the divisor before dividing rounds halves away from zero: 7 / 2 gives (14 + 2) /
    // 4 = 4, and -7 / 2 gives -4. d must be positive.
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// A charge of the seeded history.
struct Charge {
    QString login, client, project, task;
    QDateTime start;
    int seconds;
    bool billable;
    qint64 rateCents; // by the rate rule: task, else project, else client
    // Hundredths of an hour: 1829 seconds give roundedDivision(182900, 3600) = 51.
    qint64 hourCents() const { return roundedDivision(qint64(seconds) * 100, 3600); }
    // Priced per charge: 51 hundredths at 12000 cents give 6120 cents; a non-billable charge costs
    // nothing.
    qint64 amountCents() const { return billable ? roundedDivision(hourCents() * rateCents, 100) : 0; }
};

struct Expense {
    QString client, project;
    QDate date;
    qint64 cents;
};

class ReportWindowTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Reports are installed into a temporary folder; the trailing slash matters because
        // ReportsPath is joined directly with file names.
        m_config->ReportsPath = m_reports.path() + QLatin1Char('/');
        // Rounding is off, so the shipped reports print exact hundredths, matching hourCents. The
        // 7 % sales tax is for the invoice test.
        m_config->Rounding = false;
        m_config->SalesTax = 0.07;
        // installInto returns how many files it wrote, which must be every shipped report in an
        // empty folder.
        ASSERT_EQ(ShippedReports::installInto(m_config->ReportsPath), ShippedReports::names().size());
        seed();
        // The mail object must exist before openWindow, which passes it by reference.
        m_mail = std::make_unique<TMail>(m_config->MailServer);
        openWindow();
    }

    void TearDown() override {
        // The window holds references to fixture members, so it is destroyed before the base class
        // tears those down.
        m_window.reset();
        DataStoreTest::TearDown();
    }

    void openWindow() {
        // The old window is gone before the new one is built, so the new one reads the current
        // configuration and session.
        m_window.reset();
        m_window = std::make_unique<TfrmReports>(*m_config, *m_dm, m_prompt, m_windows, m_clock, *m_mail);
        ValueFormatting formatting;
        m_window->setFormatting(formatting);
        // The engine only keeps pointers; the fixture owns the previewer and printer, and they
        // outlive every window.
        m_window->engine().setPreviewer(&m_previewer);
        m_window->engine().setPrinter(&m_printer);
    }

    // Accounts with their rates, a history of charges over two weeks and expenses.
    void seed() {
        const auto exec = [this](const char* sql, const QVariantList& values) {
            m_dm->exec(QString::fromLatin1(sql), values);
        };
        // Client C2 has rate 0, so its charges take their rate from the task or the project.
        for (const auto& [id, name, rate] : {std::tuple{"C1", "Acme & Sons", 100.0}, {"C2", "O'Brien Ltd", 0.0}})
            exec("INSERT INTO Clients (ClientID, Name, Rate) VALUES (?, ?, ?)",
                 {QLatin1String(id), QString::fromUtf8(name), rate});
        for (const auto& [id, client, rate] : {std::tuple{"P1", "C1", 0.0}, {"P2", "C1", 80.0}, {"P3", "C2", 60.0}})
            exec("INSERT INTO Projects (ProjectID, Description, ClientID, Rate) VALUES (?, ?, ?, ?)",
                 {QLatin1String(id), QStringLiteral("Project ") + QLatin1String(id), QLatin1String(client), rate});
        for (const auto& [id, project, rate] :
             {std::tuple{"T1", "P1", 120.0}, {"T2", "P1", 0.0}, {"T3", "P2", 0.0}, {"T4", "P3", 45.5}})
            exec("INSERT INTO Tasks (TaskID, Description, ProjectID, Rate) VALUES (?, ?, ?, ?)",
                 {QLatin1String(id), QStringLiteral("Task ") + QLatin1String(id), QLatin1String(project), rate});
        // The rate each task's charges use by the rule on rateCents. T1 has its own 120.00, and T4
        // its own 45.50. T2 falls back past its project to client C1's 100.00, and T3 to project
        // P2's 80.00.
        const QMap<QString, qint64> rates{{QStringLiteral("T1"), 12000},
                                          {QStringLiteral("T2"), 10000},
                                          {QStringLiteral("T3"), 8000},
                                          {QStringLiteral("T4"), 4550}};
        const QStringList accounts{QStringLiteral("C1/P1/T1"), QStringLiteral("C1/P1/T2"), QStringLiteral("C1/P2/T3"),
                                   QStringLiteral("C2/P3/T4")};
        // 28 February to 11 March: the week of 2 March and some days on either side.
        for (int i = 0; i < 120; ++i) {
            // Record i goes to account i % 4, to one login when i % 3 is 0 and to the other
            // otherwise. It starts on day i % 12 at 7 + i % 10 o'clock and lasts 13 to 182
            // minutes, plus 29 seconds when i % 5 is 0. It is not billable when i % 7 is 3. Record
            // 0 thus lasts 809 seconds and is billable on T1.
            const QStringList account = accounts[i % 4].split(QLatin1Char('/'));
            Charge charge{i % 3 == 0 ? QStringLiteral("bob") : QStringLiteral("alice"),
                          account[0],
                          account[1],
                          account[2],
                          WallDateTime(QDate(2026, 2, 28).addDays(i % 12), QTime(7 + i % 10, (i * 7) % 60)),
                          60 * (13 + (i * 37) % 170) + (i % 5 == 0 ? 29 : 0),
                          i % 7 != 3,
                          rates[account[2]]};
            // Every record's comment contains an apostrophe, so each report reads quoted text.
            m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, "
                                      "Comments, Billable) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {charge.login, charge.client, charge.project, charge.task, charge.start,
                        charge.start.addSecs(charge.seconds), QStringLiteral("Work %1 for O'Brien").arg(i),
                        charge.billable ? 1 : 0});
            m_charges << charge;
        }
        // Still running: no report counts it.
        addRecord(QStringLiteral("alice"), QStringLiteral("P1"), WallDateTime(QDate(2026, 3, 4), QTime(20, 0)));
        for (int i = 0; i < 9; ++i) {
            // Expense i belongs to client C2 only when i % 3 is 2, and to project P1, P2 or P3 in
            // turn. It is dated every second day and costs 1000 + 1234 i + 5 cents: 1005 for the
            // first, 2239 for the second.
            Expense expense{i % 3 == 2 ? QStringLiteral("C2") : QStringLiteral("C1"),
                            i % 3 == 0   ? QStringLiteral("P1")
                            : i % 3 == 1 ? QStringLiteral("P2")
                                         : QStringLiteral("P3"),
                            QDate(2026, 2, 27).addDays(i * 2), 1000 + i * 1234 + 5};
            // The amount is stored in currency units, the cents divided by 100.
            m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ClientID, ProjectID, LoginID, Amount, "
                                      "ExpenseDate) VALUES (?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("Taxi %1").arg(i), expense.client, expense.project, QStringLiteral("alice"),
                        double(expense.cents) / 100.0, expense.date});
            m_expenses << expense;
        }
    }

    // The charges the window's dates (and an optional client) select.
    QList<Charge> chargesIn(const QString& client = QString()) const {
        // Both window dates are inclusive and are compared with the record's start date; an empty
        // client selects every client.
        QList<Charge> selected;
        for (const Charge& charge : m_charges) {
            if (charge.start.date() >= m_window->edtFromDate && charge.start.date() <= m_window->edtToDate &&
                (client.isEmpty() || charge.client == client))
                selected << charge;
        }
        return selected;
    }

    QString reportFile(const QString& name) const { return m_config->ReportsPath + name + QStringLiteral(".fr3"); }

    void select(const QString& name) {
        // The path is the root node plus the report's name; a length of 2 afterwards shows the
        // window accepted the selection.
        m_window->SelectNode({m_window->RootNode, name});
        ASSERT_EQ(m_window->selectedPath.size(), 2);
    }

    // Previews the report; fails the test on any message.
    const PreparedReport& preview(const QString& name) {
        select(name);
        // The count taken before the call proves that this run, not an earlier one, showed a
        // preview.
        const int before = m_previewer.shown;
        m_prompt.messages.clear();
        m_window->Execute(QStringLiteral("PrintPreview1"));
        EXPECT_EQ(m_prompt.texts(), QStringList()) << name.toStdString();
        EXPECT_EQ(m_previewer.shown, before + 1) << name.toStdString();
        const PreparedReport* report = m_window->engine().preparedReport();
        // Throwing keeps the returned reference from pointing at nothing when no report was
        // prepared.
        if (!report)
            throw ChvError(QStringLiteral("no report prepared"));
        // With CHV_REPORT_PAGES=folder the report is left there as PDF and PNG pages, to look at.
        const QString pages = qEnvironmentVariable("CHV_REPORT_PAGES");
        if (!pages.isEmpty()) {
            const QDir folder(pages);
            // The engine name in the file name keeps runs on different engines apart; at most the
            // first two pages are rendered.
            const QString base = folder.filePath(name + QLatin1Char('-') + GetParam());
            m_window->engine().exportToPdf(base + QStringLiteral(".pdf"));
            for (int page = 0; page < int(report->pages.size()) && page < 2; ++page)
                m_window->engine().renderPage(page, 96).save(base + QStringLiteral("-%1.png").arg(page + 1));
        }
        return *report;
    }

    // The texts the object printed, in page order.
    static QStringList textsOf(const PreparedReport& report, const QString& objectName) {
        // originOf maps each printed item back to the template object that produced it.
        QStringList texts;
        for (const PreparedPage& page : report.pages) {
            for (const PreparedItem& item : page.items) {
                if (report.originOf(item).objectName == objectName)
                    texts << item.text;
            }
        }
        return texts;
    }
    // Adds the exact cents of every text the object printed: a grand total once, a line amount
    // once per row.
    static qint64 sumOf(const PreparedReport& report, const QString& objectName) {
        qint64 sum = 0;
        for (const QString& text : textsOf(report, objectName))
            sum += centsOf(text);
        return sum;
    }

    // Counts the time records marked printed, the side effect that previewing, printing and
    // mailing have.
    int printedCount() const {
        return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Printed = 1")).toInt();
    }

    QTemporaryDir m_reports;
    std::unique_ptr<TMail> m_mail;
    GeneratingPreviewer m_previewer;
    AcceptingPrinter m_printer;
    std::unique_ptr<TfrmReports> m_window;
    QList<Charge> m_charges;
    QList<Expense> m_expenses;
};
// Runs every TEST_P below once per engine.
CHV_INSTANTIATE_ENGINES(ReportWindowTest);

} // namespace

// Listing rules of the catalogue: old "r" files, hidden entries and other files stay out; folders are listed
// whatever they hold and by their own names; texts are sorted at every level.
TEST(ReportCatalogue, ListsReportsAndFoldersSorted) {
    // A folder with reports, old and hidden files, another extension, an upper-case extension and
    // subfolders, one of them empty.
    QTemporaryDir folder;
    const QDir dir(folder.path());
    for (const char* name : {"Zeta.fr3", "alpha.fr3", "rInvoice.fr3", "Report.fr3", ".hidden.fr3", "notes.txt", "x.fr3",
                             "Weekly.FR3", "Clients/Sub Total.fr3", "Clients/rOld.fr3", "Empty/", ".git/Inside.fr3"}) {
        const QString path = dir.filePath(QLatin1String(name));
        // Parent folders are created first; names ending in "/" stand for folders and get no file.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!path.endsWith(QLatin1Char('/'))) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    const ReportCatalogueNode root = ReportCatalogue::scan(folder.path() + QLatin1Char('/'));
    // The root text is the folder path without the trailing slash.
    EXPECT_EQ(root.text, folder.path());
    QStringList top;
    for (const ReportCatalogueNode& node : root.children)
        top << node.text + (node.folder ? QStringLiteral("/") : QString());
    // rInvoice, .hidden, notes.txt and the .git folder are left out. Weekly.FR3 is listed despite
    // its upper-case extension, and the order ignores case.
    EXPECT_EQ(top, (QStringList{QStringLiteral("alpha"), QStringLiteral("Clients/"), QStringLiteral("Empty/"),
                                QStringLiteral("Report"), QStringLiteral("Weekly"), QStringLiteral("x"),
                                QStringLiteral("Zeta")}));
    // find walks a path of node texts down from the root.
    const ReportCatalogueNode* clients = ReportCatalogue::find(root, {root.text, QStringLiteral("Clients")});
    ASSERT_TRUE(clients);
    ASSERT_EQ(clients->children.size(), 1u);
    EXPECT_EQ(clients->children[0].text, QStringLiteral("Sub Total"));
    // fileOf turns that path back into a file name, adding the extension.
    EXPECT_EQ(ReportCatalogue::fileOf({root.text, QStringLiteral("Clients"), QStringLiteral("Sub Total")}),
              folder.path() + QStringLiteral("/Clients/Sub Total.fr3"));
}

TEST(ReportSqlText, FiltersFollowTheTablesTheSqlNames) {
    struct Case {
        const char* sql;
        bool userMayChoose;
        ReportFilterSwitches expected; // user, client, project, task, dates
    };
    // Each row switches the filters user, client, project, task and dates. Table names match in
    // any case, and the user filter stays off when the user may not choose.
    const Case cases[] = {
        {"SELECT * FROM Clients", true, {false, true, false, false, false}},
        {"select * from TIMEHIST", true, {true, true, true, true, true}},
        {"select * from TimeHist", false, {false, true, true, true, true}},
        {"SELECT * FROM Tasks", true, {false, false, true, true, false}},
        {"SELECT * FROM UserProjects", true, {true, true, true, false, false}},
        {"SELECT * FROM Expenses", true, {true, true, true, true, true}},
        {"SELECT * FROM Items", true, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const ReportFilterSwitches on = ReportFilterSwitches::forSql(QLatin1String(c.sql), c.userMayChoose);
        EXPECT_EQ(
            (std::array{on.user, on.client, on.project, on.task, on.dates}),
            (std::array{c.expected.user, c.expected.client, c.expected.project, c.expected.task, c.expected.dates}))
            << c.sql;
    }
}

TEST(ReportSqlText, AliasesQualifyTheFirstListedTableOfAJoin) {
    // The comma-separated table names GetTableAlias may qualify; only these count when choosing
    // the alias.
    const QString logins = QStringLiteral("TimeHist,Expenses,Estimate,Archive");
    const struct {
        const char* sql;
        const char* alias;
    } cases[] = {
        {"SELECT * FROM TimeHist t LEFT JOIN Projects p ON p.ProjectID = t.ProjectID", "t."},
        {"SELECT * FROM Projects p JOIN TimeHist AS th ON th.ProjectID = p.ProjectID", "th."},
        {"SELECT * FROM TimeHist\n\rLEFT JOIN Projects p ON p.ProjectID = TimeHist.ProjectID", "TimeHist."},
        {"SELECT * FROM TimeHist LEFT JOIN Projects p ON p.ProjectID = TimeHist.ProjectID", "TimeHist."},
        {"SELECT * FROM TimeHist t", ""},                                           // no join: nothing to qualify
        {"SELECT * FROM Projects p JOIN Tasks k ON k.ProjectID = p.ProjectID", ""}, // none of the tables
        {"SELECT * FROM Expenses e JOIN Archive a ON a.Invoice = e.Invoice", "e."},
    };
    // An alias comes back only for a statement with a join. A listed table without an alias is
    // qualified by its own name, and a join of unlisted tables gives an empty result.
    for (const auto& c : cases)
        EXPECT_EQ(GetTableAlias(QLatin1String(c.sql), logins), QLatin1String(c.alias)) << c.sql;
}

// The period applies to the expense date of a statement on expenses, to the start of time records otherwise.
TEST(ReportSqlText, ThePeriodFollowsTheDateOfWhatTheStatementReads) {
    // The dates are written in the SQLite dialect.
    const auto dialect = SqlDialect::forEngine(DbEngine::SQLite);
    const struct {
        const char* sql;
        const char* range;
    } cases[] = {
        {"SELECT e.Amount FROM Expenses e LEFT JOIN Projects p ON p.ProjectID = e.ProjectID",
         "ExpenseDate Between '2026-03-02' And '2026-03-08 23:59:59.999'"},
        {"SELECT * FROM TimeHist", "StartTime Between '2026-03-02 00:00:00.000' And '2026-03-08 23:59:59.999'"},
        {"SELECT * FROM Archive a JOIN Expenses e ON e.Invoice = a.Invoice",
         "StartTime Between '2026-03-02 00:00:00.000' And '2026-03-08 23:59:59.999'"},
        {"", "StartTime Between '2026-03-02 00:00:00.000' And '2026-03-08 23:59:59.999'"},
    };
    // A statement that reads expenses first bounds the date-only ExpenseDate; any other statement,
    // even with Expenses second in a join or with no SQL at all, bounds StartTime with
    // milliseconds. Both ranges end at the last millisecond of the last day, so that whole day is
    // included.
    for (const auto& c : cases)
        EXPECT_EQ(ReportDateRange(QLatin1String(c.sql), *dialect, QDate(2026, 3, 2), QDate(2026, 3, 8)),
                  QLatin1String(c.range))
            << c.sql;
}

TEST(ReportSqlText, FlagWordsBecomeNumbers) {
    // TRUE and false, in any case, become 1 and 0.
    EXPECT_EQ(ReplaceBooleanWords(QStringLiteral("WHERE Billable = TRUE AND Printed = false")),
              QStringLiteral("WHERE Billable = 1 AND Printed = 0"));
}

TEST_P(ReportWindowTest, OpensOnTheShippedReportsAndTheCurrentWeek) {
    QStringList listed;
    // The tree lists exactly the installed reports, in the order ShippedReports::names() gives.
    for (const ReportCatalogueNode& node : m_window->tvReports.children)
        listed << node.text + QStringLiteral(".fr3");
    EXPECT_EQ(listed, ShippedReports::names());
    EXPECT_EQ(m_window->edtFromDate, QDate(2026, 3, 2)); // Monday, the first day of the week
    EXPECT_EQ(m_window->edtToDate, QDate(2026, 3, 8));
    // The user list starts with an empty entry for all users, then the logins in order.
    EXPECT_EQ(m_window->cboUserList, (QStringList{QString(), QStringLiteral("alice"), QStringLiteral("bob")}));
    EXPECT_EQ(m_window->cboUser.text, QStringLiteral("alice"));
    EXPECT_EQ(ShippedReports::installInto(m_config->ReportsPath), 0); // a folder with files is left alone
}

// The filters and strWhere of a joined report: qualified conditions for the query, plain ones for marking, values
// quoted so that what a user picks cannot change the statement.
TEST_P(ReportWindowTest, FiltersAreQuotedQualifiedAndSplicedBeforeOrderBy) {
    // An administrator can set the user filter to any text.
    m_config->Security = true;
    m_session.SecurityLevel = QStringLiteral("A");
    select(QStringLiteral("Time Detail"));
    // A user name holding quotes and an OR.
    m_window->cboUser.text = QStringLiteral("x' OR '1'='1");
    SelectAccountID(m_window->cboClient, QStringLiteral("C2"), m_window->IDsInFirstColumn(), true);
    const QString sql = m_window->LoadReportSQL(reportFile(QStringLiteral("Time Detail")));
    const QString filter = m_window->BuildReportFilter(sql);
    const QString range = QStringLiteral("StartTime Between '2026-03-02 00:00:00.000' And '2026-03-08 23:59:59.999'");
    // Each quote is doubled, so the name stays one literal, and the conditions for the query are
    // qualified with the alias t.
    EXPECT_EQ(filter, QStringLiteral("t.LoginID = 'x'' OR ''1''=''1' AND t.ClientID = 'C2' AND ") + range);
    // strWhere carries the same conditions without the alias, for marking records, and also leaves
    // out records still running.
    EXPECT_EQ(m_config->strWhere, QStringLiteral("LoginID = 'x'' OR ''1''=''1' AND ClientID = 'C2' AND ") + range +
                                      QStringLiteral(" AND EndTime IS NOT Null"));
    const QString statement = AddWhereCondition(sql, filter);
    // The template's own condition and the filter are each put in parentheses and joined with AND,
    // ahead of ORDER BY.
    EXPECT_TRUE(statement.contains(QStringLiteral(") AND (") + filter + QStringLiteral(") ORDER BY ")));
    // Nobody of that name: the report runs and finds nothing, the quotes are data.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM (") + statement + QStringLiteral(") q")).toInt(), 0);
}

TEST(ReportWindowSplice, AStatementWithoutWhereGetsItInFrontOfOrderBy) {
    // Without a WHERE, the condition is inserted as " WHERE ..." before ORDER BY, which leaves two
    // spaces after the table name.
    EXPECT_EQ(AddWhereCondition(QStringLiteral("SELECT * FROM TimeHist ORDER BY StartTime"),
                                QStringLiteral("ClientID = 'C1'")),
              QStringLiteral("SELECT * FROM TimeHist  WHERE ClientID = 'C1' ORDER BY StartTime"));
}

// Security on, level U: every report is about the login's own records, whatever the user list says.
TEST_P(ReportWindowTest, AUserLevelLoginReportsOnItsOwnRecordsOnly) {
    m_config->Security = true;
    m_session.SecurityLevel = QStringLiteral("U");
    m_session.LoginID = QStringLiteral("bob");
    // The window is reopened so that it reads the user-level session.
    openWindow();
    EXPECT_FALSE(m_window->cboUser.enabled);
    EXPECT_FALSE(m_window->CustomReportsEnabled);
    EXPECT_FALSE(m_window->command(QStringLiteral("btnEdit")).enabled);
    // Clearing the user box must not widen the report.
    m_window->cboUser.text.clear();
    const PreparedReport& report = preview(QStringLiteral("Summary by User"));
    // Only one user row is printed, for the session's login.
    EXPECT_EQ(textsOf(report, QStringLiteral("RowID")), QStringList{QStringLiteral("bob")});
    qint64 hours = 0;
    for (const Charge& charge : chargesIn()) {
        if (charge.login == QLatin1String("bob"))
            hours += charge.hourCents();
    }
    // The grand total equals that login's hours in the period.
    EXPECT_EQ(sumOf(report, QStringLiteral("GrandHours")), hours);
    EXPECT_EQ(m_window->GetReportUser(), QStringLiteral("bob"));
}

// Every shipped template runs on the engine, and its totals are the sums of what an independent computation
// prints for each charge: hours rounded to the hundredth, amounts at the first non-zero rate of task, project and
// client, to the cent, non-billable charges without amount.
TEST_P(ReportWindowTest, ShippedReportsPrintTheIndependentlyComputedTotals) {
    // Independent totals for the window's week; more than 50 charges must fall in it for the sums
    // to cover every account and login.
    const QList<Charge> charges = chargesIn();
    qint64 hours = 0, amount = 0;
    QMap<QString, qint64> hoursByUser;
    for (const Charge& charge : charges) {
        hours += charge.hourCents();
        amount += charge.amountCents();
        hoursByUser[charge.login] += charge.hourCents();
    }
    ASSERT_GT(charges.size(), 50);

    const PreparedReport& detail = preview(QStringLiteral("Time Detail"));
    EXPECT_EQ(sumOf(detail, QStringLiteral("GrandHours")), hours);
    EXPECT_EQ(sumOf(detail, QStringLiteral("GrandAmount")), amount);
    // One amount line is printed per charge, billable or not.
    EXPECT_EQ(textsOf(detail, QStringLiteral("LineAmount")).size(), charges.size());
    EXPECT_EQ(sumOf(detail, QStringLiteral("ClientAmount")), amount); // the group totals add up too

    // Each summary's rows and its grand total add up to the same figures.
    for (const char* name : {"Summary by Client", "Summary by Project", "Summary by Task", "Summary by User"}) {
        const PreparedReport& summary = preview(QLatin1String(name));
        EXPECT_EQ(sumOf(summary, QStringLiteral("GrandHours")), hours) << name;
        EXPECT_EQ(sumOf(summary, QStringLiteral("GrandAmount")), amount) << name;
        EXPECT_EQ(sumOf(summary, QStringLiteral("RowAmount")), amount) << name;
    }

    // The week: each record rounded once, as everywhere else.
    qint64 mondayHours = 0;
    // Memo22 is the Monday total column, so its sum is the Monday charges alone.
    for (const Charge& charge : charges)
        mondayHours += charge.start.date().dayOfWeek() == 1 ? charge.hourCents() : 0;
    const qint64 weekHours = hours;
    const PreparedReport& week = preview(QStringLiteral("Week by Day"));
    EXPECT_EQ(sumOf(week, QStringLiteral("GrandTotal")), weekHours);
    EXPECT_EQ(sumOf(week, QStringLiteral("Memo22")), mondayHours);
    EXPECT_EQ(sumOf(week, QStringLiteral("LineTotal")), weekHours);

    const PreparedReport& timesheet = preview(QStringLiteral("Timesheet"));
    EXPECT_EQ(textsOf(timesheet, QStringLiteral("WeekHours")).size(), 2); // alice and bob, each on their own pages
    EXPECT_EQ(sumOf(timesheet, QStringLiteral("WeekHours")), hours);

    qint64 expenses = 0;
    for (const Expense& expense : m_expenses) {
        if (expense.date >= m_window->edtFromDate && expense.date <= m_window->edtToDate)
            expenses += expense.cents;
    }
    ASSERT_GT(expenses, 0);
    const PreparedReport& expenseReport = preview(QStringLiteral("Expenses by Project"));
    EXPECT_EQ(sumOf(expenseReport, QStringLiteral("GrandAmount")), expenses);
    EXPECT_EQ(sumOf(expenseReport, QStringLiteral("ProjectAmount")), expenses);
}

// Previewing marks exactly the reported records as printed; a report of expenses marks none.
TEST_P(ReportWindowTest, PreviewMarksTheFilteredRecordsAsPrinted) {
    // Expenses carry no printed mark, so this preview marks no record.
    preview(QStringLiteral("Expenses by Project"));
    EXPECT_EQ(printedCount(), 0);
    SelectAccountID(m_window->cboClient, QStringLiteral("C2"), m_window->IDsInFirstColumn(), true);
    preview(QStringLiteral("Time Detail"));
    // Only the chosen client's charges in the period are marked.
    EXPECT_EQ(printedCount(), chargesIn(QStringLiteral("C2")).size());
    // Printing marks the same way.
    SelectAccountID(m_window->cboClient, QString(), m_window->IDsInFirstColumn(), true);
    select(QStringLiteral("Summary by Client"));
    // Printing the summary of all clients marks the rest, so every charge in the period ends up
    // marked.
    m_window->Execute(QStringLiteral("Print1"));
    EXPECT_EQ(m_printer.printed, 1);
    EXPECT_EQ(printedCount(), chargesIn().size());
}

// E-mail: the PDF is attached to the mail window's message, and gone once that window has closed.
TEST_P(ReportWindowTest, EMailAttachesThePdfWhileTheMailWindowIsOpen) {
    QString attachment;
    bool existed = false;
    // The callback runs while the mail window is opening. It records the attachment and whether it
    // exists with more than 1000 bytes at that moment.
    m_windows.onOpen = [&](const QString& window, const QVariantMap&) {
        if (window == QLatin1String("openMail")) {
            attachment = m_mail->Attachment;
            existed = QFileInfo(attachment).size() > 1000;
        }
        return true;
    };
    m_config->DefaultFromEMailAddress = QStringLiteral("office@example.com");
    select(QStringLiteral("Summary by Project"));
    m_window->Execute(QStringLiteral("EMailReport1"));
    EXPECT_EQ(m_windows.opened, QStringList{QStringLiteral("openMail")});
    EXPECT_TRUE(existed);
    EXPECT_EQ(QFileInfo(attachment).fileName(), QStringLiteral("Summary by Project.pdf"));
    // After Execute returns, the file has been deleted.
    EXPECT_FALSE(QFileInfo::exists(attachment));
    EXPECT_EQ(m_mail->From, QStringLiteral("office@example.com"));
    EXPECT_EQ(m_mail->Subject, QStringLiteral("Report for your review"));
    // Mailing marks records the same way previewing does.
    EXPECT_EQ(printedCount(), chargesIn().size());
}

// The invoice of one client from the report window: its preview is a draft that issues nothing; written out, it
// is numbered, its billable records and expenses stamped, one line per task priced from the line's hours, its
// total with sales tax, and with ArchiveAfterInvoice its time records moved to the archive.
TEST_P(ReportWindowTest, InvoiceIsADraftInThePreviewAndIssuedWhenWritten) {
    // With archiving on, issued time records move to the archive.
    m_config->ArchiveAfterInvoice = true;
    m_config->FirmName = QStringLiteral("Hill & Partners");
    m_config->FirmPhone = QStringLiteral("+44 1603 000000");
    m_config->FirmTaxNumber = QStringLiteral("GB123456789");
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::darkBlue);
    // The logo is saved to the file the configuration names, and its size is later compared with
    // the printed picture.
    m_config->FirmLogo = m_home.path() + QStringLiteral("/logo.png");
    ASSERT_TRUE(logo.save(m_config->FirmLogo));
    SelectAccountID(m_window->cboClient, QStringLiteral("C1"), m_window->IDsInFirstColumn(), true);
    // The lines: the billable charges of each task, their hours added, then priced once.
    QMap<QString, QPair<qint64, qint64>> lines; // task: hundredths of an hour, rate in cents
    int billed = 0;
    for (const Charge& charge : chargesIn(QStringLiteral("C1"))) {
        if (!charge.billable)
            continue;
        // Hours add up per task first and are priced once per line, which can differ from pricing
        // each charge on its own.
        lines[charge.task].first += charge.hourCents();
        lines[charge.task].second = charge.rateCents;
        ++billed;
    }
    // Each line is rounded to the cent: 151 hundredths at 8000 cents give 12080 cents.
    qint64 services = 0;
    for (const auto& [hours, rate] : lines)
        services += roundedDivision(hours * rate, 100);
    qint64 expenses = 0;
    for (const Expense& expense : m_expenses) {
        if (expense.client == QLatin1String("C1") && expense.date >= m_window->edtFromDate &&
            expense.date <= m_window->edtToDate)
            expenses += expense.cents;
    }
    // The preview is a draft: no number, no stamps, no invoice row.
    const PreparedReport& draft = preview(QStringLiteral("Invoice Report"));
    EXPECT_TRUE(m_window->PrintingInvoice);
    EXPECT_EQ(m_window->Invoice, QString());
    EXPECT_EQ(textsOf(draft, QStringLiteral("DraftMark")), QStringList{QStringLiteral("DRAFT - not issued")});
    EXPECT_EQ(sumOf(draft, QStringLiteral("Services")), services);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt(), 0);

    // The answer to the file dialog the window shows when saving the PDF.
    m_prompt.files.enqueue(m_home.path() + QStringLiteral("/invoice.pdf"));
    // Writing the invoice out issues it: it is numbered, stamped and archived.
    m_window->PrintReport(m_config->ReportsPath + QStringLiteral("Invoice Report.fr3"), QString(), ptPdf);
    EXPECT_EQ(m_prompt.texts(), QStringList());
    EXPECT_EQ(m_window->Invoice, QStringLiteral("2026000001"));
    const PreparedReport& invoice = *m_window->engine().preparedReport();
    EXPECT_EQ(textsOf(invoice, QStringLiteral("Number")), QStringList{QStringLiteral("2026000001")});
    EXPECT_EQ(textsOf(invoice, QStringLiteral("Company")), QStringList{QStringLiteral("Hill & Partners")});
    const QString firm = textsOf(invoice, QStringLiteral("FirmDetails")).join(QLatin1Char('\n'));
    EXPECT_TRUE(firm.contains(QStringLiteral("Phone +44 1603 000000"))) << firm.toStdString();
    EXPECT_TRUE(firm.contains(QStringLiteral("Tax number GB123456789"))) << firm.toStdString();
    QSize printedLogo;
    // Only the first page is searched for the logo.
    for (const PreparedItem& item : invoice.pages.front().items) {
        if (invoice.originOf(item).objectName == QLatin1String("FirmLogo"))
            printedLogo = invoice.originOf(item).image.size();
    }
    EXPECT_EQ(printedLogo, logo.size());
    // One line per task; the lines add up to the services.
    EXPECT_EQ(textsOf(invoice, QStringLiteral("LineAmount")).size(), lines.size());
    EXPECT_EQ(sumOf(invoice, QStringLiteral("LineAmount")), services);
    EXPECT_EQ(sumOf(invoice, QStringLiteral("Services")), services);
    EXPECT_EQ(sumOf(invoice, QStringLiteral("Expenses")), expenses);
    const qint64 subtotal = services + expenses;
    // Tax is 7 % of services plus expenses, rounded half away from zero.
    EXPECT_EQ(sumOf(invoice, QStringLiteral("Tax")), roundedDivision(subtotal * 7, 100));
    EXPECT_EQ(sumOf(invoice, QStringLiteral("Interest")), 0);
    EXPECT_EQ(sumOf(invoice, QStringLiteral("Due")), subtotal + roundedDivision(subtotal * 7, 100));

    // With ArchiveAfterInvoice, no stamped record stays in TimeHist; every billed one is in
    // Archive and marked printed.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice = '2026000001'")).toInt(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Archive WHERE Invoice = '2026000001' AND Printed = 1"))
                  .toInt(),
              billed);
    // Two of the client's expenses fall in the period.
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Expenses WHERE Invoice = '2026000001'")).toInt(), 2);
}

// Without a client the invoice template is refused and nothing is numbered or stamped.
TEST_P(ReportWindowTest, InvoiceWithoutAClientIsRefused) {
    // No client is chosen. The save answer is queued anyway, so the refusal alone keeps anything
    // from being written.
    m_prompt.files.enqueue(m_home.path() + QStringLiteral("/invoice.pdf"));
    m_window->PrintReport(m_config->ReportsPath + QStringLiteral("Invoice Report.fr3"), QString(), ptPdf);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Choose the client of the invoice before saving it."));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Invoice IS NOT NULL")).toInt(), 0);
}

// The weekday columns follow the first day of the week: its column is the leftmost.
TEST_P(ReportWindowTest, WeekdayColumnsStartWithTheFirstDayOfTheWeek) {
    // wrdDOW selects the first day: 0 Sunday, 1 Monday, 3 Wednesday, 6 Saturday.
    const struct {
        int wrdDOW;
        const char* firstColumn; // Monday Memo5 ... Saturday Memo10, Sunday Memo4
        const char* lastColumn;
    } cases[] = {{1, "Memo5", "Memo4"}, {0, "Memo4", "Memo10"}, {6, "Memo10", "Memo9"}, {3, "Memo7", "Memo6"}};
    for (const auto& c : cases) {
        m_config->wrdDOW = c.wrdDOW;
        // The template must load before its columns are arranged.
        ASSERT_FALSE(m_window->LoadReportSQL(reportFile(QStringLiteral("Week by Day"))).isEmpty());
        m_window->ArrangeWeekdayColumns();
        const ReportEngine& engine = m_window->engine();
        // The first day's column sits at 4.03 cm and the last day's at 15.76 cm; with Wednesday
        // first, Tuesday's column is last.
        EXPECT_NEAR(engine.findObject(QLatin1String(c.firstColumn))->left, 4.03 * ReportUnits::PerCentimetre, 1e-6)
            << c.wrdDOW;
        EXPECT_NEAR(engine.findObject(QLatin1String(c.lastColumn))->left, 15.76 * ReportUnits::PerCentimetre, 1e-6)
            << c.wrdDOW;
    }
    // Sunday first on a report: the day headings, cells and totals all move.
    m_config->wrdDOW = 0;
    const PreparedReport& week = preview(QStringLiteral("Week by Day"));
    // Returns -1 for an object not printed on the first page.
    const auto leftOf = [&](const char* object) {
        for (const PreparedItem& item : week.pages.front().items) {
            if (week.originOf(item).objectName == QLatin1String(object))
                return item.rect.left();
        }
        return -1.0;
    };
    EXPECT_LT(leftOf("Memo17"), leftOf("Memo11")); // Sun before Mon in the heading
    EXPECT_LT(leftOf("Memo21"), leftOf("Memo22")); // and in the totals
}

// Expenses follow the window's period by their date, the last day whole, and the heading says which period.
TEST_P(ReportWindowTest, ExpensesFollowThePeriodWithTheWholeLastDay) {
    // A five-day period inside the window's week.
    m_window->edtFromDate = QDate(2026, 3, 3);
    m_window->edtToDate = QDate(2026, 3, 7);
    const auto addExpense = [this](const QDateTime& date, double amount) {
        m_dm->exec(QStringLiteral("INSERT INTO Expenses (Description, ClientID, ProjectID, LoginID, Amount, "
                                  "ExpenseDate) VALUES ('Hotel', 'C1', 'P1', 'alice', ?, ?)"),
                   {amount, date});
    };
    addExpense(WallDateTime(QDate(2026, 3, 7), QTime(23, 30)), 1000.01); // the last evening counts
    // Midnight after the last day falls outside the period, and so does a minute before the first
    // day.
    addExpense(WallDateTime(QDate(2026, 3, 8), QTime(0, 0)), 2000.00);
    addExpense(WallDateTime(QDate(2026, 3, 2), QTime(23, 59)), 4000.00);
    // Starts from the late-evening expense, in cents, counted as one line.
    qint64 expected = 100001;
    int count = 1;
    for (const Expense& expense : m_expenses) {
        if (expense.date >= QDate(2026, 3, 3) && expense.date <= QDate(2026, 3, 7)) {
            expected += expense.cents;
            ++count;
        }
    }
    ASSERT_EQ(count, 4); // 3, 5 and 7 March, the first day among them

    select(QStringLiteral("Expenses by Project"));
    // Date filters apply to an expense report.
    EXPECT_TRUE(m_window->datesEnabled);
    const PreparedReport& report = preview(QStringLiteral("Expenses by Project"));
    EXPECT_EQ(sumOf(report, QStringLiteral("GrandAmount")), expected);
    EXPECT_EQ(textsOf(report, QStringLiteral("LineAmount")).size(), count);
    // The heading prints the period in month/day/year form.
    EXPECT_TRUE(textsOf(report, QStringLiteral("Period")).value(0).startsWith(QStringLiteral("3/3/2026 - 3/7/2026")))
        << textsOf(report, QStringLiteral("Period")).value(0).toStdString();
    EXPECT_EQ(printedCount(), 0); // a report of expenses marks no time record
}

// With quarter hours, the week rounds each record as "Time Detail" does, so both print the same total.
TEST_P(ReportWindowTest, WeekByDayRoundsEachRecordAsTimeDetailDoes) {
    m_config->Rounding = true;
    // Quarter-hour rounding, tried to the nearest quarter, up and down.
    m_config->Round = 0.25;
    const struct {
        const char* name;
        bool up, down;
    } choices[] = {{"nearest", false, false}, {"up", true, false}, {"down", false, true}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name);
        m_config->RoundUp = choice.up;
        m_config->RoundDown = choice.down;
        // Reopened so the window reads the new rounding settings.
        openWindow();
        const qint64 detail = sumOf(preview(QStringLiteral("Time Detail")), QStringLiteral("GrandHours"));
        const PreparedReport& week = preview(QStringLiteral("Week by Day"));
        EXPECT_EQ(sumOf(week, QStringLiteral("GrandTotal")), detail);
        EXPECT_EQ(sumOf(week, QStringLiteral("LineTotal")), detail);
        qint64 days = 0;
        // The seven day totals, Monday to Saturday and then Sunday, add up to the same figure.
        for (const char* total : {"Memo22", "Memo23", "Memo24", "Memo25", "Memo26", "Memo27", "Memo21"})
            days += sumOf(week, QLatin1String(total));
        EXPECT_EQ(days, detail);
        qint64 cells = 0;
        for (const char* cell : {"Memo5", "Memo6", "Memo7", "Memo8", "Memo9", "Memo10", "Memo4"})
            cells += sumOf(week, QLatin1String(cell));
        EXPECT_EQ(cells, detail);
        // Every total a multiple of a quarter hour.
        EXPECT_EQ(detail % 25, 0);
    }
    // The records of one account and day differ from their rounded sum: the fixture tells both ways apart.
    QMap<QString, qint64> seconds;
    // Rounding per account and weekday is compared with rounding per record.
    qint64 perRecord = 0, perCell = 0;
    // Quarters in hundredths of an hour: 809 seconds is about 0.9 quarters, rounded to 1, which
    // gives 25.
    const auto quarters = [](qint64 secs) { return roundedDivision(secs, 900) * 25; };
    for (const Charge& charge : chargesIn()) {
        seconds[charge.project + charge.task + QString::number(charge.start.date().dayOfWeek())] += charge.seconds;
        perRecord += quarters(charge.seconds);
    }
    for (const qint64 each : seconds)
        perCell += quarters(each);
    // If both ways gave the same total, the rounding checks above could not tell them apart.
    EXPECT_NE(perRecord, perCell);
}

// A long name in a summary wraps onto more lines and its row grows; nothing of it is cut.
TEST_P(ReportWindowTest, LongNamesInTheSummariesWrapAndAreNeverCut) {
    // As long as the columns allow (names 50 characters, descriptions 40).
    const struct {
        // Each case sets one name or description to the longest text its column takes.
        const char* report;
        const char* update;
        const char* name;
    } cases[] = {
        {"Summary by Client", "UPDATE Clients SET Name = ? WHERE ClientID = 'C1'",
         "Nordlicht Software & Beratung GmbH Sachsen-Anhalt"},
        {"Summary by Project", "UPDATE Projects SET Description = ? WHERE ProjectID = 'P1'",
         "WOLKENKRATZER MONTAGE UND WARTUNG BERLIN"},
        {"Summary by Task", "UPDATE Tasks SET Description = ? WHERE TaskID = 'T1'",
         "MAINTENANCE OF THE WAREHOUSE MACHINERY X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const QString longName = QString::fromUtf8(c.name);
        m_dm->exec(QLatin1String(c.update), {longName});
        const PreparedReport& report = preview(QLatin1String(c.report));
        const PreparedItem* name = nullptr;
        const PreparedItem* rule = nullptr;
        for (const PreparedItem& item : report.pages.front().items) {
            const QString object = report.originOf(item).objectName;
            // Looks for the first RowName item showing the long name, then the first RowRule
            // printed after it.
            if (object == QLatin1String("RowName") && item.text == longName)
                name = &item;
            else if (name && !rule && object == QLatin1String("RowRule"))
                rule = &item;
        }
        ASSERT_TRUE(name);
        // The name is not clipped and wraps onto at least two lines, which rejoin at spaces into
        // the full name.
        EXPECT_FALSE(name->clip);
        EXPECT_GE(name->lines.size(), 2);
        EXPECT_EQ(name->lines.join(QLatin1Char(' ')), longName);
        ASSERT_TRUE(rule);
        EXPECT_GE(rule->rect.top(), name->rect.bottom()); // the row grew with the name
    }
}

TEST_P(ReportWindowTest, WarnsAboutMissingSelectionsAndDates) {
    // With no selection, the preview only warns.
    m_window->selectedPath.clear();
    m_window->Execute(QStringLiteral("PrintPreview1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You must select a report first."));
    select(QStringLiteral("Time Detail"));
    // A From date later than the To date only warns.
    m_window->edtFromDate = QDate(2026, 3, 9);
    m_window->Execute(QStringLiteral("PrintPreview1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("The From date should be earlier than the To date."));
    // Neither warning led to a preview.
    EXPECT_EQ(m_previewer.shown, 0);
    // A report removed after the tree was loaded.
    QFile::remove(reportFile(QStringLiteral("Timesheet")));
    m_window->selectedPath = {m_window->RootNode, QStringLiteral("Timesheet")};
    // The selected report resolves to nothing and the window names the missing file.
    EXPECT_EQ(m_window->GetSelectedReport(), QString());
    EXPECT_EQ(m_prompt.lastText(),
              QStringLiteral("Missing report file: ") + reportFile(QStringLiteral("Timesheet")) + QLatin1Char('.'));
}

// A template that reads only clients: the client filter alone (a project condition would name a column the
// statement does not have); nothing is marked printed.
TEST_P(ReportWindowTest, ATemplateOnClientsEnablesTheClientFilterOnly) {
    // The template is written by hand into the reports folder, and the tree is reloaded to list
    // it.
    QFile file(reportFile(QStringLiteral("Clients")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"(<chronvale-report version="1"><variables><variable name="SQL">SELECT ClientID, Name FROM Clients ORDER BY ClientID</variable></variables>
<data-sources><data-source name="frxDBDataset1"/></data-sources><bands><master-data name="MasterData1" height="20">
<text name="Id" width="100" height="20">[frxDBDataset1."ClientID"]</text></master-data></bands></chronvale-report>)");
    file.close();
    m_window->LoadReportTree();
    SelectAccountID(m_window->cboClient, QStringLiteral("C2"), m_window->IDsInFirstColumn(), true);
    const PreparedReport& report = preview(QStringLiteral("Clients"));
    EXPECT_TRUE(m_window->cboClient.enabled);
    EXPECT_FALSE(m_window->cboProject.enabled);
    EXPECT_FALSE(m_window->cboTask.enabled);
    // Neither the other filters nor the period apply.
    EXPECT_FALSE(m_window->datesEnabled);
    EXPECT_EQ(textsOf(report, QStringLiteral("Id")), QStringList{QStringLiteral("C2")});
    // strWhere holds only the client condition, and nothing is marked because no time records were
    // read.
    EXPECT_EQ(m_config->strWhere, QStringLiteral("ClientID = 'C2'"));
    EXPECT_EQ(printedCount(), 0);
}

// "&Reports" of the main window (the hours window's is tested with it) opens this window.
TEST_P(ReportWindowTest, TheMainWindowOpensIt) {
    // Once given the data module, the main window opens the reports window on "Reports1".
    TfrmMain main(*m_config, m_session, m_prompt, m_windows, m_clock);
    main.setDataModule(m_dm.get());
    main.Execute(QStringLiteral("Reports1"));
    EXPECT_EQ(m_windows.opened, QStringList{QStringLiteral("openReports")});
}

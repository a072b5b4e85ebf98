/*
 * Each test builds a SecurityViewFixture, points ReportsPath at a temporary folder, installs the
 * shipped report definitions there and seeds clients, projects, tasks, charges and expenses into
 * the database. The first test attaches a widget previewer to the model's engine, selects every
 * listed report in the tree and presses Preview. It expects no prompt message and a prepared
 * report with at least one page. Afterwards it compares the charges marked printed with those in
 * the window's from-week. The second test turns security on with a user-level session and checks
 * that the restricted controls are disabled.
 */
#include "SecurityViewFixture.h"

#include "app/DateTimeText.h"
#include "comm/TMail.h"
#include "reports/ReportPreviewView.h"
#include "reports/TfrmReportsView.h"
#include "reports/WidgetReportPreviewer.h"
#include "reports/window/ShippedReports.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "WindowConventions.h"

// The report window driven through its widgets over a history of a few hundred charges in SQLite: the shipped
// reports are listed and each previews without a message. With CHV_REPORT_SHOTS=folder the window, every preview
// and every report page (PNG) and report (PDF) are left there to look at.
class TfrmReportsViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsAndPreviewsEveryShippedReport();
    void userLevelLoginHasTheUserListLocked();

private:
    void seed();
    static QString shots() { return qEnvironmentVariable("CHV_REPORT_SHOTS"); }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_reports;
    std::unique_ptr<TMail> m_mail;
};

void TfrmReportsViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
    m_reports = std::make_unique<QTemporaryDir>();
    m_fixture->config->ReportsPath = m_reports->path() + QLatin1Char('/');
    m_fixture->config->SalesTax = 0.08;
    // installInto must report one installed file per shipped name; a shortfall fails init before
    // anything is seeded.
    QCOMPARE(ShippedReports::installInto(m_fixture->config->ReportsPath), int(ShippedReports::names().size()));
    m_mail = std::make_unique<TMail>(m_fixture->config->MailServer);
    seed();
}

void TfrmReportsViewTest::cleanup() {
    m_mail.reset();
    m_reports.reset();
    m_fixture.reset();
}

// Three clients, their projects and tasks at different rates, three people and four weeks of charges.
void TfrmReportsViewTest::seed() {
    TDM& dm = *m_fixture->dm;
    dm.exec(
        QStringLiteral("INSERT INTO Clients (ClientID, Name, Contact, Address1, City, State, Postal, Country, Rate) "
                       "VALUES ('ACME', 'Acme Hardware Ltd', 'Ann Archer', '12 Mill Road', 'Leeds', 'WY', "
                       "'LS1 4AB', 'United Kingdom', 95), ('NORTH', 'Northwind Traders', 'Nils Berg', "
                       "'Harbour Street 3', 'Bergen', '', '5003', 'Norway', 110), ('CITY', 'City Council', "
                       "'Carla Diaz', 'Town Hall', 'York', 'NY', 'YO1 7HH', 'United Kingdom', 0)"));
    dm.exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID, Rate) VALUES "
                           "('WEBSHOP', 'Web shop relaunch', 'ACME', 0), ('STOCK', 'Stock system', 'ACME', 105), "
                           "('ERP', 'ERP migration', 'NORTH', 0), ('PORTAL', 'Citizen portal', 'CITY', 85)"));
    dm.exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID, Rate) VALUES "
                           "('DESIGN', 'Design', 'WEBSHOP', 0), ('BUILD', 'Development', 'WEBSHOP', 120), "
                           "('TEST', 'Testing', 'STOCK', 0), ('DATA', 'Data transfer', 'ERP', 130), "
                           "('TRAIN', 'Training', 'ERP', 0), ('UX', 'User research', 'PORTAL', 0)"));
    const QStringList accounts{QStringLiteral("ACME/WEBSHOP/DESIGN"), QStringLiteral("ACME/WEBSHOP/BUILD"),
                               QStringLiteral("ACME/STOCK/TEST"),     QStringLiteral("NORTH/ERP/DATA"),
                               QStringLiteral("NORTH/ERP/TRAIN"),     QStringLiteral("CITY/PORTAL/UX")};
    const QStringList people{QStringLiteral("desk"), QStringLiteral("maria"), QStringLiteral("tom")};
    const QStringList comments{QStringLiteral("Workshop with the client's team"), QString(),
                               QStringLiteral("Review of open points, notes sent"),
                               QStringLiteral("Long session: data cleansing of the article master, duplicates merged "
                                              "and the units of measure checked against the supplier lists"),
                               QStringLiteral("Call")};
    // The dates are built from the fixture clock rather than fixed dates, so the charges always
    // surround the clock's current week.
    const QDate monday = WeekStart(m_fixture->clock.today(), 2);
    int n = 0;
    // The loop spans 28 days from two weeks before monday; a weekend day is kept only when day is
    // a multiple of 3 (C++ % keeps the sign, so -9 % 3 is 0 but -8 % 3 is -2).
    for (int day = -14; day < 14; ++day) {
        const QDate date = monday.addDays(day);
        if (date.dayOfWeek() >= 6 && day % 3 != 0)
            continue;
        for (int person = 0; person < people.size(); ++person) {
            QTime time(8, 0);
            // n counts every slot over all days and people, so durations, accounts, comments and
            // billable flags keep varying from row to row.
            for (int slot = 0; slot < 4; ++slot, ++n) {
                // Durations run from 30 to 179 minutes: n = 0 gives 30, n = 1 gives 77, n = 3
                // gives 30 + 141 = 171.
                const int minutes = 30 + (n * 47) % 150;
                // Accounts are picked by (n*7 + person) % 6; for example n = 4 with person 1 gives
                // 29 % 6 = 5, CITY/PORTAL/UX.
                const QStringList account = accounts[(n * 7 + person) % accounts.size()].split(QLatin1Char('/'));
                const QDateTime start = WallDateTime(date, time);
                // The comments cycle through five entries, one of them a null QString, and every
                // slot where n % 11 is 5 (n = 5, 16, 27…) is stored as not billable.
                dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, StartTime, "
                                       "EndTime, Comments, Billable) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {people[person], account[0], account[1], account[2], start, start.addSecs(minutes * 60),
                         comments[n % comments.size()], n % 11 == 5 ? 0 : 1});
                // The next slot starts 15 minutes after this one ends, so one person's charges
                // never overlap within a day.
                time = time.addSecs((minutes + 15) * 60);
            }
        }
    }
    // Twelve expenses cycle the three descriptions and alternate between NORTH/ERP and
    // ACME/WEBSHOP. Amounts run from 18.5 at i = 0 to 252.25 at i = 11, and dates from four days
    // before monday to seven days after it.
    for (int i = 0; i < 12; ++i)
        dm.exec(QStringLiteral("INSERT INTO Expenses (Description, ClientID, ProjectID, LoginID, Amount, ExpenseDate) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {QStringList{QStringLiteral("Train ticket"), QStringLiteral("Hotel"), QStringLiteral("Taxi")}[i % 3],
                 i % 2 ? QStringLiteral("ACME") : QStringLiteral("NORTH"),
                 i % 2 ? QStringLiteral("WEBSHOP") : QStringLiteral("ERP"), people[i % 3], 18.5 + i * 21.25,
                 monday.addDays(i - 4)});
}

void TfrmReportsViewTest::listsAndPreviewsEveryShippedReport() {
    // The threshold only confirms that seeding produced a history of the intended size.
    QVERIFY(m_fixture->dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt() > 200);
    TfrmReports model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock,
                      *m_mail);
    TfrmReportsView view(model);
    // The previewer is handed to the model's engine, so each preview window it opens can be
    // fetched afterwards with lastWindow.
    WidgetReportPreviewer previewer(m_fixture->prompt, m_fixture->config->DefaultIniFile, nullptr, &view);
    model.engine().setPreviewer(&previewer);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Time Reporting"));
    const QStringList keyboardFaults = WindowConventions::keyboardFaults(&view);
    QVERIFY2(keyboardFaults.isEmpty(), qPrintable(keyboardFaults.join(QLatin1Char('\n'))));
    auto* tree = child<QTreeWidget>(&view, "tvReports");
    // The tree holds one root node with one child per shipped report, in the order the loop walks
    // them.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->childCount(), int(ShippedReports::names().size()));
    if (!shots().isEmpty()) {
        QDir().mkpath(shots());
        view.grab().save(QDir(shots()).filePath(QStringLiteral("report-window.png")));
    }

    for (int i = 0; i < root->childCount(); ++i) {
        const QString name = root->child(i)->text(0);
        tree->setCurrentItem(root->child(i));
        // An invoice is for one client: its preview is the draft of ACME's.
        const bool invoice = name == QLatin1String("Invoice Report");
        // Every other report is previewed with index -1, set afresh on each pass of the loop.
        model.ClientChosen(
            invoice ? IndexOfID(QStringLiteral("ACME"), model.cboClient, m_fixture->config->IDsInFirstColumn) : -1);
        child<QPushButton>(&view, "btnPreview")->click();
        // Any prompt message fails the test, naming the report and the last text shown.
        QVERIFY2(m_fixture->prompt.messages.isEmpty(),
                 qPrintable(name + QStringLiteral(": ") + m_fixture->prompt.lastText()));
        ReportPreviewView* preview = previewer.lastWindow();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        const PreparedReport* report = model.engine().preparedReport();
        // A preview that opened but prepared no pages still fails here.
        QVERIFY(report && !report->pages.empty());
        if (!shots().isEmpty()) {
            const QDir folder(shots());
            preview->grab().save(folder.filePath(name + QStringLiteral(" - preview.png")));
            model.engine().exportToPdf(folder.filePath(name + QStringLiteral(".pdf")));
            // At most the first three pages of each report are rendered to PNG.
            for (int page = 0; page < int(report->pages.size()) && page < 3; ++page)
                model.engine().renderPage(page, 110).save(
                    folder.filePath(name + QStringLiteral(" - page %1.png").arg(page + 1)));
        }
        preview->close();
    }
    // Previewing marked the week's finished charges as printed, and no other.
    TDM& dm = *m_fixture->dm;
    const QDate monday = model.edtFromDate;
    // The bounds are half-open day starts, so charges from the eighth day onward are not counted.
    QCOMPARE(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Printed = 1")).toInt(),
             dm.scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE StartTime >= ? AND StartTime < ?"),
                       {WallDayStart(monday), WallDayStart(monday.addDays(7))})
                 .toInt());
}

// Security is turned on and the session set to level "U" before the model is built, so the window
// opens with that login already in place.
void TfrmReportsViewTest::userLevelLoginHasTheUserListLocked() {
    m_fixture->config->Security = true;
    m_fixture->session.SecurityLevel = QStringLiteral("U");
    TfrmReports model(*m_fixture->config, *m_fixture->dm, m_fixture->prompt, m_fixture->windows, m_fixture->clock,
                      *m_mail);
    TfrmReportsView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!child<QWidget>(&view, "cboUser")->isEnabled());
    QVERIFY(!child<QPushButton>(&view, "btnEdit")->isEnabled());
    QVERIFY(!view.findChild<QMenu*>(QStringLiteral("CustomReports1"))->isEnabled());
}

QTEST_MAIN(TfrmReportsViewTest)
#include "TfrmReportsViewTest.moc"

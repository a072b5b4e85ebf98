/*
 * init seeds a client, a project, three items and three time-history records from 9:00 to 12:00
 * UTC on 2–4 March 2026. One item description holds quotes and a comma. Only the middle record's
 * comment is "Meeting". Each test changes the fixture first if it needs to, then calls openView,
 * which builds the TfrmTables model and its view over the fixture and waits until the window is
 * exposed. Tests pick table-list entries, trigger actions by object name and check the grid model,
 * the prompt's messages and the database. The copy test swaps in a second fixture halfway through.
 */
#include "SecurityViewFixture.h"

#include "tables/TfrmTables.h"
#include "tables/TfrmTablesView.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "WindowConventions.h"

// The data manager window on a fresh SQLite database: every entry of the table list, a form page edit, replacing in
// the time history, copying rows to another database through the clipboard, and a user-level login.
class TfrmTablesViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyEntryOpensInTheGrid();
    void aClientIsEditedOnItsFormPage();
    void replaceAllChangesTheTimeHistoryComments();
    void copiedItemsArePastedIntoAnotherDatabase();
    void aUserLevelLoginIsToldWhatItMayNotView();
    void keyboardLettersAndTabOrderFollowTheWindow();

private:
    void openView(SecurityViewFixture& fixture) {
        m_model = std::make_unique<TfrmTables>(*fixture.dm, fixture.prompt, fixture.windows, fixture.clock);
        m_view = std::make_unique<TfrmTablesView>(*m_model);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    void pick(int entry) {
        auto* list = child<QComboBox>(m_view.get(), "lstTables");
        list->setCurrentIndex(entry);
        emit list->activated(entry);
    }
    void trigger(const char* action) { child<QAction>(m_view.get(), action)->trigger(); }
    // With CHV_SCREENSHOT_DIR set, the window is saved there as a picture for a look at the layout.
    void snapshot(const QString& name) {
        const QString folder = qEnvironmentVariable("CHV_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            m_view->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Only the first column of the first row is returned, converted to text.
    QString scalar(const QString& sql) { return m_fixture->dm->scalar(sql).toString(); }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    std::unique_ptr<TfrmTables> m_model;
    std::unique_ptr<TfrmTablesView> m_view;
};

void TfrmTablesViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
    TDM& dm = *m_fixture->dm;
    dm.exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, City) VALUES ('ACME', 'Acme Ltd', 'Leeds')"));
    dm.exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES ('P1', 'Website', 'ACME')"));
    // The quotes and comma in I1's description exercise the CSV quoting of the copy test.
    for (const auto& [id, description, cost] :
         {std::tuple{"I1", "Cable \"CAT6\", 2m", 2.5}, std::tuple{"I2", "Plug", 1.0}, std::tuple{"I3", "Switch", 30.0}})
        dm.exec(QStringLiteral("INSERT INTO Items (ItemID, Description, Cost) VALUES (?, ?, ?)"),
                {QString::fromUtf8(id), QString::fromUtf8(description), cost});
    // The first and last records carry "Draft … draft" with both cases, which the replace test
    // depends on.
    for (int day = 2; day <= 4; ++day)
        dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ProjectID, StartTime, EndTime, Comments) "
                               "VALUES ('desk', 'P1', ?, ?, ?)"),
                {QDateTime(QDate(2026, 3, day), QTime(9, 0), Qt::UTC),
                 QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC),
                 day == 3 ? QStringLiteral("Meeting") : QStringLiteral("Draft for the client; draft two")});
}

void TfrmTablesViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_fixture.reset();
}

void TfrmTablesViewTest::everyEntryOpensInTheGrid() {
    openView(*m_fixture);
    auto* grid = child<QTableView>(m_view.get(), "DBGrid1");
    for (int entry = 0; entry < TableEntries().size(); ++entry) {
        pick(entry);
        QCOMPARE(m_model->TableIndex, entry);
        QCOMPARE(grid->model()->rowCount(), static_cast<int>(m_model->gridRowCount()));
        if (entry != SqlFileEntry)
            QCOMPARE(grid->model()->columnCount(), static_cast<int>(m_model->GridTable()->columns.size()) + 1);
        QApplication::processEvents();
        // The entry number is zero-padded to two digits, so entry 5 is saved as entry05.png.
        snapshot(QStringLiteral("entry%1").arg(entry, 2, 10, QLatin1Char('0')));
    }
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    pick(TimeHistoryEntry);
    QCOMPARE(grid->model()->rowCount(), 3);
    // Row 1 is the 3 March record and column 8 holds the comments.
    QCOMPARE(grid->model()->index(1, 8).data().toString(), QStringLiteral("Meeting"));
}

void TfrmTablesViewTest::aClientIsEditedOnItsFormPage() {
    openView(*m_fixture);
    // Page 1 is the form page; switching to it must update the model's ActivePage.
    child<QTabWidget>(m_view.get(), "PageControl1")->setCurrentIndex(1);
    QCOMPARE(m_model->ActivePage, 1);
    QCOMPARE(child<QLabel>(m_view.get(), "lblClientID")->text(), QStringLiteral("Client ID:"));
    auto* name = child<QLineEdit>(m_view.get(), "dbName");
    QCOMPARE(name->text(), QStringLiteral("Acme Ltd"));
    name->setText(QStringLiteral("Acme Holdings"));
    // setText clears the modified flag and does not emit editingFinished, so both are set by hand,
    // as typing would set them.
    name->setModified(true);
    emit name->editingFinished();
    trigger("nbPost");
    QCOMPARE(scalar(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'ACME'")),
             QStringLiteral("Acme Holdings"));
    // The city must be unchanged, so only the edited field was written.
    QCOMPARE(scalar(QStringLiteral("SELECT City FROM Clients WHERE ClientID = 'ACME'")), QStringLiteral("Leeds"));
    snapshot(QStringLiteral("clients-form"));
}

void TfrmTablesViewTest::replaceAllChangesTheTimeHistoryComments() {
    openView(*m_fixture);
    pick(TimeHistoryEntry);
    auto* grid = child<QTableView>(m_view.get(), "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(0, 8)); // Comments
    trigger("Replace1");
    auto* dialog = m_view->findChild<QDialog*>(QStringLiteral("ReplaceDialog1"));
    QVERIFY(dialog);
    child<QLineEdit>(dialog, "edtFind")->setText(QStringLiteral("draft"));
    // The apostrophe in the replacement checks that it reaches the database intact.
    child<QLineEdit>(dialog, "edtReplace")->setText(QStringLiteral("o'draft"));
    snapshot(QStringLiteral("replace"));
    child<QPushButton>(dialog, "btnReplaceAll")->click();
    // The search is case-sensitive: each draft record has one lowercase "draft", so two records
    // change, and the capital "Draft" at the start of record 1 stays.
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Records changed: 2"));
    QCOMPARE(scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = 1")),
             QStringLiteral("Draft for the client; o'draft two"));
    // The grid shows the replaced text too, not just the database.
    QCOMPARE(grid->model()->index(0, 8).data().toString(), QStringLiteral("Draft for the client; o'draft two"));
}

void TfrmTablesViewTest::copiedItemsArePastedIntoAnotherDatabase() {
    openView(*m_fixture);
    pick(5);
    auto* grid = child<QTableView>(m_view.get(), "DBGrid1");
    // Checking rows 0 and 2 selects I1 and I3 for copying; I2 stays out.
    grid->model()->setData(grid->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    grid->model()->setData(grid->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    trigger("Copy1");
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("\"I1\",\"Cable \"\"CAT6\"\", 2m\",\"2.5\"\n\"I3\",\"Switch\",\"30\"\n"));
    snapshot(QStringLiteral("items-checked"));

    // cleanup destroys the view, the model and the old fixture, so the paste goes into a
    // different, empty database.
    cleanup();
    m_fixture = std::make_unique<SecurityViewFixture>(); // a fresh database
    openView(*m_fixture);
    pick(5);
    trigger("Paste1");
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Items")), QStringLiteral("2"));
    QCOMPARE(scalar(QStringLiteral("SELECT Description FROM Items WHERE ItemID = 'I1'")),
             QStringLiteral("Cable \"CAT6\", 2m"));
    QCOMPARE(child<QTableView>(m_view.get(), "DBGrid1")->model()->rowCount(), 2);
}

void TfrmTablesViewTest::aUserLevelLoginIsToldWhatItMayNotView() {
    m_fixture->config->Security = true;
    m_fixture->session.LoginID = QStringLiteral("bob");
    m_fixture->session.SecurityLevel = QStringLiteral("U");
    // Security and the session are set before openView, because the window reads them when it
    // first opens.
    openView(*m_fixture);
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Only administrators may view this table."));
    QCOMPARE(child<QTableView>(m_view.get(), "DBGrid1")->model()->rowCount(), 0);
    pick(TimeHistoryEntry);
    // The session is bob's, and every seeded record belongs to desk.
    QCOMPARE(child<QTableView>(m_view.get(), "DBGrid1")->model()->rowCount(), 0); // desk's records only
    snapshot(QStringLiteral("user-level"));
}

void TfrmTablesViewTest::keyboardLettersAndTabOrderFollowTheWindow() {
    openView(*m_fixture);
    auto* pages = child<QTabWidget>(m_view.get(), "PageControl1");
    // Each page is made current in turn, so the keyboard check runs with that page's widgets
    // showing.
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        const QStringList keyboardFaults = WindowConventions::keyboardFaults(m_view.get());
        QVERIFY2(keyboardFaults.isEmpty(), qPrintable(keyboardFaults.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(TfrmTablesViewTest)
#include "TfrmTablesViewTest.moc"

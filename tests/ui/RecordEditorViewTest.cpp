/*
 * Opens each record editor as a model and view pair on a SecurityViewFixture, works it through
 * clicks, typing and row choices, and checks the widgets' state, the prompts shown and the rows in
 * the database. init builds a new fixture for every test and cleanup drops it, so no test sees
 * another's rows. Questions are answered from a queue filled by answer(), or from the prompt's
 * defaultAnswer, and lastText() holds the latest message, so a check of a prompt always comes
 * after the click that raises it. The last test opens every editor once more, only to check its
 * keyboard letters and tab order.
 */
#include "SecurityViewFixture.h"

#include "records/TfrmAddField.h"
#include "records/TfrmAddFieldView.h"
#include "records/TfrmExpenses.h"
#include "records/TfrmExpensesView.h"
#include "records/TfrmManageClient.h"
#include "records/TfrmManageClientView.h"
#include "records/TfrmManageEstimates.h"
#include "records/TfrmManageEstimatesView.h"
#include "records/TfrmManageItems.h"
#include "records/TfrmManageItemsView.h"
#include "records/TfrmManageProjects.h"
#include "records/TfrmManageProjectsView.h"
#include "records/TfrmManageTasks.h"
#include "records/TfrmManageTasksView.h"
#include "records/TfrmManageTimeHistory.h"
#include "records/TfrmManageTimeHistoryView.h"

#include "WindowConventions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "app/DateTimeText.h"
#include "app/DisplayFormats.h"

// The record editor windows driven through their buttons, on a fresh SQLite database.
class RecordEditorViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clientNewSaveEditAndClose();
    void clientDeleteShowsTheNextEntry();
    void textFieldsStopAtTheColumnWidth();
    void projectInUseStaysAfterDelete();
    void quickAddStaysOpenUntilTheRecordIsAdded();
    void expenseNewSaveDeleteAndClose();
    void estimateNewSaveEditDeleteAndClose();
    void timeHistoryNewSaveDeleteAndClose();
    void timeHistoryClickShowsTheRowThatEditChanges();
    void gridsShowCaptionsAndFormattedValues();
    void itemCostShowsTwoDecimalsAndStaysChosen();
    void keyboardLettersAndTabOrderOfEveryEditor();

private:
    // Reads one value back from the database through the data module's scalar(), binding the
    // values in order to the query's placeholders.
    QVariant cell(const QString& sql, const QVariantList& values = {}) { return m_fixture->dm->scalar(sql, values); }
    // Clears answers left over from an earlier step before queuing new ones, so each question that
    // follows gets the next button in the order given.
    void answer(std::initializer_list<PromptButton> buttons) {
        m_fixture->prompt.answers.clear();
        for (PromptButton button : buttons)
            m_fixture->prompt.answers.enqueue(button);
    }
    void click(QWidget* view, const char* button) {
        QTest::mouseClick(child<QPushButton>(view, button), Qt::LeftButton);
    }
    // A single click on a grid row, as the user gives it.
    static void clickRow(QTableWidget* grid, int row) {
        // visualRect gives the cell in viewport coordinates, so the click goes to the viewport at
        // that cell's centre. Column 1 is used because column 0 of the time history grid holds the
        // ID.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void checkKeyboard(QWidget* window) {
        // The checks need a shown and laid-out window. A failed check here returns only from this
        // helper, and the calling test goes on.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(WindowConventions::mnemonicClashes(window), QStringList());
        QCOMPARE(WindowConventions::tabOrderFaults(window), QStringList());
    }

    // With CHV_SCREENSHOT_DIR set, the window is saved there as a picture for a look at the layout.
    static void snapshot(QWidget* window, const QString& name) {
        // With the variable unset or empty nothing is saved; the result of save() is not checked.
        const QString folder = qEnvironmentVariable("CHV_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<SecurityViewFixture> m_fixture;
};

void RecordEditorViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
    // With IDs first, lists show the ID, for example ACME in the client box; the item test turns
    // it off and sees the description.
    m_fixture->config->IDsInFirstColumn = true;
}

void RecordEditorViewTest::cleanup() {
    m_fixture.reset();
}

// Before a choice is made, Edit and Save are off. New shows the ID field and keeps the name
// read-only until the ID is entered and left with Return.
void RecordEditorViewTest::clientNewSaveEditAndClose() {
    TfrmManageClient model(*m_fixture->dm, m_fixture->prompt);
    TfrmManageClientView view(model, QStringLiteral("frmManageClient"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Manage Clients"));
    QCOMPARE(child<QLabel>(&view, "lblID")->text(), QStringLiteral("&Client:"));
    QVERIFY(!child<QPushButton>(&view, "btnEdit")->isEnabled());
    QVERIFY(!child<QPushButton>(&view, "btnSave")->isEnabled());

    click(&view, "btnNew");
    auto* id = child<QLineEdit>(&view, "edtID");
    QVERIFY(id->isVisible());
    QVERIFY(child<QLineEdit>(&view, "edtName")->isReadOnly());
    QTest::keyClicks(id, QStringLiteral("ACME"));
    QTest::keyClick(id, Qt::Key_Return); // leaves the field
    QVERIFY(child<QPushButton>(&view, "btnSave")->isEnabled());
    QVERIFY(!child<QLineEdit>(&view, "edtName")->isReadOnly());
    QTest::keyClicks(child<QLineEdit>(&view, "edtName"), QStringLiteral("Acme Ltd"));
    // The rate is formatted when the field is left: 45.5 becomes 45.50.
    QTest::keyClicks(child<QLineEdit>(&view, "edtRate"), QStringLiteral("45.5"));
    QTest::keyClick(child<QLineEdit>(&view, "edtRate"), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(&view, "edtRate")->text(), QStringLiteral("45.50"));
    snapshot(&view, QStringLiteral("client-new"));
    click(&view, "btnSave");
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    QCOMPARE(cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'ACME'")).toString(),
             QStringLiteral("Acme Ltd"));
    // After saving, the ID field hides, the list selects the new ID and the fields turn read-only
    // again.
    QVERIFY(!id->isVisible());
    QCOMPARE(child<QComboBox>(&view, "cboClient")->currentText(), QStringLiteral("ACME"));
    QVERIFY(child<QLineEdit>(&view, "edtName")->isReadOnly());

    // OK with unsaved edits asks Save changes?; Cancel keeps the window open, while Yes saves the
    // new name and closes it.
    click(&view, "btnEdit");
    QLineEdit* name = child<QLineEdit>(&view, "edtName");
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Acme Group"));
    answer({PromptButton::Cancel});
    click(&view, "btnOK");
    QVERIFY(view.isVisible());
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Save changes?"));
    answer({PromptButton::Yes});
    click(&view, "btnOK");
    QVERIFY(!view.isVisible());
    QCOMPARE(cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'ACME'")).toString(),
             QStringLiteral("Acme Group"));
}

void RecordEditorViewTest::textFieldsStopAtTheColumnWidth() {
    // The emoji takes two UTF-16 units but counts as one character, which is how the limits below
    // are counted.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString fortyNine(49, QLatin1Char('a'));
    m_fixture->dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('OLD', ?)"),
                        {QString(60, QLatin1Char('n'))});
    TfrmManageClient model(*m_fixture->dm, m_fixture->prompt);
    TfrmManageClientView view(model, QStringLiteral("frmManageClient"));
    view.show();
    click(&view, "btnNew");
    auto* id = child<QLineEdit>(&view, "edtID");
    // The ID field keeps 15 characters (14 K and the emoji, 16 UTF-16 units) and drops the rest.
    id->insert(QString(14, QLatin1Char('K')) + emoji + QStringLiteral("KK"));
    QCOMPARE(id->text(), QString(14, QLatin1Char('K')) + emoji); // 15 characters, 16 UTF-16 units
    QTest::keyClick(id, Qt::Key_Return);
    auto* name = child<QLineEdit>(&view, "edtName");
    // A paste past the width keeps what fits and never half an emoji.
    name->insert(fortyNine + QLatin1Char('b') + emoji);
    QCOMPARE(name->text(), fortyNine + QLatin1Char('b'));
    name->backspace();
    name->insert(emoji + emoji);
    QCOMPARE(name->text(), fortyNine + emoji);
    // Typing into the full field changes nothing, also in front of the text.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QApplication::sendEvent(name, &typed);
    name->setCursorPosition(0);
    QTest::keyClicks(name, QStringLiteral("zz"));
    QCOMPARE(name->text(), fortyNine + emoji);
    click(&view, "btnSave");
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    // The saved name is read back by the ID, emoji included, bound as a parameter.
    QCOMPARE(
        cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = ?"), {QString(14, QLatin1Char('K')) + emoji})
            .toString(),
        fortyNine + emoji);

    // A longer name stored earlier is shown whole; saving it unchanged is refused with the reason.
    auto* list = child<QComboBox>(&view, "cboClient");
    const int old = list->findText(QStringLiteral("OLD"));
    list->setCurrentIndex(old);
    emit list->activated(old);
    QCOMPARE(name->text(), QString(60, QLatin1Char('n')));
    click(&view, "btnEdit");
    click(&view, "btnSave");
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Name may hold at most 50 characters; the text has 60."));
    QCOMPARE(name->text(), QString(60, QLatin1Char('n')));
}

void RecordEditorViewTest::clientDeleteShowsTheNextEntry() {
    for (const char* client : {"A", "B", "C"})
        m_fixture->dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES (?, ?)"),
                            {QString::fromLatin1(client), QStringLiteral("Name ") + QString::fromLatin1(client)});
    TfrmManageClient model(*m_fixture->dm, m_fixture->prompt);
    TfrmManageClientView view(model, QStringLiteral("frmManageClient"));
    view.show();
    auto* list = child<QComboBox>(&view, "cboClient");
    // Three clients plus the blank first entry give four rows, so index 2 is client B.
    QCOMPARE(list->count(), 4); // with the blank first entry
    list->setCurrentIndex(2);
    emit list->activated(2);
    QCOMPARE(child<QLineEdit>(&view, "edtName")->text(), QStringLiteral("Name B"));
    // After the confirmed delete, two clients remain and the list has three rows. The entry that
    // followed B, which is C, is chosen and its name shown.
    answer({PromptButton::Yes});
    click(&view, "btnDelete");
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Are you sure you want to delete this client?"));
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM Clients")).toInt(), 2);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentText(), QStringLiteral("C"));
    QCOMPARE(child<QLineEdit>(&view, "edtName")->text(), QStringLiteral("Name C"));
}

void RecordEditorViewTest::projectInUseStaysAfterDelete() {
    m_fixture->dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description) VALUES ('WEB', 'Website')"));
    // A TimeHist row points at WEB, so the project is in use.
    m_fixture->dm->exec(
        QStringLiteral("INSERT INTO TimeHist (LoginID, ProjectID, StartTime) VALUES ('desk', 'WEB', ?)"),
        {QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    TfrmManageProjects model(*m_fixture->dm, m_fixture->prompt);
    TfrmManageProjectsView view(model, QStringLiteral("frmManageProjects"));
    view.show();
    auto* list = child<QComboBox>(&view, "cboProject");
    list->setCurrentIndex(1);
    emit list->activated(1);
    // The default Yes answers every question, the delete confirmation included. The delete still
    // ends with the linked-rows message, and both the project row and the selection remain.
    m_fixture->prompt.defaultAnswer = PromptButton::Yes;
    snapshot(&view, QStringLiteral("project-browse"));
    click(&view, "btnDelete");
    QCOMPARE(m_fixture->prompt.lastText(), TfrmManageProjects::linkedRowsMessage());
    QCOMPARE(list->currentText(), QStringLiteral("WEB"));
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM Projects")).toInt(), 1);
}

void RecordEditorViewTest::quickAddStaysOpenUntilTheRecordIsAdded() {
    // The client kind shows no lookup box. OK with an empty ID shows a message and leaves the
    // dialog open; with an ID and a description it accepts and NewID holds the ID.
    TfrmAddField model(*m_fixture->dm, m_fixture->prompt, TfrmAddField::Kind::Client, QString());
    TfrmAddFieldView dialog(model);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!child<QComboBox>(&dialog, "cboLookup")->isVisible());
    QCOMPARE(child<QLabel>(&dialog, "lblPrompt")->text(), QStringLiteral("Enter the new Client ID and description."));
    click(&dialog, "btnOK");
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("You must enter an ID."));
    QTest::keyClicks(child<QLineEdit>(&dialog, "edtID"), QStringLiteral("ACME"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "edtDescription"), QStringLiteral("Acme Ltd"));
    snapshot(&dialog, QStringLiteral("add-field"));
    click(&dialog, "btnOK");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(model.NewID, QStringLiteral("ACME"));
}

void RecordEditorViewTest::expenseNewSaveDeleteAndClose() {
    // Two known currencies replace the database's own list, so the box holds exactly two entries.
    m_fixture->dm->exec(QStringLiteral("DELETE FROM Currencies")); // this test's list in place of a new database's
    m_fixture->dm->exec(
        QStringLiteral("INSERT INTO Currencies (Currency, Description, Symbol) VALUES (1, 'USD', '$')"));
    m_fixture->dm->exec(
        QStringLiteral("INSERT INTO Currencies (Currency, Description, Symbol) VALUES (2, 'EUR', 'E')"));
    TfrmExpenses model(*m_fixture->dm, m_fixture->prompt,
                       TfrmExpenses::Account{QStringLiteral("WEB"), QString(), QString(), QDate(2026, 3, 2)});
    TfrmExpensesView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Expenses"));
    // Before anything is saved, the ID field shows New and the project comes from the Account
    // passed in.
    QCOMPARE(child<QLineEdit>(&view, "edtExpenseID")->text(), QStringLiteral("New"));
    QCOMPARE(child<QLineEdit>(&view, "edtProject")->text(), QStringLiteral("WEB"));
    QVERIFY(!child<QPushButton>(&view, "btnSave")->isEnabled());
    click(&view, "btnNew");
    QTest::keyClicks(child<QLineEdit>(&view, "edtDescription"), QStringLiteral("Parking"));
    QTest::keyClicks(child<QLineEdit>(&view, "edtAmount"), QStringLiteral("7.5"));
    QTest::keyClick(child<QLineEdit>(&view, "edtAmount"), Qt::Key_Return);
    // The amount is formatted when the field is left: 7.5 becomes 7.50.
    QCOMPARE(child<QLineEdit>(&view, "edtAmount")->text(), QStringLiteral("7.50"));
    auto* currency = child<QComboBox>(&view, "cboCurrency");
    QCOMPARE(currency->count(), 2);
    // A currency outside the list and not a number is refused with a message and saves nothing.
    // The messages are then cleared so the next check sees only the second save.
    currency->setEditText(QStringLiteral("GBP"));
    click(&view, "btnSave");
    QCOMPARE(m_fixture->prompt.lastText(),
             QStringLiteral("Unknown currency: GBP. Choose a currency from the list or type its number."));
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM Expenses")).toInt(), 0);
    m_fixture->prompt.messages.clear();
    currency->setCurrentIndex(1);
    // The chosen entry shows number, description and symbol. Only the number, 2, is stored, and
    // after the save the box shows just that number.
    QCOMPARE(currency->currentText(), QStringLiteral("2 EUR E"));
    snapshot(&view, QStringLiteral("expenses"));
    click(&view, "btnSave");
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    QCOMPARE(cell(QStringLiteral("SELECT Currency FROM Expenses")).toInt(), 2);
    QCOMPARE(currency->currentText(), QStringLiteral("2"));
    QCOMPARE(child<QTableWidget>(&view, "grdExpenses")->rowCount(), 1);
    QCOMPARE(child<QTableWidget>(&view, "grdExpenses")->item(0, 1)->text(), QStringLiteral("Parking"));
    QVERIFY(child<QLineEdit>(&view, "edtExpenseID")->text() != QStringLiteral("New"));

    // A second new expense with a typed description. Close asks Save changes?, and Cancel keeps
    // the window open.
    click(&view, "btnNew");
    QTest::keyClicks(child<QLineEdit>(&view, "edtDescription"), QStringLiteral(", again"));
    answer({PromptButton::Cancel});
    click(&view, "btnClose");
    QVERIFY(view.isVisible());
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Save changes?"));
    // The first Delete only drops the unsaved new record and shows the saved one again. The second
    // removes the saved row from the table and the grid.
    click(&view, "btnDelete"); // a new record is only dropped
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM Expenses")).toInt(), 1);
    QCOMPARE(child<QLineEdit>(&view, "edtDescription")->text(), QStringLiteral("Parking"));
    click(&view, "btnDelete");
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM Expenses")).toInt(), 0);
    QCOMPARE(child<QTableWidget>(&view, "grdExpenses")->rowCount(), 0);
    // Nothing is unsaved now, so the window closes without a question.
    view.close();
    QVERIFY(!view.isVisible());
}

void RecordEditorViewTest::estimateNewSaveEditDeleteAndClose() {
    m_fixture->dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description) VALUES ('WEB', 'Website')"));
    // The Account names project WEB, so the box shows it both on opening and after New.
    TfrmManageEstimates model(*m_fixture->dm, m_fixture->prompt,
                              TfrmManageEstimates::Account{QString(), QStringLiteral("WEB"), QString()});
    TfrmManageEstimatesView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Manage Estimates"));
    QCOMPARE(child<QComboBox>(&view, "cboProject")->currentText(), QStringLiteral("WEB"));
    click(&view, "btnNew");
    QCOMPARE(child<QComboBox>(&view, "cboProject")->currentText(), QStringLiteral("WEB"));
    QTest::keyClicks(child<QLineEdit>(&view, "edtDescription"), QStringLiteral("Phase 1"));
    QTest::keyClicks(child<QLineEdit>(&view, "edtEstHrs"), QStringLiteral("40"));
    // Estimated hours are formatted when the field is left: 40 becomes 40.00.
    QTest::keyClick(child<QLineEdit>(&view, "edtEstHrs"), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(&view, "edtEstHrs")->text(), QStringLiteral("40.00"));
    QTest::keyClicks(child<QLineEdit>(&view, "edtEMail"), QStringLiteral("pm@firm.com"));
    snapshot(&view, QStringLiteral("estimates"));
    // The save stores the hours and the project, adds one grid row and makes the fields read-only.
    click(&view, "btnSave");
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    QCOMPARE(child<QTableWidget>(&view, "grdEstimates")->rowCount(), 1);
    QCOMPARE(cell(QStringLiteral("SELECT EstHrs FROM Estimate")).toInt(), 40);
    QCOMPARE(cell(QStringLiteral("SELECT ProjectID FROM Estimate")).toString(), QStringLiteral("WEB"));
    QVERIFY(child<QLineEdit>(&view, "edtDescription")->isReadOnly());

    // Closing with a typed change asks Save changes?; No closes the window and keeps the stored
    // description.
    click(&view, "btnEdit");
    child<QLineEdit>(&view, "edtDescription")->selectAll();
    QTest::keyClicks(child<QLineEdit>(&view, "edtDescription"), QStringLiteral("Phase 2"));
    answer({PromptButton::No});
    view.close();
    QVERIFY(!view.isVisible());
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Save changes?"));
    QCOMPARE(cell(QStringLiteral("SELECT Description FROM Estimate")).toString(), QStringLiteral("Phase 1"));

    // The window is shown again to delete the estimate; Yes confirms, and the table and the grid
    // are both left empty.
    view.show();
    answer({PromptButton::Yes});
    click(&view, "btnDelete");
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM Estimate")).toInt(), 0);
    QCOMPARE(child<QTableWidget>(&view, "grdEstimates")->rowCount(), 0);
}

void RecordEditorViewTest::timeHistoryNewSaveDeleteAndClose() {
    // With ForceProject off, a record with no project is accepted.
    m_fixture->config->ForceProject = false; // a record of no project
    TfrmManageTimeHistory model(*m_fixture->dm, m_fixture->prompt);
    TfrmManageTimeHistoryView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Manage Time History"));
    click(&view, "btnNew");
    child<QComboBox>(&view, "cboLoginID")->setEditText(QStringLiteral("desk"));
    // The start is typed in the editor's own date-time format, so the text reads back as 09:00.
    const QString start = TfrmManageTimeHistory::formatDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    QTest::keyClicks(child<QLineEdit>(&view, "edtStartTime"), start);
    QTest::keyClicks(child<QLineEdit>(&view, "edtComments"), QStringLiteral("Site visit"));
    snapshot(&view, QStringLiteral("time-history"));
    click(&view, "btnSave");
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    QCOMPARE(child<QTableWidget>(&view, "grdTimeHist")->rowCount(), 1);
    QCOMPARE(cell(QStringLiteral("SELECT Comments FROM TimeHist")).toString(), QStringLiteral("Site visit"));

    // Edit without a change closes without a question; a typed change asks.
    click(&view, "btnEdit");
    // Messages are cleared after Edit, so the check below sees only what closing asks. With no
    // typed change, closing asks nothing.
    m_fixture->prompt.messages.clear();
    view.close();
    QVERIFY(!view.isVisible());
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    view.show();
    click(&view, "btnEdit");
    // A typed change makes close ask Save changes?, and Cancel keeps the window open.
    QTest::keyClicks(child<QLineEdit>(&view, "edtComments"), QStringLiteral(" and call"));
    answer({PromptButton::Cancel});
    view.close();
    QVERIFY(view.isVisible());
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Save changes?"));
    // Two Yes answers are queued for the delete that follows the unsaved edit; afterwards no
    // TimeHist row remains and the window closes.
    answer({PromptButton::Yes, PromptButton::Yes});
    click(&view, "btnDelete");
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(), 0);
    view.close();
    QVERIFY(!view.isVisible());
}

void RecordEditorViewTest::timeHistoryClickShowsTheRowThatEditChanges() {
    TDM& dm = *m_fixture->dm;
    // Two rows with the same times differ only in their comments. bindable puts each time into the
    // form the database takes.
    for (const char* comment : {"morning", "afternoon"})
        dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, StartTime, EndTime, Comments) VALUES ('desk', ?, ?, ?)"),
                {dm.bindable(WallDateTime(QDate(2026, 3, 2), QTime(8, 0))),
                 dm.bindable(WallDateTime(QDate(2026, 3, 2), QTime(12, 0))), QString::fromLatin1(comment)});
    TfrmManageTimeHistory model(dm, m_fixture->prompt);
    TfrmManageTimeHistoryView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* grid = child<QTableWidget>(&view, "grdTimeHist");
    auto* comments = child<QLineEdit>(&view, "edtComments");
    // On opening, the editor shows the first row.
    QCOMPARE(comments->text(), QStringLiteral("morning"));

    // A click on row 1 makes it the current row and fills the fields from it; the ID field matches
    // the grid's column 0.
    clickRow(grid, 1);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(comments->text(), QStringLiteral("afternoon"));
    QCOMPARE(child<QLineEdit>(&view, "edtID")->text(), grid->item(1, 0)->text());
    click(&view, "btnEdit");
    comments->selectAll();
    QTest::keyClicks(comments, QStringLiteral("client call"));
    // The save changes only the clicked row: the first row by ID keeps its comment, one row has
    // the new one, and the grid's column 8 shows it.
    click(&view, "btnSave");
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    QCOMPARE(cell(QStringLiteral("SELECT Comments FROM TimeHist ORDER BY ID")).toString(), QStringLiteral("morning"));
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Comments = 'client call'")).toInt(), 1);
    QCOMPARE(grid->item(1, 8)->text(), QStringLiteral("client call"));
    snapshot(&view, QStringLiteral("time-history-rows"));

    // An unsaved change and a click on the other row: Cancel keeps the highlight on the changed record.
    click(&view, "btnEdit");
    QTest::keyClicks(comments, QStringLiteral(" back"));
    answer({PromptButton::Cancel});
    clickRow(grid, 0);
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Save changes?"));
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(comments->text(), QStringLiteral("client call back"));
    answer({PromptButton::No});
    clickRow(grid, 0);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(comments->text(), QStringLiteral("morning"));
    QCOMPARE(cell(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE Comments = 'client call'")).toInt(), 1);
}

void RecordEditorViewTest::gridsShowCaptionsAndFormattedValues() {
    TDM& dm = *m_fixture->dm;
    // A charge from 00:00 to 07:30 gives 7.5 hours.
    dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, StartTime, EndTime) VALUES ('desk', ?, ?)"),
            {dm.bindable(WallDateTime(QDate(2026, 12, 11), QTime(0, 0))),
             dm.bindable(WallDateTime(QDate(2026, 12, 11), QTime(7, 30)))});
    // The view is never shown; building it already fills the grid with captions and rows.
    TfrmManageTimeHistory model(dm, m_fixture->prompt);
    TfrmManageTimeHistoryView view(model);
    auto* grid = child<QTableWidget>(&view, "grdTimeHist");
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Login ID"));
    QCOMPARE(grid->horizontalHeaderItem(5)->text(), QStringLiteral("Start"));
    QCOMPARE(grid->horizontalHeaderItem(7)->text(), QStringLiteral("Hours"));
    // The start uses the shared display format, and a midnight time has no milliseconds part.
    QCOMPARE(grid->item(0, 5)->text(), DisplayFormats::dateTime(WallDateTime(QDate(2026, 12, 11), QTime(0, 0))));
    QVERIFY(!grid->item(0, 5)->text().contains(QStringLiteral(".000")));
    QCOMPARE(grid->item(0, 7)->text(), DisplayFormats::hours(7.5));
    QCOMPARE(grid->item(0, 15)->text(), QStringLiteral("normal hours"));
}

void RecordEditorViewTest::itemCostShowsTwoDecimalsAndStaysChosen() {
    // With IDs not first, the item box shows the description rather than the ID.
    m_fixture->config->IDsInFirstColumn = false;
    TfrmManageItems model(*m_fixture->dm, m_fixture->prompt);
    TfrmManageItemsView view(model, QStringLiteral("frmManageItems"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    click(&view, "btnNew");
    QTest::keyClicks(child<QLineEdit>(&view, "edtID"), QStringLiteral("NAILS"));
    // Tab leaves the ID field, as Return does in the client test.
    QTest::keyClick(child<QLineEdit>(&view, "edtID"), Qt::Key_Tab);
    QTest::keyClicks(child<QLineEdit>(&view, "edtDescription"), QStringLiteral("Box of nails"));
    QTest::keyClicks(child<QLineEdit>(&view, "edtCost"), QStringLiteral("12.5"));
    // After the save, the new item stays chosen, its cost reads 12.5 as 12.50, and Edit is on.
    click(&view, "btnSave");
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
    QCOMPARE(child<QComboBox>(&view, "cboItem")->currentText(), QStringLiteral("Box of nails"));
    QCOMPARE(child<QLineEdit>(&view, "edtCost")->text(), QStringLiteral("12.50"));
    QVERIFY(child<QPushButton>(&view, "btnEdit")->isEnabled());
}

void RecordEditorViewTest::keyboardLettersAndTabOrderOfEveryEditor() {
    TDM& dm = *m_fixture->dm;
    UserPrompt& prompt = m_fixture->prompt;
    {
        TfrmManageClient model(dm, prompt);
        TfrmManageClientView view(model, QStringLiteral("frmManageClient"));
        checkKeyboard(&view);
    }
    {
        TfrmManageProjects model(dm, prompt);
        TfrmManageProjectsView view(model, QStringLiteral("frmManageProjects"));
        checkKeyboard(&view);
    }
    {
        TfrmManageTasks model(dm, prompt);
        TfrmManageTasksView view(model, QStringLiteral("frmManageTasks"));
        checkKeyboard(&view);
    }
    {
        TfrmManageItems model(dm, prompt);
        TfrmManageItemsView view(model, QStringLiteral("frmManageItems"));
        checkKeyboard(&view);
    }
    // The quick-add dialog is checked for each of its three kinds.
    for (const TfrmAddField::Kind kind :
         {TfrmAddField::Kind::Client, TfrmAddField::Kind::Project, TfrmAddField::Kind::Task}) {
        TfrmAddField model(dm, prompt, kind, QString());
        TfrmAddFieldView view(model);
        checkKeyboard(&view);
    }
    {
        TfrmExpenses model(dm, prompt,
                           TfrmExpenses::Account{QStringLiteral("WEB"), QString(), QString(), QDate(2026, 3, 2)});
        TfrmExpensesView view(model);
        checkKeyboard(&view);
    }
    {
        // An empty Account opens the estimates editor with no project chosen.
        TfrmManageEstimates model(dm, prompt, TfrmManageEstimates::Account{});
        TfrmManageEstimatesView view(model);
        checkKeyboard(&view);
    }
    {
        TfrmManageTimeHistory model(dm, prompt);
        TfrmManageTimeHistoryView view(model);
        checkKeyboard(&view);
        // The tab order is checked again with the form open for input, as it must hold in both
        // states.
        click(&view, "btnNew"); // the form open for input
        QCOMPARE(WindowConventions::tabOrderFaults(&view), QStringList());
    }
}

// QTEST_MAIN creates the application object and runs each private slot between init and cleanup.
// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(RecordEditorViewTest)
#include "RecordEditorViewTest.moc"

/*
 * Drives the table window TfrmTables through its public methods as parameterised tests
 * instantiated by CHV_INSTANTIATE_ENGINES. The checks look at database rows, files and prompt
 * texts rather than at any screen. The fixture takes the data store, prompt, window hooks and
 * clock from DataStoreTest, adds a launcher that only records program starts, pins an English
 * workstation locale, and moves the data path and ini file into the temporary home. Each test
 * builds rows with SQL or fixture helpers, opens a window with open(), and scripts the user by
 * queueing buttons and file names on the prompt before the call that asks for them.
 */
#include "DataStoreFixture.h"
#include "ScopedWorkstationLocale.h"

#include "app/FileHelpers.h"
#include "app/IniFile.h"
#include "app/NumberText.h"
#include "app/ShellHelpers.h"
#include "tables/GridLayoutStore.h"
#include "tables/TfrmArchive.h"
#include "tables/TfrmTables.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// A ShellLauncher that starts nothing. URL requests report success, and each program start is only
// recorded in started as one list, the program first and then its arguments.
class NoLauncher : public ShellLauncher {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        started << (QStringList{program} + arguments);
        return true;
    }
    QString defaultDesktopEntry(const QString&) override { return QString(); }
    QList<QStringList> started;
};

class TfrmTablesTest : public DataStoreTest {
protected:
    // Returns early when the base setup skipped the engine or failed fatally, leaving the
    // configuration untouched.
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Data path and default ini file go into the temporary home, so the IIF export file and
        // the saved grid layouts land there and are removed with it.
        m_config->DataPath = m_home.dataPath();
        m_config->DefaultIniFile = m_home.path() + QStringLiteral("/Chv.ini");
    }
    std::unique_ptr<TfrmTables> open() {
        // A new window on each call. FormShow runs its opening steps, so a test sees what a user
        // would after opening it, including any warning it prompts.
        auto window = std::make_unique<TfrmTables>(*m_dm, m_prompt, m_windows, m_clock, m_launcher);
        window->FormShow();
        return window;
    }
    // Turns security on and sets the session. It takes effect for windows opened afterwards and
    // also for later commands on a window already open, as the last test relies on.
    void loginAs(const QString& login, const QString& level) {
        m_config->Security = true;
        m_session.LoginID = login;
        m_session.SecurityLevel = level;
    }
    // Values are bound, so quotes and commas in a description reach the table unchanged.
    void addItem(const QString& id, const QString& description, double cost) {
        m_dm->exec(QStringLiteral("INSERT INTO Items (ItemID, Description, Cost) VALUES (?, ?, ?)"),
                   {id, description, cost});
    }
    // A failure to open is only an expectation; the path is returned either way.
    QString writeFile(const QString& name, const QByteArray& text) {
        const QString path = m_home.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // The table name is concatenated into the SQL, so only fixed names from the tests are passed.
    int count(const QString& table) const {
        return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    NoLauncher m_launcher;
    // English locale, so copied and exported numbers use a point, for example 2.5.
    ScopedWorkstationLocale m_locale{ScopedWorkstationLocale::english()};
};
CHV_INSTANTIATE_ENGINES(TfrmTablesTest);

} // namespace

TEST_P(TfrmTablesTest, TheListHoldsNineteenEntriesAndTheLastTableComesBackButNotSecurity) {
    // A stored last table that the window does not bring back: it opens on the Clients entry
    // instead.
    m_config->LastTable = 17;
    auto window = open();
    EXPECT_EQ(window->lstTables.size(), 19);
    EXPECT_EQ(window->lstTables.last(), QStringLiteral("SQL File"));
    EXPECT_EQ(window->TableIndex, ClientsEntry);
    // Picking Security and closing stores SecurityEntry as the last table, yet a newly opened
    // window still starts on Clients.
    window->PickEntry(SecurityEntry);
    window->FormClose();
    EXPECT_EQ(m_config->LastTable, SecurityEntry);
    EXPECT_EQ(open()->TableIndex, ClientsEntry);

    // Time History and page 4 come back together after closing, and that page shows the Expenses
    // rows.
    window->PickEntry(TimeHistoryEntry);
    window->ChangePage(4);
    window->FormClose();
    auto again = open();
    EXPECT_EQ(again->TableIndex, TimeHistoryEntry);
    EXPECT_EQ(again->ActivePage, 4);
    EXPECT_EQ(again->PageRows.table()->table, QStringLiteral("Expenses"));
}

// A user-level login: the tables for administrators stay empty with the warning, but their form pages show the
// rows read-only; the console is refused; only the own rows of the time history are shown and changed.
TEST_P(TfrmTablesTest, AUserLevelLoginSeesWhatTheListAllowsAndOnlyItsOwnRows) {
    // One client, and one time record for each of two logins, so the own-rows filter has something
    // to hide.
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme')"));
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    loginAs(QStringLiteral("alice"), QStringLiteral("U"));
    auto window = open();
    // The window opens on the Clients entry, which is for administrators: the warning is shown and
    // the grid stays empty.
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may view this table."));
    EXPECT_EQ(window->gridRowCount(), 0);
    // Page 1 still shows the client, read-only: setting a field leaves the state at Browse.
    window->ChangePage(1);
    EXPECT_EQ(window->PageRows.count(), 1);
    EXPECT_TRUE(window->PageReadOnly);
    window->setPageValue(QStringLiteral("Name"), QStringLiteral("Changed"));
    EXPECT_EQ(window->State, TfrmTables::EditState::Browse);

    // Both viewing the SQL entry and running a script through its command name are refused at this
    // level.
    window->PickEntry(SqlFileEntry);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may view SQL queries."));
    window->runCommand(QStringLiteral("ExecuteSQLScript1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may execute SQL queries."));

    window->PickEntry(TimeHistoryEntry);
    EXPECT_EQ(window->gridRowCount(), 1);
    // DeleteAll asks first; Ok confirms it, and only the logged-in user's row is deleted.
    m_prompt.answers.enqueue(PromptButton::Ok);
    window->DeleteAll();
    EXPECT_EQ(count(QStringLiteral("TimeHist")), 1); // bob's record stays
}

TEST_P(TfrmTablesTest, CopyDoublesQuotesAndPasteAppendsTheSameRowsAllOrNothing) {
    // The description holds quotes and a comma, so the copied text must escape both.
    addItem(QStringLiteral("I1"), QStringLiteral("Cable \"thick\", 2m"), 2.5);
    addItem(QStringLiteral("I2"), QStringLiteral("Plug"), 1.0);
    addItem(QStringLiteral("I3"), QStringLiteral("Other"), 3.0);
    auto window = open();
    // The entry at index 5, whose grid shows the three items.
    window->PickEntry(5);
    ASSERT_EQ(window->gridRowCount(), 3);
    // With nothing checked, CopyRows returns an empty text.
    EXPECT_EQ(window->CopyRows(), QString());
    // Checking order does not matter: rows come out in grid order, each field quoted with inner
    // quotes doubled, and numbers without trailing zeros (1, not 1.0).
    window->setChecked(1, true);
    window->setChecked(0, true);
    const QString text = window->CopyRows();
    EXPECT_EQ(text, QStringLiteral("\"I1\",\"Cable \"\"thick\"\", 2m\",\"2.5\"\n\"I2\",\"Plug\",\"1\"\n"));

    // The row is deleted behind the window's back; navRefresh makes the grid read the table again
    // before pasting.
    m_dm->exec(QStringLiteral("DELETE FROM Items WHERE ItemID = 'I1'"));
    window->navRefresh();
    // I2 is there: its line is named and I1 does not go in either.
    EXPECT_EQ(window->PasteRows(text), 0);
    EXPECT_TRUE(m_prompt.lastText().startsWith(QLatin1String("Nothing was pasted. Line 2: ")));
    EXPECT_EQ(count(QStringLiteral("Items")), 2);

    // Cleared so that the final check sees only what the successful paste shows.
    m_prompt.messages.clear();
    m_dm->exec(QStringLiteral("DELETE FROM Items WHERE ItemID = 'I2'"));
    window->navRefresh();
    // With both items gone, both lines go in, and the description comes back with its quotes and
    // comma intact.
    EXPECT_EQ(window->PasteRows(text), 2);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Description FROM Items WHERE ItemID = 'I1'")).toString(),
              QStringLiteral("Cable \"thick\", 2m"));
    EXPECT_EQ(count(QStringLiteral("Items")), 3);
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

// Find compares the selected column ignoring case unless asked; replace-all changes the column on the server with
// bound texts and says how many rows changed.
TEST_P(TfrmTablesTest, FindAndReplaceInTheTimeHistoryComments) {
    for (int day = 1; day <= 3; ++day)
        addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(day, 9, 0), at(day, 10, 0));
    // These updates rely on the three records getting IDs 1 to 3 in insert order. Record 1 keeps
    // no matching comment.
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = 'Fixed the BUG' WHERE ID = 2"));
    // The doubled quote is SQL escaping; the stored comment reads it's.
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Comments = 'no bug; it''s fine' WHERE ID = 3"));
    auto window = open();
    window->PickEntry(TimeHistoryEntry);
    window->SelectedColumn = 7; // Comments
    window->StartFind();
    // With the second argument false, case is ignored: BUG in row 1 is found first, then bug in
    // row 2.
    EXPECT_TRUE(window->FindNext(QStringLiteral("bug"), false, true));
    EXPECT_EQ(window->CurrentRow, 1);
    EXPECT_TRUE(window->FindNext(QStringLiteral("bug"), false, true));
    EXPECT_EQ(window->CurrentRow, 2);
    // StartFind restarts from the top. With case matched, only row 2 qualifies, and a further
    // search fails with a prompt and leaves the current row where it was.
    window->StartFind();
    EXPECT_TRUE(window->FindNext(QStringLiteral("bug"), true, true));
    EXPECT_EQ(window->CurrentRow, 2);
    EXPECT_FALSE(window->FindNext(QStringLiteral("bug"), true, true));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("No matches found."));
    EXPECT_EQ(window->CurrentRow, 2);

    window->StartFind();
    // ReplaceOne changes the first match from the top, row 1's BUG, ignoring case, and writes it
    // to the server.
    EXPECT_TRUE(window->ReplaceOne(QStringLiteral("bug"), QStringLiteral("issue")));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = 2")).toString(),
              QStringLiteral("Fixed the issue"));
    // Only row 3 holds it's, so exactly one record changes and that count is prompted.
    EXPECT_EQ(window->ReplaceAll(QStringLiteral("it's"), QStringLiteral("all's")), 1);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Records changed: 1"));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE ID = 3")).toString(),
              QStringLiteral("no bug; all's fine"));
    // No match still reports, with a count of 0 and as an information message.
    EXPECT_EQ(window->ReplaceAll(QStringLiteral("nothing"), QStringLiteral("x")), 0);
    EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Information);
}

TEST_P(TfrmTablesTest, ArchiveCommandsMoveTheCheckedRowsAndTheRangeWithEveryColumn) {
    // first keeps the ID of the invoiced record, whose Invoice and Printed values must survive the
    // round trip through the archive.
    const int first = addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(3, 9, 0), at(3, 10, 0));
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET Invoice = 'INV-1', Printed = 1 WHERE ID = ?"), {first});
    auto window = open();
    window->PickEntry(ClientsEntry);
    // Archiving is refused from any entry other than Time History.
    window->ArchiveSelectedRecords(false);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("This operation can only be performed on the Time History table."));

    window->PickEntry(TimeHistoryEntry);
    // Row 0 is the invoiced record. Yes confirms the question, the record leaves the grid, and it
    // appears in Archive with its invoice.
    window->setChecked(0, true);
    m_prompt.answers.enqueue(PromptButton::Yes);
    window->ArchiveSelectedRecords(false);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Archive selected records?"));
    EXPECT_EQ(window->gridRowCount(), 1);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Invoice FROM Archive")).toString(), QStringLiteral("INV-1"));

    // The range archive through its dialog: the whole month.
    m_windows.onArchive = [](TfrmArchive& dialog) {
        EXPECT_EQ(dialog.Caption, QStringLiteral("Archive History Data"));
        dialog.dtpFrom = QDate(2026, 3, 1);
        dialog.dtpTo = QDate(2026, 3, 31);
        EXPECT_TRUE(dialog.btnOKClick());
    };
    // The remaining record lies inside the month chosen in the hook, so the grid empties and
    // Archive holds both records.
    window->ArchiveHistoryData(false);
    EXPECT_EQ(window->gridRowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("Archive")), 2);

    window->PickEntry(ArchiveEntry);
    // Checking every archive row and passing true moves them back: TimeHist holds both again, and
    // the invoiced one still has Printed = 1.
    for (qint64 row = 0; row < window->gridRowCount(); ++row)
        window->setChecked(row, true);
    m_prompt.answers.enqueue(PromptButton::Yes);
    window->ArchiveSelectedRecords(true);
    EXPECT_EQ(count(QStringLiteral("TimeHist")), 2);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Printed FROM TimeHist WHERE Invoice = 'INV-1'")).toInt(), 1);
}

TEST_P(TfrmTablesTest, TheArchiveDialogStartsAYearBackAndRefusesAReversedRange) {
    // Passing true builds the unarchive variant, as its caption shows. Its range defaults to two
    // years back up to one year back from the clock's today.
    TfrmArchive dialog(*m_dm, m_prompt, m_clock, true);
    EXPECT_EQ(dialog.Caption, QStringLiteral("Unarchive History Data"));
    EXPECT_EQ(dialog.dtpTo, m_clock.today().addDays(-365));
    EXPECT_EQ(dialog.dtpFrom, m_clock.today().addDays(-730));
    // A From date one day after To is refused with a message, and btnOKClick returns false.
    dialog.dtpFrom = dialog.dtpTo.addDays(1);
    EXPECT_FALSE(dialog.btnOKClick());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("From date cannot be greater than the To date."));
}

TEST_P(TfrmTablesTest, SqlFilesOpenOnlyQueriesAndExecuteOnlyStatements) {
    addItem(QStringLiteral("I1"), QStringLiteral("Cable"), 2.5);
    auto window = open();
    // The file is queued before picking the SQL entry, because picking it asks for a file. A file
    // holding an update is refused for opening, and the grid does not switch to the console.
    m_prompt.files.enqueue(writeFile(QStringLiteral("change.sql"), "update Items set Cost = 3"));
    window->PickEntry(SqlFileEntry);
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Execute queries can only be executed not opened."));
    EXPECT_FALSE(window->GridShowsConsole());

    // A SELECT file opens in the console grid and shows the query's rows.
    m_prompt.files.enqueue(writeFile(QStringLiteral("items.sql"), "SELECT ItemID, Cost FROM Items"));
    window->runCommand(QStringLiteral("OpenSQLFile1"));
    ASSERT_TRUE(window->GridShowsConsole());
    EXPECT_EQ(window->gridRowCount(), 1);
    EXPECT_EQ(window->gridText(0, 0), QStringLiteral("I1"));

    // The execute command refuses a SELECT; the update file written earlier is then queued again
    // by path and changes the cost.
    m_prompt.files.enqueue(writeFile(QStringLiteral("select.sql"), "select 1"));
    window->runCommand(QStringLiteral("ExecuteSQLQuery1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("SELECT Queries cannot be executed only opened."));
    m_prompt.files.enqueue(m_home.path() + QStringLiteral("/change.sql"));
    window->runCommand(QStringLiteral("ExecuteSQLQuery1"));
    EXPECT_DOUBLE_EQ(m_dm->scalar(QStringLiteral("SELECT Cost FROM Items")).toDouble(), 3.0);

    // The script command runs both statements of the file, so both inserts land.
    m_prompt.files.enqueue(writeFile(QStringLiteral("script.sql"), "INSERT INTO Items (ItemID) VALUES ('I2');\n"
                                                                   "INSERT INTO Items (ItemID) VALUES ('I3');\n"));
    window->runCommand(QStringLiteral("ExecuteSQLScript1"));
    EXPECT_EQ(count(QStringLiteral("Items")), 3);

    // A failing console statement fills ConsoleError; a change empties it and reports its row
    // count.
    window->ConsoleText = QStringLiteral("SELECT * FROM NoSuchTable");
    window->RunConsole();
    EXPECT_FALSE(window->ConsoleError.isEmpty());
    window->ConsoleText = QStringLiteral("DELETE FROM Items WHERE ItemID <> 'I1'");
    window->RunConsole();
    EXPECT_TRUE(window->ConsoleError.isEmpty());
    EXPECT_EQ(window->ConsoleResult, QStringLiteral("Rows changed: 2"));
}

TEST_P(TfrmTablesTest, ExportProposesTheDataSetNameAndWritesTheShownTable) {
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    // Without field names, the file starts directly with the first data row.
    m_config->UseFieldNamesInCSVExport = false;
    auto window = open();
    window->PickEntry(TimeHistoryEntry);
    const QString target = m_home.path() + QStringLiteral("/history");
    // The target has no extension, and the export adds .CSV in upper case.
    m_prompt.files.enqueue(target);
    window->ExportToCsv();
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
    QFile file(target + QStringLiteral(".CSV"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("\"1\",\"alice\",\"\",\"P1\""));
}

// A saved layout is used only while its column count is the table's; the layout is saved when it changed.
TEST_P(TfrmTablesTest, TheGridLayoutIsSavedAndRestoredByColumnCount) {
    auto window = open();
    // Items starts without a saved layout.
    window->PickEntry(5);
    EXPECT_TRUE(window->GridLayout.isEmpty());
    const QList<GridColumnLayout> layout{{QStringLiteral("Cost"), 80, QStringLiteral("Price, net"), false},
                                         {QStringLiteral("ItemID"), 120, QStringLiteral("ItemID"), false},
                                         {QStringLiteral("Description"), -1, QStringLiteral("Description"), false}};
    // Reporting a changed layout stores it, and switching to entry 6 and back loads it again.
    window->GridLayoutChanged(layout);
    window->PickEntry(6);
    window->PickEntry(5);
    EXPECT_EQ(window->GridLayout, layout);

    // Setting the stored column count to 4 while the Items grid has three makes the saved layout
    // unusable, so the next load comes back empty.
    IniFile settings(m_config->DefaultIniFile);
    settings.load();
    settings.writeInt(QStringLiteral("Grid-Items"), QStringLiteral("Count"), 4);
    settings.save();
    window->PickEntry(6);
    window->PickEntry(5);
    EXPECT_TRUE(window->GridLayout.isEmpty());
}

TEST_P(TfrmTablesTest, DeleteSelectedAsksAndNeedsCheckedRowsOnTheDetailPage) {
    addItem(QStringLiteral("I1"), QStringLiteral("A"), 1);
    addItem(QStringLiteral("I2"), QStringLiteral("B"), 2);
    auto window = open();
    window->PickEntry(5);
    // With nothing checked there is only a hint, no question.
    window->DeleteSelected();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("No records are selected. Select records by checking to box to the "
                                                  "left of the desired records."));
    window->setChecked(1, true);
    // No leaves both rows; Yes then removes the checked second row, I2.
    m_prompt.answers.enqueue(PromptButton::No);
    window->DeleteSelected();
    EXPECT_EQ(count(QStringLiteral("Items")), 2);
    m_prompt.answers.enqueue(PromptButton::Yes);
    window->DeleteSelected();
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT ItemID FROM Items")).toString(), QStringLiteral("I1"));
    // Page 6 is not the detail view, so deleting is refused there.
    window->ChangePage(6);
    window->DeleteSelected();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("This operation can only be performed in detail view."));
}

TEST_P(TfrmTablesTest, ColumnFiltersNarrowTheRowsAndOneThatDoesNotReadKeepsThem) {
    addItem(QStringLiteral("I1"), QStringLiteral("A"), 1);
    addItem(QStringLiteral("I2"), QStringLiteral("B"), 2);
    auto window = open();
    window->PickEntry(5);
    // Column 2 is Cost. A text that is not a number is refused with a hint naming the Money form,
    // the filter is cleared, and all rows stay.
    window->setFilterText(2, QStringLiteral("cheap"));
    EXPECT_EQ(m_prompt.lastText(),
              QStringLiteral("Cost: \"cheap\" is not a number. Type %1.").arg(TypedNumberForm(NumberKind::Money)));
    EXPECT_EQ(window->gridRowCount(), 2);
    EXPECT_EQ(window->filterText(2), QString());
    // <2 keeps the rows with a cost below 2, which leaves only I1.
    window->setFilterText(2, QStringLiteral("<2"));
    EXPECT_EQ(window->gridRowCount(), 1);
    EXPECT_EQ(window->gridText(0, 0), QStringLiteral("I1"));
    // The second click on column 0 sorts descending, so clearing the filter shows I2 first.
    window->SortByColumn(0);
    window->SortByColumn(0);
    window->setFilterText(2, QString());
    EXPECT_EQ(window->gridText(0, 0), QStringLiteral("I2")); // descending after the second click
}

// The accounting export: the query's rows become one invoice per customer run, saved where the user says; a
// configured delivery command gets the file and the chosen company file as its arguments, and its failure is
// shown with its exit status and error output.
TEST_P(TfrmTablesTest, TheInvoiceRequestIsSavedAndHandedToTheDeliveryCommand) {
    // Two items against one client give two rows for the same customer, which must end up as a
    // single invoice.
    addItem(QStringLiteral("I1"), QStringLiteral("Cable"), 10);
    addItem(QStringLiteral("I2"), QStringLiteral("Plug"), 2);
    // Names come from columns: some engines pad a quoted text of the query to a fixed width.
    m_dm->exec(
        QStringLiteral("INSERT INTO Clients (ClientID, Name, City) VALUES ('SMITH', 'Smith & Sons', 'Receivable')"));
    // The query supplies 1.5 as the quantity, so I1's amount is 1.5 × 10 = 15.00, the amount
    // checked below.
    const QString select =
        writeFile(QStringLiteral("invoices.sql"),
                  "SELECT c.Name AS Customer, c.City AS AR_Account, i.ItemID AS ItemName, i.Description, "
                  "1.5 AS Quantity, i.Cost AS Rate, '2026-03-01' AS QBDate FROM Items i, Clients c ORDER BY i.ItemID");
    const QString request = m_home.path() + QStringLiteral("/request");
    auto window = open();
    // The command asks for the query file first, then for the target, and adds .xml to the target.
    m_prompt.files << select << request;
    window->runCommand(QStringLiteral("ExporttoQuickbooksviaQBXML1"));
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
    const QString text = ReadTextFile(request + QStringLiteral(".xml"));
    EXPECT_EQ(text.count(QStringLiteral("<InvoiceAddRq ")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<FullName>Smith &amp; Sons</FullName>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Amount>15.00</Amount>")));

    const QString arguments = m_home.path() + QStringLiteral("/arguments");
    const QString company = writeFile(QStringLiteral("books.QBW"), "");
    // The delivery script writes its arguments to a file, one per line. When FAIL is set, it
    // prints an error and exits with 3.
    m_config->QbxmlDeliveryCommand =
        writeFile(QStringLiteral("deliver.sh"), QStringLiteral("#!/bin/sh\n"
                                                               "printf '%s\\n' \"$@\" > %1\n"
                                                               "[ -n \"$FAIL\" ] && "
                                                               "{ echo 'company file is locked' >&2; exit 3; }\n"
                                                               "exit 0\n")
                                                    .arg(arguments)
                                                    .toUtf8());
    // Made executable for the owner so the command can be started.
    QFile::setPermissions(m_config->QbxmlDeliveryCommand, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // With a delivery command set, a third file question picks the company file, which is then
    // stored in QRCompanyFile.
    m_prompt.files << select << request + QStringLiteral(".xml") << company;
    window->runCommand(QStringLiteral("ExporttoQuickbooksviaQBXML1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("The invoice request was delivered."));
    // The arguments are the request file first, then the company file.
    EXPECT_EQ(ReadTextFile(arguments), request + QStringLiteral(".xml\n") + company + QLatin1Char('\n'));
    EXPECT_EQ(m_config->QRCompanyFile, company);

    // The command inherits the test's environment, so FAIL is set only around this one run.
    qputenv("FAIL", "1");
    m_prompt.files << select << request + QStringLiteral(".xml") << company;
    window->runCommand(QStringLiteral("ExporttoQuickbooksviaQBXML1"));
    qunsetenv("FAIL");
    EXPECT_EQ(m_prompt.lastText(),
              QStringLiteral("The delivery command ended with exit status 3.\ncompany file is locked"));
}

TEST_P(TfrmTablesTest, TheIifFileHoldsTheQueryRowsAndAQueryWithoutColumnsIsAWarning) {
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    auto window = open();
    // Four columns: time, login, project, and the project again as the item.
    m_prompt.files << writeFile(QStringLiteral("iif.sql"),
                                "SELECT StartTime, LoginID, ProjectID, ProjectID AS Item FROM TimeHist");
    window->runCommand(QStringLiteral("ExporttoQuickbooksIIFFormat1"));
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
    QFile file(m_config->DataPath + QStringLiteral("quickbooks.iff"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is UTF-16 little-endian; its first two bytes, the byte order mark, are skipped
    // before decoding. Lines end in CR LF, fields are separated by |, and the rows are framed by
    // BEGTRNS and ENDTRNS.
    const QString iif = QStringDecoder(QStringConverter::Utf16LE).decode(file.readAll().mid(2));
    EXPECT_EQ(iif, QStringLiteral("BEGTRNS\r\n3/2/2026|alice|P1|P1\r\nENDTRNS\r\n")) << iif.toStdString();

    // A query that returns one column is refused.
    m_prompt.files << writeFile(QStringLiteral("short.sql"), "SELECT LoginID FROM TimeHist");
    window->runCommand(QStringLiteral("ExporttoQuickbooksIIFFormat1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("The query must return at least four columns."));
}

// The project import reports what it did, and only administrators may run it (it creates logins).
TEST_P(TfrmTablesTest, AProjectPlanIsImportedByAnAdministratorOnly) {
    // The plan file is taken from the interchange test data under CHV_TEST_DATA.
    const QString plan = QStringLiteral(CHV_TEST_DATA "/../interchange/data/office_move.xml");
    auto window = open();
    m_prompt.files << plan;
    window->runCommand(QStringLiteral("ImportProjectFromMSProject1"));
    EXPECT_TRUE(m_prompt.lastText().startsWith(QStringLiteral("Project 'Office Move' created: 2 tasks added")))
        << m_prompt.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("Tasks")), 2);

    // A truncated plan makes the error message name a line.
    m_prompt.files << writeFile(QStringLiteral("broken.xml"), "<Project xmlns=\"http://schemas.microsoft.com/project\">"
                                                              "<Tasks><Task>");
    window->runCommand(QStringLiteral("ImportProjectFromMSProject1"));
    EXPECT_TRUE(m_prompt.lastText().contains(QStringLiteral("line"))) << m_prompt.lastText().toStdString();

    // Level M is refused before any file dialog, so the queued plan stays in the queue.
    loginAs(QStringLiteral("alice"), QStringLiteral("M"));
    m_prompt.files << plan;
    window->runCommand(QStringLiteral("ImportProjectFromMSProject1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may import projects."));
    EXPECT_EQ(m_prompt.files.size(), 1); // no dialog was shown
}

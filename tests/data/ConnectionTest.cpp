/*
 * Tests the data module TDM on each engine the tests are instantiated for. The checks cover the
 * schema's tables and columns, the defaults of omitted columns, column widths, the quoting of
 * awkward text, the one-row shared settings store, Initialize's paths when tables are missing or
 * the connection fails, the tracking of the desktop user's start and end, running SQL files, and
 * the referential rules of Projects. Most tests use the fixture's m_dm directly; start-up tests
 * take a new module from makeDataModule and call Initialize, whose messages and dialogs go to the
 * scripted m_prompt and m_windows. The TDMFreshInstallation tests build their own configuration in
 * an empty temporary home.
 */
#include "DataStoreFixture.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "app/Session.h"
#include "data/dialect/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// ConnectionTest adds nothing to the fixture; it only gives these tests their own parameterised
// name.
class ConnectionTest : public DataStoreTest {};
CHV_INSTANTIATE_ENGINES(ConnectionTest);

// Every table with every column the program reads or writes.
const QList<QPair<QString, QString>> kSchema{
    {QStringLiteral("TimeHist"),
     QStringLiteral("ID,LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Comments,Synch,Invoice,Printed,Billable,"
                    "Item,NumItems,BillingType")},
    {QStringLiteral("Archive"),
     QStringLiteral("ID,LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Comments,Synch,Invoice,Printed,Billable,"
                    "Item,NumItems,BillingType")},
    {QStringLiteral("Clients"), QStringLiteral("ClientID,Name,Contact,Address1,Address2,City,State,Country,Postal,"
                                               "EMail,Web,Phone,Fax,Rate,DepositHours,Active")},
    {QStringLiteral("Projects"), QStringLiteral("ProjectID,Description,Rate,ClientID,DepositHours,Active")},
    {QStringLiteral("Tasks"),
     QStringLiteral("TaskID,Description,Rate,ProjectID,Priority,IssueDate,CompleteDate,Active")},
    {QStringLiteral("Items"), QStringLiteral("ItemID,Description,Cost")},
    {QStringLiteral("UserClients"), QStringLiteral("LoginID,ClientID,Rate")},
    {QStringLiteral("UserProjects"), QStringLiteral("LoginID,ProjectID,Rate")},
    {QStringLiteral("UserTasks"), QStringLiteral("LoginID,TaskID,Rate")},
    {QStringLiteral("Estimate"), QStringLiteral("EstID,Description,LoginID,ClientID,ProjectID,TaskID,EMail,EstHrs,"
                                                "ActHrs,EstCost,ActCost,EstStart,EstFinish,ActStart,ActFinish,"
                                                "Priority,Status,Notified")},
    {QStringLiteral("Expenses"), QStringLiteral("ExpenseID,Description,ClientID,ProjectID,TaskID,LoginID,Invoice,"
                                                "Amount,Currency,ExpenseDate")},
    {QStringLiteral("Invoices"), QStringLiteral("Invoice,InvoiceDate,Client,Paid,PaidDate")},
    {QStringLiteral("Currencies"), QStringLiteral("Currency,Description,Symbol,ExchangeRate")},
    {QStringLiteral("Security"), QStringLiteral("LoginID,Password,Level")},
    {QStringLiteral("WorkGrp"), QStringLiteral("WorkGroup,LoginID")},
    {QStringLiteral("Users"), QStringLiteral("LoginID,LastIn,LastOut")},
    {QStringLiteral("Programs"), QStringLiteral("Program,Rate")},
    {QStringLiteral("ProgramTime"), QStringLiteral("ID,LoginID,Program,StartTime,EndTime,Invoice,Workstation")},
    {QStringLiteral("SchemaVersion"), QStringLiteral("Version")},
    {QStringLiteral("Config"), QStringLiteral("ini,LastUpdate")},
};

// The WHERE 1 = 0 returns no rows, so this checks only that each named column of each table
// exists; a missing one makes exec throw. The table name is streamed into the failure message.
void expectEveryTable(const TDM& dm) {
    for (const auto& [table, columns] : kSchema) {
        EXPECT_NO_THROW(dm.exec(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table +
                                QStringLiteral(" WHERE 1 = 0")))
            << table.toStdString();
    }
}

// A text with everything that could be taken for SQL or for an escape.
const QString kAwkward = QStringLiteral("O'Brien \"says\" C:\\temp\\ \\' \\\\ ; -- /* % _ ? \u00fc\u20ac");

} // namespace

TEST_P(ConnectionTest, SchemaHasEveryTableAndColumn) {
    expectEveryTable(*m_dm);
}

// The alice insert omits Synch, Printed, Billable, BillingType and Comments, and gives no end
// time.
TEST_P(ConnectionTest, InsertsThatOmitColumnsGetFittingDefaults) {
    // Punch-in writes no flags; the timesheet and add-hours statements omit the items as well.
    m_dm->exec(
        QStringLiteral("INSERT INTO TimeHist (LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Item,NumItems) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("alice"), QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("T"), at(2, 9, 0),
         TDM::NullDateTime(), QStringLiteral("I"), 2});
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID,ClientID,ProjectID,TaskID,StartTime,EndTime,Comments) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("bob"), QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("T"), at(2, 0, 0),
                at(2, 7, 30), QString()});
    // Ordering by LoginID reads alice's row first and bob's second.
    QSqlQuery query = m_dm->exec(QStringLiteral(
        "SELECT Synch, Printed, Billable, NumItems, BillingType, EndTime FROM TimeHist ORDER BY LoginID"));
    ASSERT_TRUE(query.next());
    // The omitted flags default to Synch 0, Printed 0, Billable 1 and BillingType 0, and the null
    // end marks the record as still open.
    EXPECT_EQ(query.value(0).toInt(), 0);
    EXPECT_EQ(query.value(1).toInt(), 0);
    EXPECT_EQ(query.value(2).toInt(), 1);
    EXPECT_EQ(query.value(3).toInt(), 2);
    EXPECT_EQ(query.value(4).toInt(), 0);
    EXPECT_TRUE(query.value(5).isNull());
    ASSERT_TRUE(query.next());
    // Bob's insert omitted NumItems, which defaults to 0.
    EXPECT_EQ(query.value(3).toInt(), 0);

    // The quick-add dialog writes no Active flag and no deposit; invoices are created unpaid.
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, Rate, ClientID) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("P"), QStringLiteral("New"), 0.0, QString()});
    // Projects here omits Active and DepositHours, and Invoices omits Paid; the checks below
    // expect 1, 0 and 0.
    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice, InvoiceDate) VALUES (?, ?)"),
               {QStringLiteral("2026000001"), QDate(2026, 3, 2)});
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Active FROM Projects")).toInt(), 1);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT DepositHours FROM Projects")).toInt(), 0);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Paid FROM Invoices")).toInt(), 0);
}

TEST_P(ConnectionTest, ColumnsHoldTheirStatedWidths) {
    // A 30-character login and 15-character IDs must be stored and read back unchanged.
    const QString login30(30, QLatin1Char('L'));
    const QString id15(15, QLatin1Char('x'));
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, TaskID, Invoice, Item, StartTime) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {login30, id15, id15, id15, id15, id15, at(2, 9, 0)});
    QSqlQuery query = m_dm->exec(QStringLiteral("SELECT LoginID, ProjectID, Invoice FROM TimeHist"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), login30);
    EXPECT_EQ(query.value(1).toString(), id15);
    EXPECT_EQ(query.value(2).toString(), id15);
    // Only engines for which m_db->enforcesWidths() is true are expected to refuse a 31-character
    // login with a ChvError; the others are not checked for it.
    if (m_db->enforcesWidths()) {
        EXPECT_THROW(m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, StartTime) VALUES (?, ?)"),
                                {login30 + QLatin1Char('L'), at(2, 9, 0)}),
                     ChvError);
    }
}

TEST_P(ConnectionTest, TextWithQuotesAndBackslashesRoundTripsUnchanged) {
    // The text goes in as a bound parameter and must come back character for character.
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, StartTime, Comments) VALUES (?, ?, ?)"),
               {QStringLiteral("alice"), at(2, 9, 0), kAwkward});
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist")).toString(), kAwkward);

    // Through a composed literal as well: the report filters are SQL text.
    const QString shortText = QStringLiteral("It's \\'x\\' \"y\" \\");
    addProject(QStringLiteral("P1"), shortText);
    // textLiteral builds the quoted literal for the engine in use. The query finds P1 only if the
    // engine reads that literal back as exactly shortText, with its single quotes, escaped-looking
    // quotes and trailing backslash.
    const QString sql =
        QStringLiteral("SELECT ProjectID FROM Projects WHERE Description = ") + m_dm->dialect().textLiteral(shortText);
    EXPECT_EQ(m_dm->scalar(sql).toString(), QStringLiteral("P1"));

    // A settings text with a path ending in a backslash and the awkward text must survive a write
    // and a read of the shared store.
    const QString ini = QStringLiteral("[Options]\nReportsPath=C:\\Reports\\\nInvoicePrefix=") + kAwkward;
    m_dm->WriteSharedSettings(ini);
    EXPECT_EQ(m_dm->ReadSharedSettings(), ini);
}

TEST_P(ConnectionTest, SharedSettingsKeepOneRowReplacedWhole) {
    // Before any write the store reads as empty.
    EXPECT_EQ(m_dm->ReadSharedSettings(), QString());
    m_dm->WriteSharedSettings(QStringLiteral("[Options]\nA=1\n"));
    // Advancing the fake clock gives the second write a time different from the first.
    m_clock.advanceSecs(60);
    m_dm->WriteSharedSettings(QStringLiteral("[Options]\nB=2\n"));
    EXPECT_EQ(m_dm->ReadSharedSettings(), QStringLiteral("[Options]\nB=2\n"));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Config")).toInt(), 1);
    // Config holds one row after two writes, and its LastUpdate is the clock's time at the second
    // write, so each write replaces the row and stamps it.
    EXPECT_EQ(TDM::toDateTime(m_dm->scalar(QStringLiteral("SELECT LastUpdate FROM Config"))), m_clock.now());
}

TEST_P(ConnectionTest, MissingTablesAreReportedThenTheSchemaCommandStartsNormally) {
    // A second test database in the same home with no tables; the assertion stops the test if it
    // could not be prepared.
    TestDatabase empty(GetParam(), m_home.path());
    ASSERT_TRUE(empty.skipReason().isEmpty());
    empty.applyTo(*m_config);
    if (GetParam() == QLatin1String("sqlite")) {
        // A database file with other tables is no fresh installation: it gets no schema of its own accord.
        m_config->DataBaseName = m_home.path() + QStringLiteral("/other.db");
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_config->DataBaseName);
        ASSERT_TRUE(other.open());
        // The table is made on a connection of its own named "other". It is closed, its handle is
        // released and it is removed before TDM opens the same file, since Qt wants no handle left
        // when removeDatabase is called.
        QSqlQuery(other).exec(QStringLiteral("CREATE TABLE Unrelated (x INTEGER)"));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    TDM& dm = makeDataModule();
    int stepsAfterConnect = 0;
    // The after-connect hook counts its calls and checks that the module is open when it runs.
    dm.setAfterConnect([&](const TDM& connected) {
        EXPECT_TRUE(connected.isOpen());
        ++stepsAfterConnect;
    });
    // A false result makes the scripted dialog report a cancel, so Initialize gives up after
    // opening it once.
    m_windows.result = false;
    EXPECT_FALSE(dm.Initialize());
    EXPECT_FALSE(dm.isConnected());
    EXPECT_EQ(stepsAfterConnect, 0); // the step of the upper floors needs the tables
    // Exactly one warning names the database, and the options window is opened once on its Network
    // page.
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.messages[0].text, QStringLiteral("No tables exist in the database: ") + m_config->DataBaseName +
                                             QStringLiteral(". You must run the database creation script before "
                                                            "using this software."));
    EXPECT_EQ(m_prompt.messages[0].icon, MessageIcon::Warning);
    ASSERT_EQ(m_windows.opened, QStringList{QStringLiteral("openOptions")});
    EXPECT_EQ(m_windows.arguments[0].value(QStringLiteral("page")).toString(), QStringLiteral("Network"));

    // The administrator's schema command, on a connection of its own.
    EXPECT_EQ(TDM::CreateSchemaCommand(*m_config, m_prompt, m_windows, m_clock), 0);
    m_prompt.messages.clear();
    m_windows.opened.clear();
    // With the tables in place a second Initialize connects quietly, runs the hook once and opens
    // no window.
    EXPECT_TRUE(dm.Initialize());
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(stepsAfterConnect, 1);
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    EXPECT_TRUE(m_windows.opened.isEmpty());
    expectEveryTable(dm);
    // A second CreateSchema on a database that already has tables throws ChvError.
    EXPECT_THROW(dm.CreateSchema(), ChvError); // never twice
}

TEST_P(ConnectionTest, FailedConnectionReopensTheNetworkPageUntilTheSettingsWork) {
    m_db->applyBrokenTo(*m_config);
    TDM& dm = makeDataModule();
    int dialogs = 0;
    // Every dialog reports success. The first leaves the broken settings, so the connection fails
    // again; the second repairs them. This gives two failures, two messages and two dialogs before
    // Initialize returns true.
    m_windows.onOpen = [&](const QString&, const QVariantMap&) {
        if (++dialogs == 2)
            m_db->applyTo(*m_config); // the user corrects the settings the second time
        return true;
    };
    EXPECT_TRUE(dm.Initialize());
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(dm.isConnected());
    ASSERT_EQ(m_prompt.messages.size(), 2);
    EXPECT_TRUE(m_prompt.messages[0].text.startsWith(
        QStringLiteral("Could not connect to database server, check your connection settings.\n")));
    // ErrorMsg is empty once the connection works, though two attempts failed first.
    EXPECT_TRUE(dm.ErrorMsg.isEmpty());
}

TEST_P(ConnectionTest, CancelledDialogLeavesTheProgramWithoutData) {
    m_db->applyBrokenTo(*m_config);
    TDM& dm = makeDataModule();
    int stepsAfterConnect = 0;
    dm.setAfterConnect([&](const TDM& connected) {
        EXPECT_TRUE(connected.isOpen());
        ++stepsAfterConnect;
    });
    // The cancelled dialog ends Initialize after a single window, without connecting and without
    // running the hook.
    m_windows.result = false;
    EXPECT_FALSE(dm.Initialize());
    EXPECT_FALSE(dm.isConnected());
    EXPECT_EQ(stepsAfterConnect, 0); // the step of the upper floors needs the tables
    EXPECT_EQ(m_windows.opened.size(), 1);
    // The shared store read through m_dm is still empty.
    EXPECT_EQ(m_dm->ReadSharedSettings(), QString());
}

TEST_P(ConnectionTest, StartLoadsSharedSettingsAndRecordsTheDesktopUser) {
    // The settings are written before the new module starts; Initialize loads them, which sets
    // m_config->InvoicePrefix.
    m_dm->WriteSharedSettings(QStringLiteral("[Options]\nInvoicePrefix=INV-\n"));
    TDM& dm = makeDataModule();
    ASSERT_TRUE(dm.Initialize());
    EXPECT_EQ(m_config->InvoicePrefix, QStringLiteral("INV-"));

    // LoginID takes 30 characters, so the desktop user's name is cut to that length.
    const QString user = WindowsUserName().left(30);
    const auto row = [&] {
        QSqlQuery query = dm.exec(QStringLiteral("SELECT LastIn, LastOut FROM Users WHERE LoginID = ?"), {user});
        EXPECT_TRUE(query.next());
        return std::make_pair(TDM::toDateTime(query.value(0)), TDM::toDateTime(query.value(1)));
    };
    // Starting records LastIn as the clock's time and leaves LastOut null.
    EXPECT_EQ(row(), std::make_pair(m_clock.now(), QDateTime()));
    m_clock.advanceSecs(3600);
    // RecordUserEnd sets LastOut to the current time and leaves LastIn as it was.
    dm.RecordUserEnd();
    EXPECT_EQ(row().second, m_clock.now());
    m_clock.advanceSecs(3600);
    // RecordProgramStart sets LastIn again and clears LastOut. Users still holds one row, so each
    // call updates that row instead of adding another.
    dm.RecordProgramStart();
    EXPECT_EQ(row(), std::make_pair(m_clock.now(), QDateTime()));
    EXPECT_EQ(dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 1);
}

TEST_P(ConnectionTest, ExecuteSQLFileRunsEachStatementInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.sql"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file begins with a comment line and quotes a text holding a semicolon and "--". The text
    // comes back whole, so statements are split and comments dropped only outside quotes, and the
    // UPDATE runs after the INSERT.
    file.write("-- two items\n"
               "INSERT INTO Items (ItemID, Description) VALUES ('A', 'semi;colon -- not a comment');\n"
               "UPDATE Items SET Cost = 2.5 WHERE ItemID = 'A';\n");
    file.close();
    m_dm->ExecuteSQLFile(path);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Description FROM Items")).toString(),
              QStringLiteral("semi;colon -- not a comment"));
    EXPECT_DOUBLE_EQ(m_dm->scalar(QStringLiteral("SELECT Cost FROM Items")).toDouble(), 2.5);

    // A file that does not exist is not an error.
    EXPECT_NO_THROW(m_dm->ExecuteSQLFile(dir.filePath(QStringLiteral("missing.sql"))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("INSERT INTO NoSuchTable VALUES (1)");
    file.close();
    try {
        m_dm->ExecuteSQLFile(path);
        FAIL() << "a failing statement must be reported";
    } catch (const ChvError& error) {
        // A failing statement throws ChvError whose detail is the text of that statement.
        EXPECT_EQ(error.detail(), QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
    }
}

TEST_P(ConnectionTest, ProjectsStillReferredToCannotBeDeleted) {
    addProject(QStringLiteral("P1"), QStringLiteral("Used"));
    addProject(QStringLiteral("P2"), QStringLiteral("Unused"));
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 9, 0), at(2, 10, 0));
    // P1 is referred to by a TimeHist record, so deleting it throws, while the unused P2 is
    // deleted.
    EXPECT_THROW(m_dm->exec(QStringLiteral("DELETE FROM Projects WHERE ProjectID = ?"), {QStringLiteral("P1")}),
                 ChvError);
    m_dm->exec(QStringLiteral("DELETE FROM Projects WHERE ProjectID = ?"), {QStringLiteral("P2")});
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM Projects")).toInt(), 1);

    // A rename moves the referring rows first and the project row last.
    m_dm->exec(QStringLiteral("UPDATE TimeHist SET ProjectID = ? WHERE ProjectID = ?"),
               {QStringLiteral("P9"), QStringLiteral("P1")});
    m_dm->exec(QStringLiteral("UPDATE Projects SET ProjectID = ? WHERE ProjectID = ?"),
               {QStringLiteral("P9"), QStringLiteral("P1")});
    EXPECT_THROW(m_dm->exec(QStringLiteral("DELETE FROM Projects WHERE ProjectID = ?"), {QStringLiteral("P9")}),
                 ChvError);
}

TEST(TDMFreshInstallation, StartsOnSqliteWithEveryTable) {
    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows;
    FakeClock clock;
    TConfig config(prompt, clock);
    // With no settings files at all, Initialize chooses the sqlite protocol.
    config.Initialize(); // no settings files at all
    ASSERT_EQ(config.Protocol, QStringLiteral("sqlite"));
    Session session = Session::OfDesktopUser();
    TDM dm(config, session, prompt, windows, clock);
    // On failure the prompt texts are joined into the assertion message.
    ASSERT_TRUE(dm.Initialize()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The database file is created as chvd.db in DataPath, with every table and no message shown.
    EXPECT_TRUE(QFileInfo::exists(config.DataPath + QStringLiteral("chvd.db")));
    expectEveryTable(dm);
    // The tables already exist, so the schema command returns 1.
    EXPECT_EQ(TDM::CreateSchemaCommand(config, prompt, windows, clock), 1); // the tables are there already
}

TEST(TDMFreshInstallation, UnknownProtocolIsNamed) {
    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows;
    FakeClock clock;
    TConfig config(prompt, clock);
    config.Protocol = QStringLiteral("informix");
    // A cancelled dialog ends Initialize after a single message, whose text ends with the unknown
    // protocol's name.
    windows.result = false;
    Session session = Session::OfDesktopUser();
    TDM dm(config, session, prompt, windows, clock);
    EXPECT_FALSE(dm.Initialize());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.endsWith(QStringLiteral("informix is not a valid Protocol.")));
}

/*
 * Drives the client, project, task and item editors and the quick-add dialog against the data
 * store, checking what they write, which questions they ask and how buttons, focus and selection
 * change. Every question goes through m_prompt: a test queues its answers before the call that
 * asks, then reads the recorded messages. An editor is shown with FormShow, put on a record with
 * New or SelectRecord and Edit, and finished with Save, Delete or CloseQuery. A refused Save keeps
 * the editor editing with the input still in its fields. The email address checker is tested on
 * its own at the end, without the store.
 */
#include "DataStoreFixture.h"

#include "records/EmailCheck.h"
#include "records/TfrmAddField.h"
#include "records/TfrmManageClient.h"
#include "records/TfrmManageItems.h"
#include "records/TfrmManageProjects.h"
#include "records/TfrmManageTasks.h"
#include "security/TSecure.h"

namespace {

// Each test starts with IDs shown in the first column of the lists; tests that need descriptions
// first switch this off themselves.
class AccountEditorsTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // When the base fixture has skipped the test, m_config is not touched.
        if (IsSkipped())
            return;
        m_config->IDsInFirstColumn = true;
    }

    // Only ID and name are given; every other client column takes the table's default.
    void addClient(const QString& id, const QString& name) {
        m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES (?, ?)"), {id, name});
    }
    // One row in every table that follows a client rename.
    void addClientUses(const QString& client) {
        // One project, one TimeHist, one Estimate, one Expenses and one Invoices row, all for the
        // client, so a complete move shows as five counts of 1 in clientUses.
        addProject(QStringLiteral("P1"), QStringLiteral("Roof"), client);
        m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, StartTime) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("alice"), client, QStringLiteral("P1"), at(2, 8, 0)});
        m_dm->exec(QStringLiteral("INSERT INTO Estimate (ClientID, ProjectID) VALUES (?, ?)"),
                   {client, QStringLiteral("P1")});
        m_dm->exec(QStringLiteral("INSERT INTO Expenses (ClientID, ProjectID, Amount) VALUES (?, ?, ?)"),
                   {client, QStringLiteral("P1"), 12.5});
        m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice, Client) VALUES (?, ?)"),
                   {QStringLiteral("INV1"), client});
    }
    // How many rows of each linked table carry the client.
    QList<int> clientUses(const QString& client) {
        QList<int> counts;
        // Pairs of table and column because Invoices names its column Client, not ClientID. Table
        // and column go into the SQL text through arg(), since a placeholder binds only values;
        // the counts come back in this order.
        for (const auto& [table, column] : {std::pair{QStringLiteral("TimeHist"), QStringLiteral("ClientID")},
                                            std::pair{QStringLiteral("Estimate"), QStringLiteral("ClientID")},
                                            std::pair{QStringLiteral("Expenses"), QStringLiteral("ClientID")},
                                            std::pair{QStringLiteral("Invoices"), QStringLiteral("Client")},
                                            std::pair{QStringLiteral("Projects"), QStringLiteral("ClientID")}})
            counts << m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {client})
                          .toInt();
        return counts;
    }
    QVariant cell(const QString& sql, const QVariantList& values = {}) { return m_dm->scalar(sql, values); }
    // The answers to the next questions, in order.
    void answer(std::initializer_list<PromptButton> buttons) {
        // Answers left over from an earlier call are dropped first, so that they cannot answer a
        // later question; buttons answer the questions in the order given.
        m_prompt.answers.clear();
        for (PromptButton button : buttons)
            m_prompt.answers.enqueue(button);
    }

    // Opens the editor on the record of that ID.
    template <typename Editor> std::unique_ptr<Editor> editorOn(const QString& id) {
        auto editor = std::make_unique<Editor>(*m_dm, m_prompt);
        // The editor is shown before the ID is looked up in cboRecord.
        editor->FormShow();
        editor->SelectRecord(IndexOfID(id, editor->cboRecord, true));
        return editor;
    }
};

} // namespace

TEST_P(AccountEditorsTest, NewClientIsStoredWithNormalisedNumbers) {
    TfrmManageClient editor(*m_dm, m_prompt);
    // Edit stays disabled while no record is chosen.
    editor.FormShow();
    EXPECT_FALSE(editor.btnEdit.enabled);
    editor.New();
    // After New the fields stay read-only until an ID has been entered and IDFieldExit has run;
    // only then is Save enabled and focus moved to the name.
    EXPECT_TRUE(editor.FieldsReadOnly);
    EXPECT_TRUE(editor.field(QStringLiteral("chkActive")).checked);
    editor.edtID.text = QStringLiteral("ACME");
    editor.IDFieldExit();
    EXPECT_TRUE(editor.btnSave.enabled);
    EXPECT_FALSE(editor.FieldsReadOnly);
    EXPECT_EQ(editor.FocusedField, QStringLiteral("edtName"));
    editor.field(QStringLiteral("edtName")).text = QStringLiteral("Acme Ltd");
    // A rate typed with a thousands separator, "1,250.5", is stored as 1250.5 and shown back as
    // "1250.50" once the save returns the editor to browsing.
    editor.field(QStringLiteral("edtRate")).text = QStringLiteral("1,250.5");
    editor.field(QStringLiteral("edtDepositHours")).text = QStringLiteral("12");
    ASSERT_TRUE(editor.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'ACME'")).toString(),
              QStringLiteral("Acme Ltd"));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT Rate FROM Clients WHERE ClientID = 'ACME'")).toDouble(), 1250.5);
    EXPECT_EQ(cell(QStringLiteral("SELECT DepositHours FROM Clients WHERE ClientID = 'ACME'")).toInt(), 12);
    EXPECT_EQ(cell(QStringLiteral("SELECT Active FROM Clients WHERE ClientID = 'ACME'")).toInt(), 1);
    // Back to browsing, on the saved record.
    EXPECT_FALSE(editor.Editing);
    EXPECT_FALSE(editor.btnSave.enabled);
    EXPECT_TRUE(editor.btnEdit.enabled);
    EXPECT_EQ(editor.ChosenID(), QStringLiteral("ACME"));
    EXPECT_EQ(editor.field(QStringLiteral("edtRate")).text, QStringLiteral("1250.50"));
}

TEST_P(AccountEditorsTest, ClientRenameWithYesMovesEveryLinkedRow) {
    addClient(QStringLiteral("OLD"), QStringLiteral("Old name"));
    addClientUses(QStringLiteral("OLD"));
    auto editor = editorOn<TfrmManageClient>(QStringLiteral("OLD"));
    editor->Edit();
    editor->edtID.text = QStringLiteral("NEW");
    // The single queued Yes answers the question whether the linked tables should follow the new
    // ID.
    m_prompt.answers.enqueue(PromptButton::Yes);
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(m_prompt.messages.first().text, QStringLiteral("Update all linked tables with this changed Client?"));
    // All five linked tables now point at NEW, none at OLD, and the old client row has gone rather
    // than been copied.
    EXPECT_EQ(clientUses(QStringLiteral("NEW")), QList<int>({1, 1, 1, 1, 1}));
    EXPECT_EQ(clientUses(QStringLiteral("OLD")), QList<int>({0, 0, 0, 0, 0}));
    EXPECT_FALSE(m_dm->hasRow(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'OLD'")));
}

TEST_P(AccountEditorsTest, ClientRenameWithNoChangesOnlyTheClientRow) {
    addClient(QStringLiteral("OLD"), QStringLiteral("Old name"));
    addClientUses(QStringLiteral("OLD"));
    auto editor = editorOn<TfrmManageClient>(QStringLiteral("OLD"));
    editor->Edit();
    editor->edtID.text = QStringLiteral("NEW");
    // With No only the Clients row takes the new ID; the five linked rows keep pointing at OLD.
    m_prompt.answers.enqueue(PromptButton::No);
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(clientUses(QStringLiteral("OLD")), QList<int>({1, 1, 1, 1, 1}));
    EXPECT_TRUE(m_dm->hasRow(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'NEW'")));
}

TEST_P(AccountEditorsTest, RenameOntoATakenIdLeavesEverythingAsItWas) {
    addClient(QStringLiteral("OLD"), QStringLiteral("Old name"));
    addClient(QStringLiteral("TAKEN"), QStringLiteral("Other"));
    addClientUses(QStringLiteral("OLD"));
    auto editor = editorOn<TfrmManageClient>(QStringLiteral("OLD"));
    editor->Edit();
    editor->edtID.text = QStringLiteral("TAKEN");
    editor->field(QStringLiteral("edtName")).text = QStringLiteral("Changed");
    m_prompt.answers.enqueue(PromptButton::Yes);
    // The linked rows move first; the client row then hits the key of another client.
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(m_prompt.messages.last().icon, MessageIcon::Warning);
    // The linked rows are back on OLD, TAKEN has gained none, and the name change was not written
    // either, so the failed save left all of it as it was.
    EXPECT_EQ(clientUses(QStringLiteral("OLD")), QList<int>({1, 1, 1, 1, 1}));
    EXPECT_EQ(clientUses(QStringLiteral("TAKEN")), QList<int>({0, 0, 0, 0, 0}));
    EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'OLD'")).toString(),
              QStringLiteral("Old name"));
    // The refused save keeps the edit open with the user's input.
    EXPECT_TRUE(editor->Editing);
    EXPECT_TRUE(editor->btnSave.enabled);
}

TEST_P(AccountEditorsTest, NewClientWithATakenIdAsksBeforeReplacing) {
    addClient(QStringLiteral("ACME"), QStringLiteral("Acme Ltd"));
    TfrmManageClient editor(*m_dm, m_prompt);
    editor.FormShow();
    editor.New();
    editor.edtID.text = QStringLiteral("ACME");
    editor.IDFieldExit();
    editor.field(QStringLiteral("edtName")).text = QStringLiteral("Replaced");
    // The first save is answered No to replacing the existing ACME, so nothing is written; the
    // second save is answered Yes and overwrites that same row, which keeps the table at one
    // client.
    m_prompt.answers.enqueue(PromptButton::No);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("This record already exists. Do you want to replace it?"));
    EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'ACME'")).toString(),
              QStringLiteral("Acme Ltd"));
    m_prompt.answers.enqueue(PromptButton::Yes);
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'ACME'")).toString(),
              QStringLiteral("Replaced"));
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM Clients")).toInt(), 1);
}

TEST_P(AccountEditorsTest, SaveRefusalsKeepTheEditOpen) {
    TfrmManageClient editor(*m_dm, m_prompt);
    editor.FormShow();
    editor.New();
    // An empty ID is refused before anything else is checked. Once an ID is given, the email is
    // checked next, and focus and text selection go to the wrong field.
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You must enter an ID."));
    editor.edtID.text = QStringLiteral("ACME");
    editor.field(QStringLiteral("edtEMail")).text = QStringLiteral("ann@firm");
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("This is not a valid email address."));
    EXPECT_EQ(editor.FocusedField, QStringLiteral("edtEMail"));
    EXPECT_TRUE(editor.SelectFocusedText);
    EXPECT_FALSE(m_dm->hasRow(QStringLiteral("SELECT Name FROM Clients")));

    // A project or task needs a description only while the lists show descriptions.
    m_config->IDsInFirstColumn = false;
    TfrmManageProjects projects(*m_dm, m_prompt);
    projects.FormShow();
    projects.New();
    projects.edtID.text = QStringLiteral("P1");
    EXPECT_FALSE(projects.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You must enter a description."));
    m_config->IDsInFirstColumn = true;
    EXPECT_TRUE(projects.Save());
}

TEST_P(AccountEditorsTest, ProjectInUseCannotBeDeleted) {
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"));
    addProject(QStringLiteral("P2"), QStringLiteral("Cellar"));
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 8, 0), at(2, 9, 0));
    auto editor = editorOn<TfrmManageProjects>(QStringLiteral("P1"));
    // Any question asked during the deletes is answered Yes, so a refusal can only come from the
    // project still being used by a time record.
    m_prompt.defaultAnswer = PromptButton::Yes;
    editor->Delete();
    EXPECT_EQ(m_prompt.lastText(), TfrmManageProjects::linkedRowsMessage());
    EXPECT_TRUE(m_dm->hasRow(QStringLiteral("SELECT ProjectID FROM Projects WHERE ProjectID = 'P1'")));
    // The refused project stays in the list as well as in the table.
    EXPECT_GE(IndexOfID(QStringLiteral("P1"), editor->cboRecord, true), 0);

    // A project without references goes, and leaves the list.
    editor->SelectRecord(IndexOfID(QStringLiteral("P2"), editor->cboRecord, true));
    // P2 has no references, so it is deleted and also removed from cboRecord.
    editor->Delete();
    EXPECT_FALSE(m_dm->hasRow(QStringLiteral("SELECT ProjectID FROM Projects WHERE ProjectID = 'P2'")));
    EXPECT_LT(IndexOfID(QStringLiteral("P2"), editor->cboRecord, true), 0);
}

TEST_P(AccountEditorsTest, DeleteAsksTwiceWhileChangesAreUnsaved) {
    addClient(QStringLiteral("A"), QStringLiteral("Ann"));
    addClient(QStringLiteral("B"), QStringLiteral("Bob"));
    auto editor = editorOn<TfrmManageClient>(QStringLiteral("B"));
    editor->Edit();
    // While an edit is open, Delete first asks about the unsaved changes; No stops the delete
    // before the usual confirmation.
    answer({PromptButton::No});
    editor->Delete();
    EXPECT_EQ(m_prompt.lastText(),
              QStringLiteral("You have not saved changes made to this client. Do you still want to delete?"));
    EXPECT_TRUE(m_dm->hasRow(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'B'")));
    // Two Yes answers: one to the unsaved-changes question, then one to the confirmation, which is
    // the last message shown.
    answer({PromptButton::Yes, PromptButton::Yes});
    editor->Delete();
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Are you sure you want to delete this client?"));
    EXPECT_FALSE(m_dm->hasRow(QStringLiteral("SELECT Name FROM Clients WHERE ClientID = 'B'")));
    EXPECT_FALSE(editor->btnSave.enabled);
    // The removed entry took the selection along: the last entry is shown.
    EXPECT_EQ(editor->ChosenID(), QStringLiteral("A"));
    EXPECT_EQ(editor->field(QStringLiteral("edtName")).text, QStringLiteral("Ann"));
}

TEST_P(AccountEditorsTest, CloseWithUnsavedChanges) {
    addClient(QStringLiteral("A"), QStringLiteral("Ann"));
    auto editor = editorOn<TfrmManageClient>(QStringLiteral("A"));
    editor->Edit();
    editor->field(QStringLiteral("edtName")).text = QStringLiteral("Anne");
    // Cancel keeps the editor open and keeps the typed name; No lets it close without writing; Yes
    // saves "Anne" and then lets it close.
    answer({PromptButton::Cancel});
    EXPECT_FALSE(editor->CloseQuery());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Save changes?"));
    EXPECT_EQ(editor->field(QStringLiteral("edtName")).text, QStringLiteral("Anne"));
    answer({PromptButton::No});
    EXPECT_TRUE(editor->CloseQuery());
    EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients")).toString(), QStringLiteral("Ann"));
    answer({PromptButton::Yes});
    // The edit is still pending after the No, which is why this third call can still save it.
    EXPECT_TRUE(editor->CloseQuery());
    EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients")).toString(), QStringLiteral("Anne"));
}

TEST_P(AccountEditorsTest, ProjectRenameMovesTasksAndAssignments) {
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, ProjectID) VALUES ('T1', 'Tiles', 'P1')"));
    m_dm->exec(QStringLiteral("INSERT INTO UserProjects (LoginID, ProjectID) VALUES ('alice', 'P1')"));
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(2, 8, 0), at(2, 9, 0));
    auto editor = editorOn<TfrmManageProjects>(QStringLiteral("P1"));
    editor->Edit();
    editor->edtID.text = QStringLiteral("P9");
    // With Yes the new project ID reaches Tasks, UserProjects and TimeHist, each checked in the
    // loop below.
    answer({PromptButton::Yes});
    ASSERT_TRUE(editor->Save()) << m_prompt.lastText().toStdString();
    for (const QString& linked : {QStringLiteral("Tasks"), QStringLiteral("UserProjects"), QStringLiteral("TimeHist")})
        EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM %1").arg(linked)).toString(), QStringLiteral("P9"))
            << linked.toStdString();
}

TEST_P(AccountEditorsTest, TaskDatesAndProjectLookUp) {
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"));
    TfrmManageTasks editor(*m_dm, m_prompt);
    editor.FormShow();
    editor.New();
    editor.edtID.text = QStringLiteral("T1");
    editor.IDFieldExit();
    RecordField& project = editor.field(QStringLiteral("cboProjectID"));
    // The task's project is chosen by selecting P1 in the lookup list of that field.
    project.list.setItemIndex(IndexOfID(QStringLiteral("P1"), project.list, true));
    editor.field(QStringLiteral("edtPriority")).text = QStringLiteral("3");
    ASSERT_TRUE(editor.Save()) << m_prompt.lastText().toStdString();
    // Date fields left empty are stored as NULL, not as some default date.
    EXPECT_TRUE(cell(QStringLiteral("SELECT IssueDate FROM Tasks")).isNull());
    EXPECT_TRUE(cell(QStringLiteral("SELECT CompleteDate FROM Tasks")).isNull());
    EXPECT_EQ(cell(QStringLiteral("SELECT Priority FROM Tasks")).toInt(), 3);
    EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM Tasks")).toString(), QStringLiteral("P1"));

    editor.Edit();
    editor.field(QStringLiteral("edtIssueDate")).text = QStringLiteral("2026-03-04");
    // An unreadable completion date refuses the save and moves focus to that field; once it is
    // cleared, the ISO issue date is stored and shown back in the same form.
    editor.field(QStringLiteral("edtCompleteDate")).text = QStringLiteral("next week");
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(editor.FocusedField, QStringLiteral("edtCompleteDate"));
    editor.field(QStringLiteral("edtCompleteDate")).text.clear();
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(TDM::toDate(cell(QStringLiteral("SELECT IssueDate FROM Tasks"))), QDate(2026, 3, 4));
    EXPECT_EQ(editor.field(QStringLiteral("edtIssueDate")).text, QStringLiteral("2026-03-04"));
}

TEST_P(AccountEditorsTest, StoredLookUpIdOutsideTheListIsKept) {
    addClient(QStringLiteral("GONE"), QStringLiteral("Old client"));
    // The client is made inactive before the project that refers to it is opened for editing.
    m_dm->exec(QStringLiteral("UPDATE Clients SET Active = 0"));
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"), QStringLiteral("GONE"));
    auto editor = editorOn<TfrmManageProjects>(QStringLiteral("P1"));
    editor->Edit();
    editor->field(QStringLiteral("edtDescription")).text = QStringLiteral("Roof and gutter");
    ASSERT_TRUE(editor->Save());
    // Saving the project keeps its stored ClientID, even though the project's client is inactive.
    EXPECT_EQ(cell(QStringLiteral("SELECT ClientID FROM Projects")).toString(), QStringLiteral("GONE"));
}

TEST_P(AccountEditorsTest, ItemCostChecks) {
    TfrmManageItems editor(*m_dm, m_prompt);
    editor.FormShow();
    editor.New();
    editor.edtID.text = QStringLiteral("NAILS");
    editor.IDFieldExit();
    editor.field(QStringLiteral("edtDescription")).text = QStringLiteral("Box of nails");
    // A negative cost is refused with the typed text quoted in the message; an empty cost saves as
    // 0.
    editor.field(QStringLiteral("edtCost")).text = QStringLiteral("-1");
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("-1 is not a valid cost."));
    editor.field(QStringLiteral("edtCost")).text.clear();
    ASSERT_TRUE(editor.Save());
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT Cost FROM Items")).toDouble(), 0.0);

    // A time record uses the item, so that the rename below has a linked row to move when answered
    // Yes.
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, Item, StartTime) VALUES ('alice', 'NAILS', ?)"),
               {at(2, 8, 0)});
    editor.Edit();
    editor.edtID.text = QStringLiteral("SCREWS");
    answer({PromptButton::Yes});
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(cell(QStringLiteral("SELECT Item FROM TimeHist")).toString(), QStringLiteral("SCREWS"));
}

// Without IDs in the first column the item list shows the description first: the editor still finds its
// records by ID, so the saved item stays chosen, and the cost shows as an amount.
TEST_P(AccountEditorsTest, SavedItemStaysChosenWithDescriptionsFirst) {
    m_config->IDsInFirstColumn = false;
    TfrmManageItems editor(*m_dm, m_prompt);
    editor.FormShow();
    editor.New();
    editor.edtID.text = QStringLiteral("NAILS");
    editor.IDFieldExit();
    editor.field(QStringLiteral("edtDescription")).text = QStringLiteral("Box of nails");
    editor.field(QStringLiteral("edtCost")).text = QStringLiteral("12.5");
    // On leaving the field a valid cost is formatted to two decimals, "12.5" giving "12.50".
    editor.FieldExit(QStringLiteral("edtCost"));
    EXPECT_EQ(editor.field(QStringLiteral("edtCost")).text, QStringLiteral("12.50"));
    ASSERT_TRUE(editor.Save()) << m_prompt.lastText().toStdString();
    EXPECT_EQ(editor.ChosenID(), QStringLiteral("NAILS"));
    // Column 0 of the selected entry holds the description, because IDs are not shown first here.
    EXPECT_EQ(editor.cboRecord.selectedText(0), QStringLiteral("Box of nails"));
    EXPECT_EQ(editor.field(QStringLiteral("edtCost")).text, QStringLiteral("12.50"));
    EXPECT_TRUE(editor.btnEdit.enabled);

    // Chosen again from the list, edited and saved under the same ID.
    editor.SelectRecord(0);
    editor.SelectRecord(IndexOfID(QStringLiteral("NAILS"), editor.cboRecord, false));
    editor.Edit();
    EXPECT_EQ(editor.edtID.text, QStringLiteral("NAILS"));
    editor.field(QStringLiteral("edtCost")).text = QStringLiteral("abc");
    // Text that is not a number is left as typed when the field is left; the save then refuses,
    // focuses the cost field and leaves the stored 12.5 alone.
    editor.FieldExit(QStringLiteral("edtCost"));
    EXPECT_EQ(editor.field(QStringLiteral("edtCost")).text, QStringLiteral("abc")); // left for the check
    EXPECT_FALSE(editor.Save());
    EXPECT_TRUE(m_prompt.lastText().startsWith(QLatin1String("Cost: \"abc\" is not a number.")));
    EXPECT_EQ(editor.FocusedField, QStringLiteral("edtCost"));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT Cost FROM Items")).toDouble(), 12.5);
}

TEST_P(AccountEditorsTest, QuickAddTakesTheCallersAccount) {
    addClient(QStringLiteral("ACME"), QStringLiteral("Acme Ltd"));
    addClient(QStringLiteral("BETA"), QStringLiteral("Beta Inc"));
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"), QStringLiteral("BETA"));
    // The arguments after the kind are the ID to start with (empty here), the caller's project and
    // the caller's client; BETA becomes the preselected lookup entry and the client of the new
    // project.
    TfrmAddField project(*m_dm, m_prompt, TfrmAddField::Kind::Project, QString(), QStringLiteral("P1"),
                         QStringLiteral("BETA"));
    EXPECT_EQ(project.Caption, QStringLiteral("New Project"));
    EXPECT_EQ(SelectedID(project.cboLookup, true), QStringLiteral("BETA"));
    project.edtID.text = QStringLiteral("P2");
    project.edtDescription.text = QStringLiteral("Gutter");
    ASSERT_TRUE(project.Ok());
    EXPECT_EQ(cell(QStringLiteral("SELECT ClientID FROM Projects WHERE ProjectID = 'P2'")).toString(),
              QStringLiteral("BETA"));
    // Only the kind is given here, and the caption follows it.
    TfrmAddField client(*m_dm, m_prompt, TfrmAddField::Kind::Client, QString());
    EXPECT_EQ(client.Caption, QStringLiteral("New Client"));
}

TEST_P(AccountEditorsTest, QuickAddChecksAndInserts) {
    addProject(QStringLiteral("P1"), QStringLiteral("Roof"));
    // A task is added for the caller's project P1, which the lookup list preselects.
    TfrmAddField task(*m_dm, m_prompt, TfrmAddField::Kind::Task, QString(), QStringLiteral("P1"));
    EXPECT_EQ(task.lblPrompt.text, QStringLiteral("Enter the new Task ID and description."));
    EXPECT_EQ(SelectedID(task.cboLookup, true), QStringLiteral("P1"));
    const struct {
        QString id;
        QString description;
        QString message;
    } refusals[] = {
        {QString(), QStringLiteral("x"), QStringLiteral("You must enter an ID.")},
        {QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("x"),
         QStringLiteral("The ID field can only be 15 characters or less.")},
        {QStringLiteral("T1"), QString(), QStringLiteral("You must enter a Description.")},
        {QStringLiteral("T1"), QString(31, QLatin1Char('d')),
         QStringLiteral("The name field can only be 30 characters or less.")},
    };
    for (const auto& refusal : refusals) {
        task.edtID.text = refusal.id;
        task.edtDescription.text = refusal.description;
        EXPECT_FALSE(task.Ok()) << refusal.message.toStdString();
        EXPECT_EQ(m_prompt.lastText(), refusal.message);
    }
    task.edtDescription.text = QStringLiteral("Tiles");
    // A rate with a currency sign and a unit is refused, and the typed text stays in the field.
    task.edtRate.text = QStringLiteral("$45.5/h");
    EXPECT_FALSE(task.Ok());
    EXPECT_TRUE(m_prompt.lastText().startsWith(QLatin1String("Rate: \"$45.5/h\" is not a number.")));
    EXPECT_EQ(task.edtRate.text, QStringLiteral("$45.5/h"));
    task.edtRate.text = QStringLiteral("45.5");
    ASSERT_TRUE(task.Ok()) << m_prompt.lastText().toStdString();
    // NewID holds the ID that was inserted; after the refused attempt below it stays empty.
    EXPECT_EQ(task.NewID, QStringLiteral("T1"));
    EXPECT_EQ(cell(QStringLiteral("SELECT ProjectID FROM Tasks WHERE TaskID = 'T1'")).toString(), QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("SELECT Rate FROM Tasks")).toDouble(), 45.5);
    EXPECT_EQ(cell(QStringLiteral("SELECT Active FROM Tasks")).toInt(), 1); // the column's default

    TfrmAddField again(*m_dm, m_prompt, TfrmAddField::Kind::Task, QStringLiteral("T1"));
    again.edtDescription.text = QStringLiteral("Tiles");
    EXPECT_FALSE(again.Ok());
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("This task already exists."));
    EXPECT_TRUE(again.NewID.isEmpty());

    // For a client the lookup list is hidden, and a 50-character name is accepted, so the
    // 30-character limit checked for tasks does not stop a client name.
    TfrmAddField client(*m_dm, m_prompt, TfrmAddField::Kind::Client, QStringLiteral("ACME"));
    EXPECT_FALSE(client.cboLookup.visible);
    client.edtDescription.text = QString(50, QLatin1Char('n'));
    ASSERT_TRUE(client.Ok());
    EXPECT_EQ(cell(QStringLiteral("SELECT Name FROM Clients")).toString(), QString(50, QLatin1Char('n')));
}

CHV_INSTANTIATE_ENGINES(AccountEditorsTest);

TEST(EmailCheckTest, Addresses) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"ann@firm.com", true},
        {"  ann@firm.com ", true},
        {"", false},
        {"@firm.com", false},
        {"ann@", false},
        {"ann@firm", false},
        {"ann@.firm", false},
        {"ann@firm.", false},
        {"ann@@firm.com", false},
        {"a@b@firm.com", false},
        {"ann lee@firm.com", false},
        {"ann..lee@firm.com", false},
        {"j\xc3\xbcrg@firm.com", false},
        {"ann@f", false},
        {"ann(x)@firm.com", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(IsValidEmailAddress(QString::fromUtf8(each.address)), each.valid) << each.address;
}

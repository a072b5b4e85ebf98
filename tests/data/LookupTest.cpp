/*
 * Checks the lookups between IDs, descriptions and owning rows, the existence and assignment
 * checks, and the loading of pick lists for projects, tasks, clients, items and logins. SetUp
 * seeds clients, projects, tasks and items that include inactive rows, a project without a client
 * and one whose client is absent, so each filter has something to leave out. Pick lists start with
 * a blank row 0, which the column helper skips. The tests compare one column of the remaining
 * rows, while m_config->IDsInFirstColumn switches whether IDs or descriptions come first.
 */
#include "DataStoreFixture.h"

#include "app/PickList.h"
#include "data/AccountLists.h"
#include "data/Lookups.h"

namespace {

class LookupTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // A skipped engine gets no seeding.
        if (IsSkipped())
            return;
        exec("INSERT INTO Clients (ClientID, Name, Active) VALUES ('C1', 'Acme', 1)");
        exec("INSERT INTO Clients (ClientID, Name, Active) VALUES ('C2', 'Bolt', 0)");
        exec("INSERT INTO Clients (ClientID, Name, Active) VALUES ('C3', 'Cogs', 1)");
        addProject(QStringLiteral("P1"), QStringLiteral("Website"), QStringLiteral("C1"));
        addProject(QStringLiteral("P2"), QStringLiteral("Audit"), QStringLiteral("C3"));
        addProject(QStringLiteral("P3"), QStringLiteral("General"));                          // no client
        addProject(QStringLiteral("P4"), QStringLiteral("Old"), QStringLiteral("C1"), false); // inactive
        addProject(QStringLiteral("P5"), QStringLiteral("Orphan"), QStringLiteral("GONE"));   // unknown client
        exec("INSERT INTO Tasks (TaskID, Description, ProjectID, Active) VALUES ('T1', 'Design', 'P1', 1)");
        exec("INSERT INTO Tasks (TaskID, Description, ProjectID, Active) VALUES ('T2', 'Build', 'P1', 1)");
        exec("INSERT INTO Tasks (TaskID, Description, ProjectID, Active) VALUES ('T3', 'Review', 'P2', 1)");
        exec("INSERT INTO Tasks (TaskID, Description, ProjectID, Active) VALUES ('T4', 'Retired', 'P3', 0)");
        // I2 goes in before I1, so the item list's order cannot come from insertion order.
        exec("INSERT INTO Items (ItemID, Description, Cost) VALUES ('I2', 'Cable', 3)");
        exec("INSERT INTO Items (ItemID, Description, Cost) VALUES ('I1', 'Plug', 1)");
    }

    // Runs a Latin-1 literal through the data module; used for the seeding statements.
    void exec(const char* sql) { m_dm->exec(QString::fromLatin1(sql)); }

    // The texts of column c of every row after the blank row 0.
    static QStringList column(const PickList& list, int c) {
        QStringList texts;
        for (int row = 1; row < list.count(); ++row)
            texts << list.text(row, c);
        return texts;
    }
};
CHV_INSTANTIATE_ENGINES(LookupTest);

} // namespace

TEST_P(LookupTest, LookupsByIdAndByDescription) {
    const TDM& dm = *m_dm;
    EXPECT_EQ(ProjectDescription(dm, QStringLiteral("P1")), QStringLiteral("Website"));
    // An empty or unknown ID yields an empty description, not an error.
    EXPECT_EQ(ProjectDescription(dm, QString()), QString());
    EXPECT_EQ(ProjectDescription(dm, QStringLiteral("NONE")), QString());
    EXPECT_EQ(TaskDescription(dm, QStringLiteral("T3")), QStringLiteral("Review"));
    EXPECT_EQ(ClientName(dm, QStringLiteral("C2")), QStringLiteral("Bolt"));
    EXPECT_EQ(ItemDescription(dm, QStringLiteral("I1")), QStringLiteral("Plug"));
    EXPECT_EQ(ProjectIDByDescription(dm, QStringLiteral("Audit")), QStringLiteral("P2"));
    EXPECT_EQ(TaskIDByDescription(dm, QStringLiteral("Build")), QStringLiteral("T2"));
    EXPECT_EQ(ClientIDByName(dm, QStringLiteral("Cogs")), QStringLiteral("C3"));
    EXPECT_EQ(ProjectOfTask(dm, QStringLiteral("T3")), QStringLiteral("P2"));
    EXPECT_EQ(ClientOfProject(dm, QStringLiteral("P1")), QStringLiteral("C1"));
    EXPECT_EQ(ClientOfProject(dm, QStringLiteral("P3")), QString());
    EXPECT_EQ(ClientOfProject(dm, QStringLiteral("P5")), QString()); // its client no longer exists

    // With IDs shown in the lists, descriptions are the IDs themselves.
    m_config->IDsInFirstColumn = true;
    EXPECT_EQ(ItemDescription(dm, QStringLiteral("I1")), QStringLiteral("I1"));
    EXPECT_EQ(ProjectIDByDescription(dm, QStringLiteral("P2")), QStringLiteral("P2"));
}

TEST_P(LookupTest, ExistenceChecksIgnoreTheActiveFlag) {
    const TDM& dm = *m_dm;
    EXPECT_TRUE(ClientExists(dm, QStringLiteral("C2")));
    EXPECT_FALSE(ClientExists(dm, QStringLiteral("C9")));
    // P4 and T4 are both inactive, yet both are found.
    EXPECT_TRUE(ProjectExists(dm, QStringLiteral("P4")));
    EXPECT_TRUE(TaskExists(dm, QStringLiteral("T4")));
    // P3's only task, T4, is inactive and still counts; P5 has no task.
    EXPECT_TRUE(ProjectHasTasks(dm, QStringLiteral("P3")));
    EXPECT_FALSE(ProjectHasTasks(dm, QStringLiteral("P5")));
    // Assignments count as used once any UserProjects row exists, whatever its login; the client
    // and task assignment tables stay empty.
    EXPECT_FALSE(ProjectAssignmentsUsed(dm));
    exec("INSERT INTO UserProjects (LoginID, ProjectID) VALUES ('bob', 'P2')");
    EXPECT_TRUE(ProjectAssignmentsUsed(dm));
    EXPECT_FALSE(ClientAssignmentsUsed(dm));
    EXPECT_FALSE(TaskAssignmentsUsed(dm));
}

TEST_P(LookupTest, OpenProjectInvoiceDateRecordStartAndWorkGroup) {
    const TDM& dm = *m_dm;
    EXPECT_EQ(GetOpenProject(dm), QString());
    // The record is open, with no end time. Its start, read back below, must compare equal to the
    // value written.
    const int id = addRecord(QStringLiteral("alice"), QStringLiteral("P2"), at(2, 9, 15, 30, 250));
    addRecord(QStringLiteral("bob"), QStringLiteral("P1"), at(2, 9, 0));
    // Both records are open, but the session login's record gives P2; bob's P1 is not returned.
    EXPECT_EQ(GetOpenProject(dm), QStringLiteral("P2"));
    EXPECT_EQ(GetRecordStartTime(dm, id), at(2, 9, 15, 30, 250));
    // An ID with no record gives an invalid QDateTime.
    EXPECT_FALSE(GetRecordStartTime(dm, id + 100).isValid());

    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice, InvoiceDate) VALUES (?, ?)"),
               {QStringLiteral("INV-1"), QDate(2026, 2, 27)});
    m_dm->exec(QStringLiteral("INSERT INTO Invoices (Invoice) VALUES (?)"), {QStringLiteral("INV-2")});
    EXPECT_EQ(GetInvoiceDate(dm, QStringLiteral("INV-1")).date(), QDate(2026, 2, 27));
    // An invoice whose InvoiceDate is NULL gives an invalid date.
    EXPECT_FALSE(GetInvoiceDate(dm, QStringLiteral("INV-2")).isValid());

    exec("INSERT INTO WorkGrp (WorkGroup, LoginID) VALUES ('Design', 'ALICE')");
    EXPECT_EQ(GetWorkGroup(dm, QStringLiteral("ALICE")), QStringLiteral("Design"));
    EXPECT_TRUE(HasWorkGroup(dm)); // "alice" matches without regard to case
    m_session.LoginID = QStringLiteral("bob");
    // With the login changed to bob, who has no WorkGrp row, the check fails.
    EXPECT_FALSE(HasWorkGroup(dm));
}

TEST_P(LookupTest, ProjectListShowsActiveProjectsInTheChosenColumnOrder) {
    PickList list;
    // With IDsInFirstColumn false, column 0 holds descriptions sorted alphabetically and column 2
    // the matching IDs. Inactive P4 is missing, while P5 stays although its client is gone.
    LoadProjectList(*m_dm, list, QString(), false);
    ASSERT_GE(list.count(), 1);
    EXPECT_EQ(list.row(0), PickList::Row{});
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("Audit"), QStringLiteral("General"),
                                            QStringLiteral("Orphan"), QStringLiteral("Website")}));
    EXPECT_EQ(column(list, 2),
              (QStringList{QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P5"), QStringLiteral("P1")}));
    // 7 is the length of the longest texts in column 0, Website and General, so the width is font
    // size plus 2 for each character.
    EXPECT_EQ(list.columnWidth(0), (m_config->Font.size + 2) * 7); // "Website"

    // The client filter keeps the client's projects and those without a client.
    m_config->IDsInFirstColumn = true;
    // Filtered to C1: P1 belongs to it and P3 has no client. P4 is inactive, and P2 and P5 belong
    // to other clients.
    LoadProjectList(*m_dm, list, QStringLiteral("C1"), true);
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("P1"), QStringLiteral("P3")}));
    EXPECT_EQ(column(list, 2), (QStringList{QStringLiteral("Website"), QStringLiteral("General")}));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_P(LookupTest, AssignedProjectsOnlyAndFallbackToAllActive) {
    exec("INSERT INTO UserProjects (LoginID, ProjectID) VALUES ('alice', 'P1')");
    exec("INSERT INTO UserProjects (LoginID, ProjectID) VALUES ('alice', 'P4')");
    exec("INSERT INTO UserProjects (LoginID, ProjectID) VALUES ('bob', 'P2')");
    m_config->IDsInFirstColumn = true;
    PickList list;
    LoadProjectList(*m_dm, list, QString(), false);
    // The session login is assigned P1 and P4, but P4 is inactive, so only P1 is offered.
    EXPECT_EQ(column(list, 0), QStringList{QStringLiteral("P1")});

    // A login with no assignment while assignments are in use gets all active projects.
    m_session.LoginID = QStringLiteral("carol");
    LoadProjectList(*m_dm, list, QString(), false);
    // carol has no assignment, so she gets P1, P2, P3 and P5, which are all the active projects.
    EXPECT_EQ(column(list, 0),
              (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P5")}));
}

TEST_P(LookupTest, TaskListOfAProjectAndAllTasksForAProjectWithout) {
    m_config->IDsInFirstColumn = true;
    PickList list;
    LoadTaskList(*m_dm, list, QStringLiteral("P1"));
    // Only P1's active tasks, T1 and T2.
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));

    // P5 has no task at all: every active task is offered.
    LoadTaskList(*m_dm, list, QStringLiteral("P5"));
    // T4 is left out because it is inactive.
    EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
    m_config->ShowAllTasksIfUnassigned = false;
    LoadTaskList(*m_dm, list, QStringLiteral("P5"));
    // With the fallback off, only the blank row remains.
    EXPECT_EQ(list.count(), 1);

    // With assignments in use, the login's assigned tasks.
    m_config->ShowAllTasksIfUnassigned = true;
    exec("INSERT INTO UserTasks (LoginID, TaskID) VALUES ('alice', 'T3')");
    exec("INSERT INTO UserTasks (LoginID, TaskID) VALUES ('bob', 'T1')");
    LoadTaskList(*m_dm, list, QStringLiteral("P5"));
    // The login's single assignment, T3, is offered for P5 although T3 belongs to P2; bob's T1 is
    // not offered.
    EXPECT_EQ(column(list, 0), QStringList{QStringLiteral("T3")});
}

TEST_P(LookupTest, ClientAndItemListsAndEmptyNameWarnings) {
    PickList list;
    exec("INSERT INTO Clients (ClientID, Active) VALUES ('C4', 1)");
    LoadClientList(*m_dm, list);
    // C1, C3 and the new C4 are listed; C2 is inactive.
    EXPECT_EQ(column(list, 2).size(), 3); // C2 is inactive
    EXPECT_TRUE(column(list, 2).contains(QStringLiteral("C4")));
    ASSERT_EQ(m_prompt.messages.size(), 1);
    // A client with a NULL name is still listed, and it is reported once through the prompt.
    EXPECT_EQ(m_prompt.messages[0].text, QStringLiteral("Client:C4 has no associated name."));

    exec("INSERT INTO UserClients (LoginID, ClientID) VALUES ('alice', 'C3')");
    LoadClientList(*m_dm, list);
    // Once the login has a client assignment, only the assigned C3 is listed.
    EXPECT_EQ(column(list, 2), QStringList{QStringLiteral("C3")});

    LoadItemList(*m_dm, list);
    // The items are ordered by ID; ordering by description, Cable then Plug, would give I2, I1.
    EXPECT_EQ(column(list, 2), (QStringList{QStringLiteral("I1"), QStringLiteral("I2")}));

    QStringList logins;
    exec("INSERT INTO Security (LoginID, Level) VALUES ('zed', 'U')");
    exec("INSERT INTO Security (LoginID, Level) VALUES ('Administrator', 'A')");
    LoadLoginList(*m_dm, logins);
    // The logins come back sorted; Administrator was inserted after zed.
    EXPECT_EQ(logins, (QStringList{QStringLiteral("Administrator"), QStringLiteral("zed")}));
}

TEST_P(LookupTest, ListErrorsAreShownAndTheBlankRowStays) {
    // Dropping the table makes the item query fail.
    m_dm->exec(QStringLiteral("DROP TABLE Items"));
    PickList list;
    LoadItemList(*m_dm, list);
    // The failure keeps the blank row and reports a single warning instead of throwing.
    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.messages[0].icon, MessageIcon::Warning);
}

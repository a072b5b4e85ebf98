/*
 * Tests the window that ties logins to accounts of one type, once for each engine the fixture is
 * parameterised with. Each test builds the window through open(), which hands it a launcher that
 * records URLs, and then drives it with Assign, Remove, SelectNode, DeleteCurrent and
 * AssignSelected. The window's Users tree is compared with the UserProjects rows that stored()
 * reads back. SetUp seeds two logins and three projects, and the third is left out of every list
 * the tests read. The prompt fixture answers questions from its queue and keeps each message, and
 * the tests check those messages for warnings and confirmations.
 */
#include "DataStoreFixture.h"

#include "app/PickList.h"
#include "app/ShellHelpers.h"
#include "data/AccountLists.h"
#include "records/TfrmManageEmployeeAccounts.h"
#include "security/TSecure.h"

#include <QUrl>

namespace {

// Keeps every URL given to openUrl so that Help can be checked by its fragment. Program starts
// report success and desktop entries come back empty, so nothing outside the test is started.
class RecordingLauncher : public ShellLauncher {
public:
    // Kept in call order, so last() is the URL of the most recent Help call.
    QList<QUrl> urls;
    bool openUrl(const QUrl& url) override {
        urls << url;
        return true;
    }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    QString defaultDesktopEntry(const QString&) override { return QString(); }
};

class AssignmentsTest : public DataStoreTest {
protected:
    // Returns early when the base fixture skipped this engine or failed fatally, because the
    // seeding below needs a working data module.
    void SetUp() override {
        DataStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Puts the ID in the first column of the lists, which is the column projectsOf reads.
        m_config->IDsInFirstColumn = true;
        for (const char* login : {"alice", "bob"})
            m_dm->exec(QStringLiteral("INSERT INTO Users (LoginID) VALUES (?)"), {QString::fromLatin1(login)});
        addProject(QStringLiteral("P1"), QStringLiteral("One"));
        addProject(QStringLiteral("P2"), QStringLiteral("Two"));
        // The false flag keeps OLD out of both the account list and the project list: the tests
        // expect only P1 and P2 in each.
        addProject(QStringLiteral("OLD"), QStringLiteral("Closed"), QString(), false);
    }

    // Each call builds a new window from the current config and database, so config changes made
    // between calls take effect. The launcher is set before FormShow so that every URL the window
    // opens reaches the recorder.
    std::unique_ptr<TfrmManageEmployeeAccounts> open(TAccountType type = atProject) {
        auto window = std::make_unique<TfrmManageEmployeeAccounts>(*m_config, *m_dm, m_prompt, type);
        window->setShellLauncher(m_launcher);
        window->FormShow();
        return window;
    }
    // Writes a row directly, bypassing the window, to stand for an assignment that existed before
    // opening or was stored elsewhere.
    void assign(const char* login, const char* project) {
        m_dm->exec(QStringLiteral("INSERT INTO UserProjects (LoginID, ProjectID) VALUES (?, ?)"),
                   {QString::fromLatin1(login), QString::fromLatin1(project)});
    }
    // The stored assignments as "login/project", in order.
    QStringList stored() {
        QStringList rows;
        QSqlQuery query =
            m_dm->exec(QStringLiteral("SELECT LoginID, ProjectID FROM UserProjects ORDER BY LoginID, ProjectID"));
        while (query.next())
            rows << query.value(0).toString() + QLatin1Char('/') + query.value(1).toString();
        return rows;
    }
    // Gives the logins in the order the window built its tree nodes.
    static QStringList logins(const TfrmManageEmployeeAccounts& window) {
        QStringList ids;
        for (const AssignedLogin& login : window.Users)
            ids << login.LoginID;
        return ids;
    }
    // The project IDs the main window's list offers the login.
    QStringList projectsOf(const QString& login) {
        // Sets the session login first, because the list that is loaded depends on who is logged
        // in. The loop starts at row 1, so the list's first row is never compared.
        m_session.LoginID = login;
        PickList list;
        LoadProjectList(*m_dm, list, QString(), false);
        QStringList ids;
        for (int row = 1; row < list.count(); ++row)
            ids << list.text(row, 0);
        return ids;
    }

    RecordingLauncher m_launcher;
};

} // namespace

// The expected source depends on the three settings. With security off, or on without forced
// login, the logins come from Users (alice and bob). With forced login alone they come from
// Security (carol). With the work-group limit they come from WorkGrp (dave), whether or not login
// is forced.
TEST_P(AssignmentsTest, LoginsComeFromTheTableTheSecuritySettingsChoose) {
    m_dm->exec(QStringLiteral("INSERT INTO Security (LoginID, Level) VALUES ('carol', 'U')"));
    // A login in two work groups is still one node.
    for (const char* group : {"North", "South"})
        m_dm->exec(QStringLiteral("INSERT INTO WorkGrp (LoginID, WorkGroup) VALUES ('dave', ?)"),
                   {QString::fromLatin1(group)});
    const struct {
        bool security, forceLogin, limitToWkgrp;
        QStringList shown;
    } cases[] = {
        {false, true, true, {QStringLiteral("alice"), QStringLiteral("bob")}},
        {true, false, false, {QStringLiteral("alice"), QStringLiteral("bob")}},
        {true, true, false, {QStringLiteral("carol")}},
        {true, true, true, {QStringLiteral("dave")}},
        {true, false, true, {QStringLiteral("dave")}},
    };
    // Opens a fresh window for each case so that it reads that case's settings. The streamed flags
    // name the failing case.
    for (const auto& c : cases) {
        m_config->Security = c.security;
        m_config->ForceLogin = c.forceLogin;
        m_config->LimitToWkgrp = c.limitToWkgrp;
        EXPECT_EQ(logins(*open()), c.shown) << c.security << c.forceLogin << c.limitToWkgrp;
    }
    // None of the five setups may raise a message.
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();
}

TEST_P(AssignmentsTest, EachModeShowsItsActiveAccountsTextsAndHelp) {
    // In client mode the configured term replaces the built-in word, as the expected texts show.
    m_config->ClientTerm = QStringLiteral("Customer");
    // GONE is inactive, so the client list must hold ACME alone.
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Active) VALUES ('ACME', 'Acme', 1)"));
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Active) VALUES ('GONE', 'Gone', 0)"));
    m_dm->exec(QStringLiteral("INSERT INTO Tasks (TaskID, Description, Active) VALUES ('T1', 'Design', 1)"));
    // Task mode has a lower-case hint and an empty tree hint, and each mode has its own help
    // topic.
    const struct {
        TAccountType type;
        QString caption, label, listHint, treeHint;
        QStringList accounts;
        QString topic;
    } modes[] = {
        {atClient,
         QStringLiteral("Manage User Customers"),
         QStringLiteral("Customers"),
         QStringLiteral("Drag Customer to a user"),
         QStringLiteral("Drag Customer to a user"),
         {QStringLiteral("ACME")},
         QStringLiteral("topic230")},
        {atProject,
         QStringLiteral("Manage User Projects"),
         QStringLiteral("Projects"),
         QStringLiteral("Drag Project to a user"),
         QStringLiteral("Drag Project to a user"),
         {QStringLiteral("P1"), QStringLiteral("P2")},
         QStringLiteral("topic240")},
        {atTask,
         QStringLiteral("Manage User Tasks"),
         QStringLiteral("Tasks"),
         QStringLiteral("Drag task to a user"),
         QString(),
         {QStringLiteral("T1")},
         QStringLiteral("topic250")},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.caption.toStdString());
        auto window = open(mode.type);
        EXPECT_EQ(window->Caption, mode.caption);
        EXPECT_EQ(window->lblAccount.text, mode.label);
        EXPECT_EQ(window->lbAccountsHint, mode.listHint);
        EXPECT_EQ(window->tvUsersHint, mode.treeHint);
        EXPECT_EQ(window->Accounts, mode.accounts);
        // Help goes through the recording launcher. The URL fragment carries the topic, so the
        // assert first makes sure a URL was recorded.
        window->Help();
        ASSERT_FALSE(m_launcher.urls.isEmpty());
        EXPECT_EQ(m_launcher.urls.last().fragment(), mode.topic);
    }
}

// Assign returns the number of nodes it adds. The first drop adds P1, giving 1. The second drop,
// of P1, p1 and P2, matches P1 and p1 to the existing node without regard to case and adds only
// P2, giving 1 again.
TEST_P(AssignmentsTest, DropsAddEachAccountOnceIgnoringCase) {
    auto window = open();
    EXPECT_EQ(window->Assign(QStringLiteral("alice"), {QStringLiteral("P1")}), 1);
    // Dropped again, together with a new one, and in other letters: only the new one is added.
    EXPECT_EQ(
        window->Assign(QStringLiteral("alice"), {QStringLiteral("P1"), QStringLiteral("p1"), QStringLiteral("P2")}), 1);
    EXPECT_EQ(window->Users.at(0).Accounts, (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));
    // A drop leaves the login's node expanded.
    EXPECT_TRUE(window->Users.at(0).Expanded);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("alice/P1"), QStringLiteral("alice/P2")}));

    // A row stored meanwhile elsewhere is shown, not stored twice.
    assign("bob", "P1");
    // The row bob/P1 is already stored, so a node is added but no row is. The table keeps its
    // three rows: alice/P1, alice/P2 and bob/P1.
    EXPECT_EQ(window->Assign(QStringLiteral("bob"), {QStringLiteral("P1")}), 1);
    EXPECT_EQ(window->Users.at(1).Accounts, QStringList{QStringLiteral("P1")});
    EXPECT_EQ(stored().size(), 3);
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << m_prompt.lastText().toStdString();

    // What was stored comes back when the window is opened again.
    auto reopened = open();
    EXPECT_EQ(reopened->Users.at(0).Accounts, window->Users.at(0).Accounts);
}

// The unique index is created only after the window has loaded alice/P2, so opening works and the
// later insert is the part that fails.
TEST_P(AssignmentsTest, AFailedInsertShowsAWarningAndAddsNoNode) {
    assign("alice", "P2");
    auto window = open();
    // One assignment per login at most: the second one of alice cannot be stored.
    m_dm->exec(QStringLiteral("CREATE UNIQUE INDEX UserProjectsOnePerLogin ON UserProjects (LoginID)"));
    // A failed insert counts 0, leaves the tree as loaded, and raises one warning.
    EXPECT_EQ(window->Assign(QStringLiteral("alice"), {QStringLiteral("P1")}), 0);
    EXPECT_EQ(window->Users.at(0).Accounts, QStringList{QStringLiteral("P2")});
    EXPECT_EQ(stored(), QStringList{QStringLiteral("alice/P2")});
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.messages.at(0).icon, MessageIcon::Warning);
}

// ghost is not in Users, and ALICE differs from alice only in case. Neither is shown, yet both
// rows must survive when alice/P1 is removed.
TEST_P(AssignmentsTest, AssignmentsOfLoginsOutsideTheSourceAreKeptButNotShown) {
    assign("alice", "P1");
    assign("ghost", "P1");
    assign("ALICE", "P2"); // logins are matched exactly
    auto window = open();
    EXPECT_EQ(logins(*window), (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
    EXPECT_EQ(window->Users.at(0).Accounts, QStringList{QStringLiteral("P1")});
    EXPECT_TRUE(window->Users.at(1).Accounts.isEmpty());
    m_prompt.answers.enqueue(PromptButton::Yes);
    ASSERT_TRUE(window->Remove(QStringLiteral("alice"), QStringLiteral("P1")));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("ALICE/P2"), QStringLiteral("ghost/P1")}));
}

// SelectNode takes a login index and an account index, and -1 selects the login node itself.
TEST_P(AssignmentsTest, DeleteAsksAndRemovesExactlyOneRow) {
    assign("alice", "P1");
    assign("alice", "P2");
    assign("bob", "P1");
    auto window = open();
    window->SelectNode(0, -1);
    EXPECT_FALSE(window->Delete1.enabled); // a login node cannot be deleted here
    EXPECT_FALSE(window->DeleteCurrent());
    window->SelectNode(0, 0);
    ASSERT_TRUE(window->Delete1.enabled);

    // The No answer must leave all three rows and produce exactly one Yes/No confirmation.
    m_prompt.answers.enqueue(PromptButton::No);
    EXPECT_FALSE(window->DeleteCurrent());
    EXPECT_EQ(stored().size(), 3);
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.messages.at(0).text, QStringLiteral("Are you sure you wish to delete this item?"));
    EXPECT_EQ(m_prompt.messages.at(0).caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(m_prompt.messages.at(0).buttons, ButtonSet::YesNo);

    // Yes removes only alice/P1, and Delete stays disabled afterwards.
    m_prompt.answers.enqueue(PromptButton::Yes);
    EXPECT_TRUE(window->DeleteCurrent());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("alice/P2"), QStringLiteral("bob/P1")}));
    EXPECT_EQ(window->Users.at(0).Accounts, QStringList{QStringLiteral("P2")});
    EXPECT_FALSE(window->Delete1.enabled);
}

// Before any assignment alice is offered every active project.
TEST_P(AssignmentsTest, TheFirstAssignmentRestrictsEveryLoginsProjectList) {
    const QStringList all{QStringLiteral("P1"), QStringLiteral("P2")};
    EXPECT_EQ(projectsOf(QStringLiteral("alice")), all);
    auto window = open();
    window->SelectNode(0, -1);
    window->SelectAccounts({QStringLiteral("P2")});
    // Assign is enabled once a login node and an account are both selected.
    ASSERT_TRUE(window->btnAssign.enabled);
    EXPECT_EQ(window->AssignSelected(), 1);
    // After the assignment alice sees only P2, while bob, who has no assignment, still gets the
    // full list.
    EXPECT_EQ(projectsOf(QStringLiteral("alice")), QStringList{QStringLiteral("P2")});
    // A login without assignments falls back to every active project.
    EXPECT_EQ(projectsOf(QStringLiteral("bob")), all);
}

// Instantiates the parameterised suite; without it none of the TEST_P cases above run.
CHV_INSTANTIATE_ENGINES(AssignmentsTest);

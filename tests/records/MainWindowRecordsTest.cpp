/*
 * Drives the main clock window through its Execute command names on each engine and checks which
 * editor windows open, which prompts appear, and what lists and selections remain afterwards.
 * SetUp turns on IDs in the first column, adds one project, builds the window and then fills its
 * account lists, so every test starts with WEB selectable in cboProject. The fixture's prompt and
 * window recorders capture messages and opened windows. Their hooks (onOpen, onAddField, onHours)
 * act for the user inside each opened window. restrictedReadOnly switches on security and
 * read-only data together, and that combination is the gate the account editors refuse behind.
 */
#include "DataStoreFixture.h"

#include "app/FileHelpers.h"
#include "clock/TfrmHours.h"
#include "clock/TfrmMain.h"
#include "records/TfrmAddField.h"
#include "security/TSecure.h"

namespace {

// The main window's side of the account editors: the read-only gate, the refilled lists and the quick-add
// buttons.
class MainWindowRecordsTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // Stop when the base fixture skipped this engine or failed, so the window is never built
        // on a store that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_config->IDsInFirstColumn = true;
        addProject(QStringLiteral("WEB"), QStringLiteral("Website"));
        // Tests change the config and session after this point and expect the window to react, as
        // restrictedReadOnly does.
        m_main = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
        m_main->setDataModule(m_dm.get());
        // Fill the account combo boxes now, so that IndexOfID can find WEB in cboProject in every
        // test.
        m_main->UpdateAccounts();
    }
    void TearDown() override {
        // Destroy the window before the base teardown, because the window was handed the fixture's
        // data module in SetUp.
        m_main.reset();
        DataStoreTest::TearDown();
    }
    // Security and DataReadOnly are both switched on, and the caller supplies the level. The tests
    // show that "M" is refused while "A" is let through.
    void restrictedReadOnly(const QString& level) {
        m_config->Security = true;
        m_config->DataReadOnly = true;
        m_session.SecurityLevel = level;
    }

    std::unique_ptr<TfrmMain> m_main;
};

} // namespace

// With read-only data and level M, each of the five account and billing commands answers with the
// administrators message and opens nothing, while the items editor still opens.
TEST_P(MainWindowRecordsTest, ReadOnlyGateRefusesTheAccountEditorsButNotItems) {
    restrictedReadOnly(QStringLiteral("M"));
    for (const QString& command :
         {QStringLiteral("ManageClients1"), QStringLiteral("ManageProjects1"), QStringLiteral("ManageTasks1"),
          QStringLiteral("ManageEstimates1"), QStringLiteral("Billing1")}) {
        m_main->Execute(command);
        EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may view this table."));
    }
    // After all five commands the list is still empty, so not one refused command opened a window.
    EXPECT_TRUE(m_windows.opened.isEmpty());
    m_main->Execute(QStringLiteral("ManageItems1"));
    EXPECT_EQ(m_windows.opened, QStringList{QStringLiteral("openManageItems")});

    // Only the level changes here, while Security and DataReadOnly stay on, so A passes the gate
    // on its level alone.
    m_session.SecurityLevel = QStringLiteral("A");
    m_main->Execute(QStringLiteral("ManageProjects1"));
    EXPECT_EQ(m_windows.opened.last(), QStringLiteral("openManageProjects"));
    m_main->Execute(QStringLiteral("Billing1"));
    EXPECT_EQ(m_windows.opened.last(), QStringLiteral("openBilling"));
}

TEST_P(MainWindowRecordsTest, ProjectListIsRefilledAfterTheEditorKeepingTheSelection) {
    m_main->ProjectChosen(IndexOfID(QStringLiteral("WEB"), m_main->cboProject, true));
    // The hook runs while the projects editor counts as open and adds APP directly to the store,
    // as a user adding a project there would.
    m_windows.onOpen = [this](const QString&, const QVariantMap&) {
        addProject(QStringLiteral("APP"), QStringLiteral("Mobile app"));
        return true;
    };
    m_main->Execute(QStringLiteral("ManageProjects1"));
    // APP can only appear if the window reread the project list after the editor returned, and WEB
    // must still be the selection afterwards.
    EXPECT_GE(IndexOfID(QStringLiteral("APP"), m_main->cboProject, true), 0);
    EXPECT_EQ(m_main->SelectedProjectID(), QStringLiteral("WEB"));
}

TEST_P(MainWindowRecordsTest, NewProjectButtonAddsAndSelectsTheProject) {
    // The hook fills in the add-field dialog and presses OK for the user, so btnNewProject both
    // lists and selects the new project.
    m_windows.onAddField = [](TfrmAddField& dialog) {
        dialog.edtID.text = QStringLiteral("APP");
        dialog.edtDescription.text = QStringLiteral("Mobile app");
        dialog.Ok();
    };
    m_main->Execute(QStringLiteral("btnNewProject"));
    EXPECT_EQ(m_windows.opened, QStringList{QStringLiteral("openAddField")});
    EXPECT_EQ(m_main->SelectedProjectID(), QStringLiteral("APP"));

    // A plain user may not add accounts.
    m_config->Security = true;
    // With Security on and level U the button is refused before any dialog opens, so the opened
    // count stays at the one window from the first half.
    m_session.SecurityLevel = QStringLiteral("U");
    m_main->Execute(QStringLiteral("btnNewTask"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You lack permission to add tasks."));
    EXPECT_EQ(m_windows.opened.size(), 1);
}

TEST_P(MainWindowRecordsTest, ExpenseButtonHandsOverTheAccountAndDate) {
    m_main->ProjectChosen(IndexOfID(QStringLiteral("WEB"), m_main->cboProject, true));
    m_main->DateEdit1 = QDate(2026, 3, 5);
    // The expense window receives the selected project and the date edit's value as the named
    // arguments projectId and date.
    m_main->Execute(QStringLiteral("btnExpenseEntry"));
    ASSERT_EQ(m_windows.opened, QStringList{QStringLiteral("openExpenses")});
    EXPECT_EQ(m_windows.arguments.first().value(QStringLiteral("projectId")).toString(), QStringLiteral("WEB"));
    EXPECT_EQ(m_windows.arguments.first().value(QStringLiteral("date")).toDate(), QDate(2026, 3, 5));
}

TEST_P(MainWindowRecordsTest, AssignmentCommandsOpenTheirModeBehindTheReadOnlyGate) {
    const QStringList commands{QStringLiteral("ManageUserClients1"), QStringLiteral("ManageUserProjects1"),
                               QStringLiteral("ManageUserTasks1")};
    // mode serves both as the index into commands and as the accountType the window must receive:
    // 0, 1 and 2 in the order the commands are listed.
    for (int mode = 0; mode < commands.size(); ++mode) {
        m_main->Execute(commands[mode]);
        ASSERT_EQ(m_windows.opened.size(), mode + 1);
        EXPECT_EQ(m_windows.opened.last(), QStringLiteral("openEmployeeAccounts"));
        EXPECT_EQ(m_windows.arguments.last().value(QStringLiteral("accountType")).toInt(), mode);
    }
    // The same read-only gate covers these commands, so one refused command leaves the opened
    // count at three.
    restrictedReadOnly(QStringLiteral("M"));
    m_main->Execute(QStringLiteral("ManageUserProjects1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("Only administrators may view this table."));
    EXPECT_EQ(m_windows.opened.size(), commands.size());
}

TEST_P(MainWindowRecordsTest, TimesheetOpensOnlyWhenPunchedOut) {
    m_main->ProjectChosen(IndexOfID(QStringLiteral("WEB"), m_main->cboProject, true));
    // While punched in, TimesheetEntry1 refuses with a message. After btnOut the same command
    // opens the timesheet.
    m_main->Execute(QStringLiteral("btnIn"));
    m_main->Execute(QStringLiteral("TimesheetEntry1"));
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You must punch out before accessing the timesheet entry screen."));
    EXPECT_TRUE(m_windows.opened.isEmpty());

    m_main->Execute(QStringLiteral("btnOut"));
    m_main->Execute(QStringLiteral("TimesheetEntry1"));
    EXPECT_EQ(m_windows.opened, QStringList{QStringLiteral("openTimeSheet")});
}

TEST_P(MainWindowRecordsTest, HoursWindowStartsOnTheSelectionAndHandsBackTheComments) {
    m_main->ProjectChosen(IndexOfID(QStringLiteral("WEB"), m_main->cboProject, true));
    QString projectShown;
    // The hook records the project the hours window started on, then types two hours and a comment
    // and saves as the user would.
    m_windows.onHours = [&projectShown](TfrmHours& window) {
        projectShown = window.SelectedProjectID();
        window.edtHours.text = QStringLiteral("2");
        window.cboComments.text = QStringLiteral("Design review");
        window.Save();
    };
    m_main->Execute(QStringLiteral("AddHours1"));
    EXPECT_EQ(projectShown, QStringLiteral("WEB"));
    // The saved comment comes back first in cboCommentsList, is appended to Comments.txt in the
    // data path, and is stored with one TimeHist row for WEB.
    EXPECT_EQ(m_main->cboCommentsList.value(0), QStringLiteral("Design review"));
    EXPECT_TRUE(
        ReadTextFile(m_config->DataPath + QStringLiteral("Comments.txt")).contains(QStringLiteral("Design review")));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE ProjectID = 'WEB'")).toInt(), 1);
}

CHV_INSTANTIATE_ENGINES(MainWindowRecordsTest);

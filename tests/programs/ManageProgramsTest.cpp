/*
 * Tests the window that manages watched programs and the main window's program-tracking timer,
 * once for each database engine set up by CHV_INSTANTIATE_ENGINES. The process list is stubbed
 * with paths that the test sets, and the window shows their base names sorted. Watched names and
 * usage rows are read back from the database, so the checks cover what was stored and not just the
 * grid. Security level, read-only data and the TrackPrograms flag come from the fixture's config
 * and session and are changed before the window is built or refreshed.
 */
#include "DataStoreFixture.h"
#include "ScopedWorkstationLocale.h"

#include "clock/TfrmMain.h"
#include "data/ProgramRecords.h"
#include "programs/ProcessList.h"
#include "programs/TfrmManagePrograms.h"

#include <QSqlQuery>

namespace {

class FixedProcessList : public ProcessList {
public:
    // Returns whatever paths holds, so a test can change the running set between calls to Refresh.
    QStringList executablePaths() const override { return paths; }
    QStringList paths;
};

class ManageProgramsTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        processes.paths = {QStringLiteral("/usr/bin/zsh"), QStringLiteral("/opt/a/averyveryverylongprogramname-x"),
                           QStringLiteral("/usr/bin/bash")};
    }
    QStringList watched() const { return ReadWatchedPrograms(*m_dm); }
    // Each timer tick that finds a watched program running adds a row here; one tick with bash
    // running gives 1.
    int usageRows() const { return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM ProgramTime")).toInt(); }

    FixedProcessList processes;
};
CHV_INSTANTIATE_ENGINES(ManageProgramsTest);

} // namespace

TEST_P(ManageProgramsTest, AddTakesTheSelectionOnceCutTo25Characters) {
    TfrmManagePrograms window(*m_dm, m_prompt, processes);
    window.FormShow();
    ASSERT_EQ(window.lstRunning, (QStringList{QStringLiteral("averyveryverylongprogramname-x"), QStringLiteral("bash"),
                                              QStringLiteral("zsh")}));
    window.Add({});
    EXPECT_EQ(m_prompt.lastText(), QStringLiteral("You must select a program to add it."));
    EXPECT_TRUE(watched().isEmpty());

    // Indices point into lstRunning: 0 is the long name and 2 is zsh; the long name is stored as
    // its first 25 characters, "averyveryverylongprogramn".
    window.Add({0, 2});
    window.Add({2}); // already watched: nothing more
    QStringList names = watched();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("averyveryverylongprogramn"), QStringLiteral("zsh")}));
    EXPECT_EQ(window.Tracked.size(), 2);
    // The only message is the one from the empty selection, so adding the same program again stays
    // silent.
    EXPECT_EQ(m_prompt.messages.size(), 1);
}

TEST_P(ManageProgramsTest, DeleteEditAndRefresh) {
    InsertWatchedProgram(*m_dm, QStringLiteral("vim"));
    InsertWatchedProgram(*m_dm, QStringLiteral("gimp"));
    TfrmManagePrograms window(*m_dm, m_prompt, processes);
    window.FormShow();
    ASSERT_EQ(window.Tracked.size(), 2);
    const auto rowOf = [&window](const QString& name) {
        for (int row = 0; row < window.Tracked.size(); ++row)
            if (window.Tracked.at(row).program == name)
                return row;
        return -1;
    };

    EXPECT_TRUE(window.EditRow(rowOf(QStringLiteral("gimp")), WatchedProgram{QStringLiteral("gedit"), 12.5}));
    window.CurrentRow = rowOf(QStringLiteral("vim"));
    // Delete acts on CurrentRow, so the row must be set first.
    window.Delete();
    ASSERT_EQ(window.Tracked.size(), 1);
    EXPECT_EQ(window.Tracked.at(0).program, QStringLiteral("gedit"));
    EXPECT_DOUBLE_EQ(window.Tracked.at(0).rate, 12.5);
    EXPECT_EQ(watched(), QStringList{QStringLiteral("gedit")});

    // A rename onto a watched name is refused by the key: warned, the grid as stored.
    InsertWatchedProgram(*m_dm, QStringLiteral("vim"));
    // FormShow reloads the grid, so the program inserted directly into the database shows up.
    window.FormShow();
    EXPECT_FALSE(window.EditRow(rowOf(QStringLiteral("gedit")), WatchedProgram{QStringLiteral("vim"), 0}));
    EXPECT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(window.Tracked.size(), 2);
    EXPECT_NE(rowOf(QStringLiteral("gedit")), -1);

    // A typed rate reads with the workstation's separators; anything else is named and nothing changes.
    ScopedWorkstationLocale locale(ScopedWorkstationLocale::english());
    EXPECT_TRUE(window.EditRate(rowOf(QStringLiteral("gedit")), QStringLiteral("1,250.50")));
    EXPECT_DOUBLE_EQ(window.Tracked.at(rowOf(QStringLiteral("gedit"))).rate, 1250.5);
    EXPECT_FALSE(window.EditRate(rowOf(QStringLiteral("gedit")), QStringLiteral("abc")));
    EXPECT_TRUE(m_prompt.lastText().startsWith(QLatin1String("Rate: \"abc\" is not a number.")));
    EXPECT_DOUBLE_EQ(window.Tracked.at(rowOf(QStringLiteral("gedit"))).rate, 1250.5);

    processes.paths = {QStringLiteral("/usr/bin/emacs")};
    window.Refresh();
    EXPECT_EQ(window.lstRunning, QStringList{QStringLiteral("emacs")});
}

TEST_P(ManageProgramsTest, AddIsClosedToRestrictedLoginsOfReadOnlyData) {
    // Security on, read-only data and level M together close Add: the button is disabled, and a
    // direct call stores nothing.
    m_config->Security = true;
    m_config->DataReadOnly = true;
    m_session.SecurityLevel = QStringLiteral("M");
    TfrmManagePrograms window(*m_dm, m_prompt, processes);
    window.FormShow();
    EXPECT_FALSE(window.btnAdd.enabled);
    window.Add({0});
    EXPECT_TRUE(watched().isEmpty());

    // Changing either level A or writable data is enough to enable the button again.
    m_session.SecurityLevel = QStringLiteral("A");
    EXPECT_TRUE(TfrmManagePrograms(*m_dm, m_prompt, processes).btnAdd.enabled);
    m_session.SecurityLevel = QStringLiteral("M");
    m_config->DataReadOnly = false;
    EXPECT_TRUE(TfrmManagePrograms(*m_dm, m_prompt, processes).btnAdd.enabled);
}

TEST_P(ManageProgramsTest, MainWindowSamplesExactlyWhileTrackingIsOn) {
    InsertWatchedProgram(*m_dm, QStringLiteral("bash"));
    TfrmMain main(*m_config, m_session, m_prompt, m_windows, m_clock);
    main.setDataModule(m_dm.get());
    main.setProcessList(processes);

    // With tracking off, the timer stays stopped, the menu command is disabled, and a manual tick
    // writes nothing.
    m_config->TrackPrograms = false;
    main.RefreshControls();
    EXPECT_FALSE(main.TimerTrackPrograms.active);
    EXPECT_FALSE(main.command(QStringLiteral("ManagePrograms1")).enabled);
    main.TrackProgramsTimerTick();
    EXPECT_EQ(usageRows(), 0);

    m_config->TrackPrograms = true;
    main.RefreshControls();
    EXPECT_TRUE(main.TimerTrackPrograms.active);
    // Samples are taken every 60000 ms, which is once a minute.
    EXPECT_EQ(main.TimerTrackPrograms.intervalMs, 60000);
    EXPECT_TRUE(main.command(QStringLiteral("ManagePrograms1")).enabled);
    main.TrackProgramsTimerTick();
    EXPECT_EQ(usageRows(), 1);
    EXPECT_TRUE(main.slPrograms.contains(QStringLiteral("bash")));
    main.Execute(QStringLiteral("ManagePrograms1"));
    EXPECT_TRUE(m_windows.opened.contains(QStringLiteral("openManagePrograms")));

    // Saving state on close also stops the tracking timer.
    main.SaveStateOnClose();
    EXPECT_FALSE(main.TimerTrackPrograms.active);
}

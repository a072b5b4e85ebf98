/*
 * Drives TfrmMain through scripted collaborators instead of real dialogs, windows, clock and home
 * folder. The tests cover the command-line SQL switch, the window caption, the order of the
 * account rows, which controls are enabled, closing to the tray, saving the selection, the help
 * commands and the menu access letters. The fixture builds the config from the prompt and clock,
 * then the main form from config, session, prompt, windows and clock. Each test either goes
 * through initialize or changes config and session fields directly, then reads the form's state
 * back.
 */
#include "clock/TfrmMain.h"
#include "app/Mnemonics.h"
#include "app/Session.h"
#include "app/ShellHelpers.h"
#include "app/TConfig.h"
#include "security/TSecure.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

class TfrmMainTest : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompt prompt;
    ScriptedWindows windows;
    FakeClock clock;
    // Members are built in declaration order, so prompt and clock exist before the config that
    // takes them, and config and session exist before main.
    TConfig config{prompt, clock};
    Session session = Session::OfDesktopUser();
    TfrmMain main{config, session, prompt, windows, clock};
    // Holds the files handed to the SQL-script callback, in the order Initialize passed them.
    QStringList executed;

    // Passes a callback that records each script path instead of running it, so tests can check
    // which files the SQL switch would have run.
    void initialize(const QStringList& arguments) {
        main.Initialize(arguments, [this](const QString& file) { executed << file; });
    }
};

} // namespace

TEST_F(TfrmMainTest, SqlModeRunsTheFileAndEndsTheProgram) {
    bool closed = false;
    // Connected before initialize because the test expects closeWindow to have fired by the time
    // Initialize returns.
    QObject::connect(&main, &TfrmMain::closeWindow, [&] { closed = true; });
    initialize({QStringLiteral("chronvale"), QStringLiteral("/execsqlscript"), QStringLiteral("/tmp/a.sql")});
    EXPECT_EQ(executed, QStringList{QStringLiteral("/tmp/a.sql")});
    EXPECT_TRUE(main.ExitRequested);
    EXPECT_TRUE(closed);
}

TEST_F(TfrmMainTest, SqlModeIsIgnoredForNonAdministratorsWhenSecurityIsOn) {
    config.Security = true;
    initialize({QStringLiteral("chronvale"), QStringLiteral("/EXECSQL"), QStringLiteral("/tmp/a.sql")});
    EXPECT_TRUE(executed.isEmpty());
    EXPECT_FALSE(main.ExitRequested);
    // The session keeps the ordinary level U, so under security the switch neither runs the file
    // nor requests exit.
    EXPECT_EQ(session.SecurityLevel, QStringLiteral("U"));
}

TEST_F(TfrmMainTest, TitleFollowsLoginAndModes) {
    // With ForceLogin off the caption is the bare program name; with it on, the login is appended;
    // either edit mode replaces the whole caption with its own title.
    EXPECT_EQ(main.Caption(), QStringLiteral("Chronvale"));
    config.ForceLogin = true;
    session.LoginID = QStringLiteral("ann");
    EXPECT_EQ(main.Caption(), QStringLiteral("Chronvale - ann"));
    main.setMode(TfrmMain::Mode::DateEdit);
    EXPECT_EQ(main.Caption(), QStringLiteral("* Date Edit Mode *"));
    main.setMode(TfrmMain::Mode::TimeChargeEdit);
    EXPECT_EQ(main.Caption(), QStringLiteral("* Time Charge Edit Mode *"));
}

TEST_F(TfrmMainTest, RowsFollowRanksAndVisibility) {
    using Row = TfrmMain::AccountRow;
    // Rows sort by ascending rank: with Client 3, Project 1 and Task 2 the order becomes Project,
    // Task, Client, and a row whose visibility is off leaves the list.
    EXPECT_EQ(main.visibleRows(), (QList<Row>{Row::Client, Row::Project, Row::Task}));
    config.ClientRank = 3;
    config.ProjRank = 1;
    config.TaskRank = 2;
    EXPECT_EQ(main.visibleRows(), (QList<Row>{Row::Project, Row::Task, Row::Client}));
    config.ClientVis = false;
    EXPECT_EQ(main.visibleRows(), (QList<Row>{Row::Project, Row::Task}));
}

TEST_F(TfrmMainTest, RefreshAppliesTermsAndGates) {
    config.ProjectTerm = QStringLiteral("Job");
    config.TaskTerm = QStringLiteral("Step");
    config.ClientTerm = QStringLiteral("Customer");
    config.AllowManualTimeEdits = false;
    config.Security = true;
    config.UsersViewReports = false;
    session.SecurityLevel = QStringLiteral("U");
    // With security on, level U, manual edits off and user reports off, RefreshControls renames
    // the three labels and disables the hour-editing commands, the reports command and the in-time
    // field.
    main.RefreshControls();
    EXPECT_EQ(main.lblProject.text, QStringLiteral("Job"));
    EXPECT_EQ(main.lblTask.text, QStringLiteral("Step"));
    EXPECT_EQ(main.lblClient.text, QStringLiteral("Customer"));
    EXPECT_FALSE(main.command(QStringLiteral("AddHours1")).enabled);
    EXPECT_FALSE(main.command(QStringLiteral("TimesheetEntry1")).enabled);
    EXPECT_FALSE(main.command(QStringLiteral("Reports1")).enabled);
    EXPECT_FALSE(main.edtIn.enabled);

    // For a U-level user this command only shows a refusal message.
    main.Execute(QStringLiteral("ManageSecurity1"));
    EXPECT_EQ(prompt.lastText(), QStringLiteral("Only administrators may view this table."));
}

TEST_F(TfrmMainTest, CloseHidesToTheTrayUnlessExitWasRequested) {
    // True lets the window close; with MinimizeToTray it is false until Exit1 sets ExitRequested.
    EXPECT_TRUE(main.CloseRequested());
    config.MinimizeToTray = true;
    EXPECT_FALSE(main.CloseRequested());
    main.Execute(QStringLiteral("Exit1"));
    EXPECT_TRUE(main.ExitRequested);
    EXPECT_TRUE(main.CloseRequested());
}

TEST_F(TfrmMainTest, ClosingRemembersTheSelectedAccount) {
    main.cboProject.addBlankRow();
    main.cboProject.addRow(QStringLiteral("Website"), QString(), QStringLiteral("WEB"));
    // Index 0 is the blank row, so 1 selects WEB.
    main.cboProject.setItemIndex(1);
    main.SaveStateOnClose();
    // A fresh TConfig reads what SaveStateOnClose wrote under the temporary home; the task stays
    // empty because none was selected.
    TConfig reread(prompt, clock);
    reread.Initialize();
    EXPECT_EQ(reread.CurrentProject, QStringLiteral("WEB"));
    EXPECT_EQ(reread.CurrentTask, QString());
}

namespace {

// Records what would have been opened instead of opening it.
class RecordingLauncher : public ShellLauncher {
public:
    // Every URL and program, in the order they were requested.
    QStringList opened;
    bool openUrl(const QUrl& url) override {
        // FullyEncoded keeps the percent escapes, so the test can compare the exact mailto text.
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    }
    bool startProgram(const QString& program, const QStringList&) override {
        opened << program;
        return true;
    }
    QString defaultDesktopEntry(const QString&) override { return QString(); }
};

} // namespace

TEST_F(TfrmMainTest, HelpCommandsOpenTheGuideAndTheFeedbackMail) {
    RecordingLauncher launcher;
    main.setShellLauncher(launcher);
    main.Execute(QStringLiteral("CommonQuestions1"));
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_TRUE(launcher.opened.first().endsWith(QStringLiteral("help/index.html#topic1360")));

    // Queued first because EmailFeedback1 asks for the message text before building the link; the
    // space, & and ? then appear as %20, %26 and %3F in the body.
    prompt.inputs.enqueue(QStringLiteral("Totals & more?"));
    main.Execute(QStringLiteral("EmailFeedback1"));
    ASSERT_EQ(launcher.opened.size(), 2);
    EXPECT_EQ(prompt.messages.last().caption, QStringLiteral("Enter Message"));
    EXPECT_EQ(launcher.opened.last(), QStringLiteral("mailto:support@chronvale.example?subject=Chronvale%20Feedback"
                                                     "&body=Totals%20%26%20more%3F"));

    // nullopt stands for a cancelled input box.
    prompt.inputs.enqueue(std::nullopt);
    main.Execute(QStringLiteral("EmailFeedback1"));
    EXPECT_EQ(launcher.opened.size(), 2) << "a cancelled message opens nothing";
}

// Each menu, the menu bar and the tray menu give every keyboard letter once; the field labels take letters that no
// menu, punch button or Alt shortcut uses, whatever the account terms are called.
TEST_F(TfrmMainTest, MenusAndFieldLabelsHaveNoClashingLetters) {
    // Maps each entry to the text the menu shows: a separator is skipped, a submenu name gives the
    // submenu caption, and any other entry gives its command caption.
    const auto captionsOf = [this](const TfrmMain::Menu& menu) {
        QStringList captions;
        for (const QString& entry : menu.entries) {
            if (entry == QLatin1String("-"))
                continue;
            const auto sub = std::find_if(main.submenus().begin(), main.submenus().end(),
                                          [&](const TfrmMain::Menu& candidate) { return candidate.name == entry; });
            captions << (sub != main.submenus().end() ? sub->caption : main.command(entry).caption);
        }
        return captions;
    };
    QStringList bar;
    for (const TfrmMain::Menu& menu : main.menus()) {
        bar << menu.caption;
        EXPECT_EQ(Mnemonics::clashes(captionsOf(menu)), QList<QChar>()) << menu.name.toStdString();
    }
    EXPECT_EQ(Mnemonics::clashes(bar), QList<QChar>());
    EXPECT_EQ(Mnemonics::clashes(captionsOf(main.trayMenu())), QList<QChar>());

    // Three sets of account terms, one with non-ASCII letters, so the label letters must work out
    // whatever the words are.
    const QStringList terms[] = {{QStringLiteral("Client"), QStringLiteral("Project"), QStringLiteral("Task")},
                                 {QStringLiteral("Customer"), QStringLiteral("Job"), QStringLiteral("Phase")},
                                 {QStringLiteral("Kunde"), QStringLiteral("Projekt"), QStringLiteral("Tätigkeit")}};
    for (const QStringList& names : terms) {
        const QStringList labels =
            main.fieldLabelCaptions({QStringLiteral("Date"), names[0], names[1], names[2], QStringLiteral("Item"),
                                     QStringLiteral("Amount"), QStringLiteral("Comments")});
        // The menu bar, the labels and both punch buttons are checked as one list because their
        // Alt letters share the same window.
        EXPECT_EQ(Mnemonics::clashes(bar + labels + QStringList{main.btnIn.caption, main.btnOut.caption}),
                  QList<QChar>())
            << labels.join(QLatin1Char(' ')).toStdString();
        for (const QString& label : labels) {
            EXPECT_FALSE(Mnemonics::of(label).isNull()) << label.toStdString();
            EXPECT_NE(Mnemonics::of(label), QLatin1Char('p')) << label.toStdString(); // Alt+P pauses
        }
    }
}

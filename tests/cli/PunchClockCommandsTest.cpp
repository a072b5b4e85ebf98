/*
 * Runs punch clock commands through CommandLineRunner::runInWindow against a real main window and
 * checks the printed text, the exit code and the time records that result. Each call to cli packs
 * the window's punch clock, its selected account and whether it is in a mode other than Normal
 * into a RunningWindow, so the command acts on the state the window shows. The window is built
 * with a PromptRedirect over the fixture's prompt, and tests check that no message reaches that
 * prompt. The tests are value-parameterised and instantiated through CHV_INSTANTIATE_ENGINES.
 */
#include "app/PromptRedirect.h"
#include "cli/CommandLineRunner.h"

#include "../clock/PunchClockFixture.h"

#include <functional>

namespace {

// The punch clock's commands as the running window carries them out: the window's model answers through a
// redirect of its prompt, so that its messages reach the command line and never the window's own prompt.
class PunchClockCommandsTest : public PunchClockFixture {
protected:
    // The window is built only after the fixture's setup succeeds; UpdateAccounts fills its
    // account lists, such as cboProject, which a test below selects from.
    void SetUp() override {
        PunchClockFixture::SetUp();
        // A skipped or failed fixture leaves no config or data module to build the window on, so
        // setup stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_window = std::make_unique<TfrmMain>(*m_config, m_session, m_redirect, m_windows, m_clock);
        m_window->setDataModule(m_dm.get());
        m_window->UpdateAccounts();
    }
    // The window is destroyed before the fixture tears down the config, session, clock and data
    // module it was built from.
    void TearDown() override {
        m_window.reset();
        PunchClockFixture::TearDown();
    }

    // Setting DateEdit1 to the clock's today before each run keeps the window's date in step with
    // m_clock, which the tests move between calls.
    CommandResult cli(const QStringList& words) {
        m_window->DateEdit1 = m_clock.today();
        const CommandLineRunner::RunningWindow window{m_window->punchClock(), m_window->SelectedAccount(),
                                                      m_window->mode() != TfrmMain::Mode::Normal};
        return CommandLineRunner::runInWindow(QStringList{QStringLiteral("chronvale")} + words, window, m_redirect,
                                              m_clock);
    }
    // Builds a punch in with an empty client word; an empty task still fills the third place, so
    // the positional count stays at three.
    static QStringList punchIn(const QString& project, const QString& task = QString()) {
        return {QStringLiteral("punch"), QStringLiteral("in"), QString(), project, task};
    }

    // Wraps the fixture's m_prompt and is what the window receives as its prompt, so a test can
    // check that m_prompt itself got no messages.
    PromptRedirect m_redirect{m_prompt};
    std::unique_ptr<TfrmMain> m_window;
};

// One command that must be refused; settings adjusts the configuration just for that case, and the
// loop clears ForceProject again afterwards.
struct Refusal {
    const char* name;
    std::function<void(TConfig&)> settings;
    QStringList words;
    const char* message; // the start of the message on standard error
};

} // namespace

TEST_P(PunchClockCommandsTest, InStatusAndOutAtATimeWriteOneRecord) {
    m_clock.set(DataStoreTest::at(2, 9, 0));
    CommandResult in = cli(punchIn(QStringLiteral("WEB"), QStringLiteral("DESIGN")) +
                           QStringList{QStringLiteral("--comment"), QStringLiteral("Home page")});
    EXPECT_EQ(in.exitCode, ExitCode::Done) << in.err.toStdString();
    // A client given as an empty word is printed as a dash.
    EXPECT_EQ(in.out, QStringLiteral("Punched in at 09:00:00: client -, project WEB, task DESIGN\n"));
    EXPECT_TRUE(m_window->IsPunchedIn()) << "the window shows the punch at once";

    m_clock.set(DataStoreTest::at(2, 10, 15));
    const CommandResult status = cli({QStringLiteral("status")});
    // The elapsed time is the clock minus the punch-in, 10:15 minus 09:00 giving 01:15:00.
    EXPECT_EQ(status.out, QStringLiteral("Punched in since 2026-03-02 09:00:00 (01:15:00): client -, project WEB, "
                                         "task DESIGN\n"));

    // --at puts the punch-out at 10:00 though the clock shows 10:15, so the record ends at 10:00
    // and reports 01:00:00.
    const CommandResult out =
        cli({QStringLiteral("punch"), QStringLiteral("out"), QStringLiteral("--at"), QStringLiteral("10:00")});
    EXPECT_EQ(out.exitCode, ExitCode::Done) << out.err.toStdString();
    EXPECT_EQ(out.out, QStringLiteral("Punched out at 10:00:00 after 01:00:00: client -, project WEB, task DESIGN\n"));
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].task, QStringLiteral("DESIGN"));
    EXPECT_EQ(written[0].start, DataStoreTest::at(2, 9, 0));
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 10, 0));
    EXPECT_EQ(written[0].comments, QStringLiteral("Home page"));
    EXPECT_EQ(cli({QStringLiteral("status")}).out, QStringLiteral("Not punched in.\n"));
    EXPECT_TRUE(m_prompt.messages.isEmpty()) << "nothing reached the window's dialogs";
}

TEST_P(PunchClockCommandsTest, RefusalsSayWhyAndChangeNothing) {
    // The first case needs a window with nothing selected; the others select on their way to the refusal.
    const QList<Refusal> refusals{
        {"no last account",
         [](TConfig&) {},
         {QStringLiteral("punch"), QStringLiteral("in")},
         "There is no last account to punch in on"},
        {"forced project missing", [](TConfig& c) { c.ForceProject = true; }, punchIn(QString()),
         "Warning: You are missing a Project."},
        {"project not in the list", [](TConfig&) {}, punchIn(QStringLiteral("NOPE")),
         "There is no project NOPE among yours."},
        {"client not in the list",
         [](TConfig&) {},
         {QStringLiteral("punch"), QStringLiteral("in"), QStringLiteral("NOPE"), QStringLiteral("WEB"), QString()},
         "There is no client NOPE among yours."},
        {"task not in the list", [](TConfig&) {}, punchIn(QStringLiteral("WEB"), QStringLiteral("NOPE")),
         "There is no task NOPE among yours."},
        {"out without in",
         [](TConfig&) {},
         {QStringLiteral("punch"), QStringLiteral("out")},
         "Warning: You have not punched in."},
    };
    // All cases share one database and window, and each must leave no rows, so a refusal that
    // wrote anything would also fail the cases after it.
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        refusal.settings(*m_config);
        const CommandResult result = cli(refusal.words);
        // Only the forced-project case sets ForceProject, and the later cases expect it off, so it
        // is cleared right after each run.
        m_config->ForceProject = false;
        EXPECT_EQ(result.exitCode, ExitCode::Refused);
        EXPECT_TRUE(result.err.startsWith(QLatin1String(refusal.message))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(rows().isEmpty());
    }
}

TEST_P(PunchClockCommandsTest, ManualOutTimeFollowsTheWindowsRule) {
    m_clock.set(DataStoreTest::at(2, 9, 0));
    ASSERT_EQ(cli(punchIn(QStringLiteral("WEB"))).exitCode, ExitCode::Done);
    // Punch-in has no --at, so it goes through first; only then are manual times turned off, and
    // the --at on punch out is refused with the open record left without an end.
    m_config->AllowManualTimeEdits = false;
    const CommandResult refused =
        cli({QStringLiteral("punch"), QStringLiteral("out"), QStringLiteral("--at"), QStringLiteral("10:00")});
    EXPECT_EQ(refused.exitCode, ExitCode::Refused);
    EXPECT_EQ(refused.err, QStringLiteral("Warning: Cannot manually enter time.\n"));
    EXPECT_FALSE(rows().first().end.isValid()) << "the charge stays open";
}

TEST_P(PunchClockCommandsTest, WithoutAnAccountTheWindowsSelectionIsPunched) {
    m_clock.set(DataStoreTest::at(2, 9, 0));
    // Selecting APP in the window beforehand makes a bare punch in use the window's selection
    // instead of a named account.
    m_window->ProjectChosen(IndexOfID(QStringLiteral("APP"), m_window->cboProject, m_config->IDsInFirstColumn));
    const CommandResult in = cli({QStringLiteral("punch"), QStringLiteral("in")});
    EXPECT_EQ(in.exitCode, ExitCode::Done) << in.err.toStdString();
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().project, QStringLiteral("APP"));
}

TEST_P(PunchClockCommandsTest, QuestionsAreAnsweredNoUnlessYesIsGiven) {
    // A charge of 20 hours asks whether to bill it.
    m_clock.set(DataStoreTest::at(2, 8, 0));
    // From 08:00 on one day to 04:00 the next is 20 hours; without --yes the console answers No,
    // the command is refused and the record stays open.
    ASSERT_EQ(cli(punchIn(QStringLiteral("WEB"))).exitCode, ExitCode::Done);
    m_clock.set(DataStoreTest::at(3, 4, 0));
    const CommandResult no = cli({QStringLiteral("punch"), QStringLiteral("out")});
    EXPECT_EQ(no.exitCode, ExitCode::Refused);
    EXPECT_TRUE(no.err.startsWith(QLatin1String("Confirmation: Are you sure you want to bill 20.00 hours? [No]")))
        << no.err.toStdString();
    EXPECT_FALSE(rows().first().end.isValid());

    // With --yes the charge is split at midnight: the first record ends at 23:59:59.999 and the
    // second runs from 00:00 to 04:00.
    const CommandResult yes = cli({QStringLiteral("punch"), QStringLiteral("out"), QStringLiteral("--yes")});
    EXPECT_EQ(yes.exitCode, ExitCode::Done) << yes.err.toStdString();
    // The charge crosses midnight: one record per day.
    const QList<TimeRow> written = rows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].end, DataStoreTest::at(2, 23, 59, 59, 999));
    EXPECT_EQ(written[1].start, DataStoreTest::at(3, 0, 0));
    EXPECT_EQ(written[1].end, DataStoreTest::at(3, 4, 0));
}

TEST_P(PunchClockCommandsTest, MinimumBillingStretchesAShortCharge) {
    // MinBill is in hours, so 0.5 stretches a 10-minute charge from 09:00 to 30 minutes, ending at
    // 09:30.
    m_config->MinBill = 0.5;
    m_clock.set(DataStoreTest::at(2, 9, 0));
    ASSERT_EQ(cli(punchIn(QStringLiteral("WEB"))).exitCode, ExitCode::Done);
    m_clock.set(DataStoreTest::at(2, 9, 10));
    EXPECT_EQ(cli({QStringLiteral("punch"), QStringLiteral("out")}).exitCode, ExitCode::Done);
    EXPECT_EQ(rows().first().end, DataStoreTest::at(2, 9, 30));
}

CHV_INSTANTIATE_ENGINES(PunchClockCommandsTest);

/*
 * Runs the same scripted punches once by pressing the window's In and Out buttons and once by
 * parsing and running command lines, then checks that after each punch both leave the same
 * project, start and end on every record. The window path answers a question from a queue filled
 * for each punch, while the command line path builds a fresh ConsolePrompt, PunchClock and
 * PunchClockCommands per punch and answers through --yes. reset empties TimeHist and rebuilds the
 * window and settings before each path, so both start from the same state.
 */
#include "app/DateTimeText.h"
#include "cli/CommandLine.h"
#include "cli/ConsolePrompt.h"
#include "cli/PunchClockCommands.h"

#include "../clock/PunchClockFixture.h"

#include <functional>

namespace {

// One punch of a sequence: in or out at a time, with the answer to a question it may ask.
struct Punch {
    bool in;
    QDateTime when;
    bool yes = false;
};

// A named case: settings is applied on top of the defaults that reset restores, then the punches
// run in order.
struct Sequence {
    const char* name;
    std::function<void(TConfig&)> settings;
    QList<Punch> punches;
};

// Only the day, hour and minute vary between the punches of the sequences.
QDateTime moment(int day, int hour, int minute) {
    return WallDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// The same sequence of punches through the window and through the command line leaves the same records after
// every punch: both go through one punch clock with one set of rules.
class WindowAndCommandLineTest : public PunchClockFixture {
protected:
    using Snapshots = QList<QList<TimeRow>>;

    // Chooses project WEB once; each punch then sets the fixture's clock, queues one answer,
    // presses btnIn or btnOut and records all rows afterwards.
    Snapshots throughWindow(const Sequence& sequence) {
        Snapshots snapshots;
        choose(QStringLiteral("WEB"));
        for (const Punch& punch : sequence.punches) {
            at(punch.when.date().day(), punch.when.time().hour(), punch.when.time().minute());
            m_prompt.answers.enqueue(punch.yes ? PromptButton::Yes : PromptButton::No);
            m_main->Execute(punch.in ? QStringLiteral("btnIn") : QStringLiteral("btnOut"));
            // Clearing the queue after each press keeps an answer one punch did not use from
            // answering the next punch's question.
            m_prompt.answers.clear();
            snapshots << rows();
        }
        return snapshots;
    }

    Snapshots throughCommandLine(const Sequence& sequence) {
        Snapshots snapshots;
        for (const Punch& punch : sequence.punches) {
            m_clock.set(punch.when);
            QStringList words{QStringLiteral("chronvale"), QStringLiteral("punch"),
                              punch.in ? QStringLiteral("in") : QStringLiteral("out")};
            // A punch in names only WEB, leaving client and task as empty words; a punch out takes
            // no account.
            if (punch.in)
                words << QString() << QStringLiteral("WEB") << QString();
            if (punch.yes)
                words << QStringLiteral("--yes");
            const CommandLine command = CommandLine::parse(words);
            // Each line must parse, or the comparison below would test a refused command rather
            // than a punch.
            EXPECT_EQ(command.error, QString());
            CommandResult result;
            // The console answers yes only when --yes was parsed, matching the answer the window
            // side queues.
            ConsolePrompt prompt(result, command.yes);
            PunchClock commandClock(*m_config, m_session, m_clock, prompt);
            commandClock.setDataModule(m_dm.get());
            // run writes messages and the exit code to result, which is not checked here; only the
            // records are compared.
            PunchClockCommands(commandClock, *m_dm, prompt, m_clock).run(command, result);
            snapshots << rows();
        }
        return snapshots;
    }

    // The table is emptied, a new window built and MinBill, ForceComments and AllowMultPunchIn put
    // back before the case's own settings, since an earlier case may have changed them.
    void reset(const Sequence& sequence) {
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_main = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
        m_main->setDataModule(m_dm.get());
        m_config->MinBill = 0;
        m_config->ForceComments = false;
        m_config->AllowMultPunchIn = true;
        sequence.settings(*m_config);
        m_main->UpdateAccounts();
    }
};

} // namespace

TEST_P(WindowAndCommandLineTest, SameSequenceSameRecords) {
    const auto none = [](TConfig&) {};
    // A true third field answers a question with yes, as in the agreed restart and the second
    // punch out of the long charge.
    const QList<Sequence> sequences{
        {"in and out", none, {{true, moment(2, 9, 0)}, {false, moment(2, 10, 30)}}},
        {"restart declined", none, {{true, moment(2, 9, 0)}, {true, moment(2, 9, 20)}, {false, moment(2, 9, 40)}}},
        {"restart agreed", none, {{true, moment(2, 9, 0)}, {true, moment(2, 9, 20), true}, {false, moment(2, 9, 40)}}},
        {"one punch-in at a time",
         [](TConfig& config) { config.AllowMultPunchIn = false; },
         {{true, moment(2, 9, 0)}, {true, moment(2, 9, 20), true}}},
        {"long charge declined then agreed",
         none,
         {{true, moment(2, 9, 0)}, {false, moment(3, 4, 0)}, {false, moment(3, 4, 5), true}}},
        {"required comment",
         [](TConfig& config) { config.ForceComments = true; },
         {{true, moment(2, 9, 0)}, {false, moment(2, 10, 0)}}},
        {"minimum billing",
         [](TConfig& config) { config.MinBill = 0.25; },
         {{true, moment(2, 9, 0)}, {false, moment(2, 9, 5)}}},
        {"out without in", none, {{false, moment(2, 9, 0)}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        reset(sequence);
        const Snapshots window = throughWindow(sequence);
        reset(sequence);
        const Snapshots commandLine = throughCommandLine(sequence);
        // The sizes must match before indexing, so a mismatch stops the case instead of reading
        // past a list.
        ASSERT_EQ(window.size(), commandLine.size());
        for (qsizetype step = 0; step < window.size(); ++step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(window[step].size(), commandLine[step].size());
            for (qsizetype row = 0; row < window[step].size(); ++row) {
                // Only project, start and end are compared for each row at each step.
                EXPECT_EQ(window[step][row].project, commandLine[step][row].project);
                EXPECT_EQ(window[step][row].start, commandLine[step][row].start);
                EXPECT_EQ(window[step][row].end, commandLine[step][row].end);
            }
        }
    }
}

CHV_INSTANTIATE_ENGINES(WindowAndCommandLineTest);

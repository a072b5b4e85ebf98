/*
 * Runs punch in, punch out and status against a PunchClock, turning each outcome into lines or a
 * failure in a CommandResult. run checks the database, clears earlier prompt refusals and
 * dispatches; a ChvError from any step becomes a Refused exit with its message. Accounts named on
 * the command line are checked against the login's pick lists before a punch, and a punch-in
 * without one falls back through lastAccount. Punches go through SettlePunch so the prompt settles
 * confirmations, and the prompt's refusals, read by refusedByPrompt, decide whether the command
 * failed.
 */
#include "PunchClockCommands.h"

#include "CommandLine.h"
#include "ConsolePrompt.h"
#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/PickList.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "clock/PunchClock.h"
#include "clock/RecentAccounts.h"
#include "clock/RunningTotals.h"
#include "clock/TypedOutTime.h"
#include "data/AccountLists.h"
#include "data/Lookups.h"
#include "data/TDM.h"

namespace {

// A span as "hhh:mm:ss", the hours not wrapping at a day as the window's time spent does.
QString longSpanText(qint64 seconds) {
    // Hours are padded to two digits but not limited: 90061 seconds gives 25:01:01, and 360000
    // gives 100:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

PunchClockCommands::PunchClockCommands(PunchClock& clock, TDM& dm, ConsolePrompt& prompt, Clock& time,
                                       std::optional<ChargeAccount> shown)
    : m_clock(clock)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_time(time)
    , m_shown(std::move(shown)) {}

void PunchClockCommands::run(const CommandLine& command, CommandResult& result) {
    // Checked before anything else, so no punch rule runs and the exit is NoDatabase.
    if (!m_clock.databaseReady()) {
        result.fail(ExitCode::NoDatabase, QStringLiteral("The punch clock has no connection to the database."));
        return;
    }
    // Refusals left from an earlier command on the same prompt would otherwise make this one fail.
    m_prompt.clearRefusals();
    try {
        switch (command.kind) {
        case CommandLine::Kind::PunchIn:
            punchIn(command, result);
            break;
        case CommandLine::Kind::PunchOut:
            punchOut(command, result);
            break;
        case CommandLine::Kind::Status:
            status(result);
            break;
        default:
            result.fail(ExitCode::Usage, QStringLiteral("The punch clock takes punch in, punch out and status."));
            break;
        }
    } catch (const ChvError& error) {
        result.fail(ExitCode::Refused, error.message());
    }
}

// No text is added: the prompt has already written the refusal's message into result.
bool PunchClockCommands::refusedByPrompt(CommandResult& result) const {
    if (!m_prompt.refused())
        return false;
    result.fail(ExitCode::Refused);
    return true;
}

QString PunchClockCommands::accountText(const ChargeAccount& account) const {
    // An empty ID shows as "-", e.g. "client ACME, project -, task -" when the terms are Client,
    // Project and Task.
    const auto shown = [](const QString& id) { return id.isEmpty() ? QStringLiteral("-") : id; };
    const TConfig& config = m_dm.config();
    return QStringLiteral("%1 %2, %3 %4, %5 %6")
        .arg(config.ClientTerm.toLower(), shown(account.client), config.ProjectTerm.toLower(), shown(account.project),
             config.TaskTerm.toLower(), shown(account.task));
}

std::optional<ChargeAccount> PunchClockCommands::namedAccount(const CommandLine& command, CommandResult& result) {
    const TConfig& config = m_dm.config();
    const bool idsFirst = config.IDsInFirstColumn;
    // Fails the command and yields nothing, naming the term as configured and the ID that was not
    // found.
    const auto missing = [&](const QString& term, const QString& id) {
        result.fail(ExitCode::Refused, QStringLiteral("There is no %1 %2 among yours.").arg(term.toLower(), id));
        return std::nullopt;
    };
    ChargeAccount account{command.client, command.project, command.task};
    // The lists the window offers this login, in the order they depend on each other.
    if (!account.client.isEmpty()) {
        PickList clients;
        LoadClientList(m_dm, clients);
        if (IndexOfID(account.client, clients, idsFirst) < 0)
            return missing(config.ClientTerm, account.client);
    }
    // A task given alone fills in its project, so the project and task lists below can still be
    // checked.
    if (account.project.isEmpty() && !account.task.isEmpty())
        account.project = ProjectOfTask(m_dm, account.task);
    if (!account.project.isEmpty()) {
        PickList projects;
        // The project list is loaded for the named client; with no client named, the project that
        // was found then supplies one.
        LoadProjectList(m_dm, projects, account.client, !account.client.isEmpty());
        if (IndexOfID(account.project, projects, idsFirst) < 0)
            return missing(config.ProjectTerm, account.project);
        if (account.client.isEmpty())
            account.client = ClientOfProject(m_dm, account.project);
    }
    if (!account.task.isEmpty()) {
        PickList tasks;
        // The task list is that of the project, whether given or found from the task.
        LoadTaskList(m_dm, tasks, account.project);
        if (IndexOfID(account.task, tasks, idsFirst) < 0)
            return missing(config.TaskTerm, account.task);
    }
    return account;
}

std::optional<ChargeAccount> PunchClockCommands::lastAccount(CommandResult& result) {
    // A shown account counts only if at least one of its three IDs is set.
    if (m_shown && !(m_shown->client.isEmpty() && m_shown->project.isEmpty() && m_shown->task.isEmpty()))
        return m_shown;
    const TConfig& config = m_dm.config();
    // Next comes the account of the charge still open on the project that openProject picks.
    if (const std::optional<OpenCharge> open = m_clock.openCharge(openProject()))
        return open->fields.account;
    if (!config.CurrentProject.isEmpty()) {
        CommandLine saved;
        saved.client = config.CurrentClient;
        saved.project = config.CurrentProject;
        saved.task = config.CurrentTask;
        // The saved current account is checked with namedAccount, but a failure only skips it: its
        // message goes to a result that is dropped.
        CommandResult ignored;
        if (const std::optional<ChargeAccount> account = namedAccount(saved, ignored))
            return account;
    }
    const QStringList recent = RecentAccounts(config.UserDataPath).Load();
    if (recent.isEmpty()) {
        result.fail(ExitCode::Refused, QStringLiteral("There is no last account to punch in on: name the client, "
                                                      "project and task (chronvale punch in CLIENT PROJECT TASK)."));
        return std::nullopt;
    }
    // The newest recent entry is used as stored, without the list checks; value() gives an empty
    // ID for any part the split lacks.
    const QStringList ids = RecentAccounts::Split(recent.last());
    return ChargeAccount{ids.value(0), ids.value(1), ids.value(2)};
}

QString PunchClockCommands::openProject() const {
    const TConfig& config = m_dm.config();
    // Without simultaneous billing the open charge is always the current project's; with it,
    // GetOpenProject's project is used, falling back to the current project when that is empty.
    if (!config.SimultaneousBilling)
        return config.CurrentProject;
    const QString open = GetOpenProject(m_dm);
    return open.isEmpty() ? config.CurrentProject : open;
}

bool PunchClockCommands::written(const PunchOutcome& outcome, CommandResult& result) const {
    if (outcome.done())
        return true;
    // When the prompt refused, its message stands; otherwise a general one says nothing was
    // written.
    if (!refusedByPrompt(result))
        result.fail(ExitCode::Refused, QStringLiteral("The punch was not recorded."));
    return false;
}

void PunchClockCommands::punchIn(const CommandLine& command, CommandResult& result) {
    const std::optional<ChargeAccount> account =
        command.accountGiven ? namedAccount(command, result) : lastAccount(result);
    if (!account)
        return;
    PunchInRequest request;
    request.account = *account;
    request.day = m_time.today();
    // SettlePunch passes the confirmation flag, which the lambda copies into the request before
    // calling the punch clock.
    const PunchOutcome outcome = SettlePunch(m_prompt, [&](bool confirmed) {
        request.confirmed = confirmed;
        return m_clock.punchIn(request);
    });
    if (!written(outcome, result))
        return;
    // The account is recorded, and the comment set on the project's open charge, only once the
    // punch is written.
    m_punched = *account;
    if (command.commentGiven)
        m_clock.setOpenComment(account->project, command.comment);
    result.line(
        QStringLiteral("Punched in at %1: %2").arg(FormatLocaleTime(outcome.start.time()), accountText(*account)));
}

void PunchClockCommands::punchOut(const CommandLine& command, CommandResult& result) {
    // A project on the command line picks which open charge to close; otherwise it is the same
    // project that status looks at.
    const QString project = command.project.isEmpty() ? openProject() : command.project;
    const std::optional<OpenCharge> open = m_clock.openCharge(project);
    if (!open) {
        // The warning goes through the prompt, which counts it as a refusal, so refusedByPrompt
        // ends the command with this message.
        ShowMessageBox(m_prompt, QStringLiteral("You have not punched in."), MessageIcon::Warning);
        refusedByPrompt(result);
        return;
    }
    PunchOutRequest request;
    // The charge is closed under the open charge's own account, item and comment, not the
    // command's IDs.
    request.project = open->fields.account.project;
    request.charge = ClosedCharge{open->fields.account, open->fields.item, std::nullopt, open->fields.comment, 0};
    request.day = m_time.today();
    if (!command.outTime.isEmpty()) {
        // As if typed into the out-time field: the rule on manual times, and the in time's half of the day.
        if (!m_dm.config().AllowManualTimeEdits) {
            ShowMessageBox(m_prompt, QStringLiteral("Cannot manually enter time."), MessageIcon::Warning);
            refusedByPrompt(result);
            return;
        }
        const QTime typed =
            ReadTypedOutTime(FormatLocaleTime(open->fields.start.time()), command.outTime, !m_dm.config().b24Hour);
        // The typed time is placed on today's date, and the request is marked as typed.
        request.end = WallDateTime(request.day, typed);
        request.typed = true;
    }
    const PunchOutcome outcome = SettlePunch(m_prompt, [&](bool confirmed) {
        request.confirmed = confirmed;
        return m_clock.punchOut(request);
    });
    if (!written(outcome, result))
        return;
    m_punched = open->fields.account;
    // Both times come from the outcome, as the punch clock wrote them, not from the request.
    result.line(QStringLiteral("Punched out at %1 after %2: %3")
                    .arg(FormatLocaleTime(outcome.end.time()),
                         RunningTotals::durationText(outcome.start.msecsTo(outcome.end)),
                         accountText(open->fields.account)));
}

void PunchClockCommands::status(CommandResult& result) {
    const std::optional<OpenCharge> open = m_clock.openCharge(openProject());
    if (!open) {
        result.line(QStringLiteral("Not punched in."));
        return;
    }
    const QDateTime start = open->fields.start;
    // An invalid start counts as zero seconds, and a start later than now is clamped to zero
    // rather than shown as negative.
    const qint64 seconds = start.isValid() ? std::max<qint64>(0, start.secsTo(m_time.now())) : 0;
    // Only the first 19 characters of the start's SQL form are shown.
    result.line(QStringLiteral("Punched in since %1 (%2): %3")
                    .arg(FormatSQLDateTime(start).left(19), longSpanText(seconds), accountText(open->fields.account)));
}

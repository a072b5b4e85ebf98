/*
 * Carries out a command of the command line, either by handing it to the punch clock window
 * already running on this desktop or in this process. run parses first and answers help and usage
 * mistakes before any application object exists, then forwards punch and status commands through
 * SingleInstance and falls back to runHere when no reply comes. runHere rebuilds the window's
 * start without widgets (settings, connection, shared settings, login) and dispatches on the kind.
 * runInWindow is the receiving side inside the window process. Every path collects its lines in a
 * CommandResult, which run writes out at the end.
 */
#include "CommandLineRunner.h"

#include "CommandLine.h"
#include "ConsolePrompt.h"
#include "ConsoleWindows.h"
#include "ExportCommand.h"
#include "PunchClockCommands.h"
#include "ReportCommand.h"
#include "TerminalLogin.h"
#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/PromptRedirect.h"
#include "app/Session.h"
#include "app/SingleInstance.h"
#include "app/TConfig.h"
#include "clock/PunchClock.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "records/EstimateCompletion.h"
#include "security/LoginSession.h"
#include "security/StoredPasswords.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Empty text writes nothing; the flush after each write keeps the order of output and messages
// when both go to one terminal.
void write(FILE* stream, const QString& text) {
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int CommandLineRunner::run(int argc, char** argv) {
    QStringList arguments;
    // The program name stays first, as parse and forwardCommand expect.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = CommandLine::parse(arguments);
    if (command.kind == CommandLine::Kind::Help) {
        write(stdout, CommandLine::helpText());
        return ExitCode::Done;
    }
    if (command.kind == CommandLine::Kind::None) {
        write(stderr, command.error + QStringLiteral("\n\n") + CommandLine::helpText());
        return ExitCode::Usage;
    }
    // No window and no display: the offscreen platform gives the fonts and painting the PDF files need.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built only after QT_QPA_PLATFORM may have been set, because Qt picks the platform when the
    // application object is constructed; the toolkit also reads its own switches from argc and
    // argv here.
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Chronvale"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tolvane"));

    CommandResult result;
    std::optional<SingleInstance::Reply> reply;
    // Only punch and status commands try the running window; reports, exports and SQL files always
    // run here.
    if (command.goesToWindow())
        reply = SingleInstance::forwardCommand(SingleInstance::defaultKey(), arguments, WindowAnswerTimeoutMs);
    // A negative exit code in the reply is reported as NoAnswer.
    if (reply)
        result = CommandResult{reply->exitCode < 0 ? ExitCode::NoAnswer : reply->exitCode, reply->out, reply->err};
    else
        result = runHere(arguments);
    write(stdout, result.out);
    write(stderr, result.err);
    return result.exitCode;
}

// The arguments are parsed again, and result is declared before the prompt that holds a reference
// to it, so the prompt's messages land in the returned value.
CommandResult CommandLineRunner::runHere(const QStringList& arguments) {
    const CommandLine command = CommandLine::parse(arguments);
    CommandResult result;
    ConsolePrompt prompt(result, command.yes);
    TerminalLogin terminal;
    ConsoleWindows windows(prompt, terminal);
    SystemClock clock;
    TConfig config(prompt, clock);
    config.Initialize();
    Session session = Session::OfDesktopUser();
    TDM dm(config, session, prompt, windows, clock);
    // The hook is set before ConnectToDB, so it takes part in the connect below.
    dm.setAfterConnect(SecureStoredPasswords);
    windows.setDataModule(&dm);
    // The window's start without its window: connect (a failure ends the command, the message says why), the
    // shared settings, then the login as the window's forced login has it.
    if (!dm.ConnectToDB() || !dm.TablesExist)
        return result.fail(ExitCode::NoDatabase);
    try {
        config.LoadSettings(dm);
    } catch (const ChvError& error) {
        return result.fail(ExitCode::NoDatabase, error.message());
    }
    // Messages shown while connecting and loading settings are dropped from the refusals; the
    // second clear after the login does the same for the login's messages, so only the command's
    // own warnings count.
    prompt.clearRefusals();
    session.SecurityLevel = QStringLiteral("U");
    LoginSession login(config, session, prompt, windows, &dm);
    // A login is asked for only with security on, but the work group gate is passed in every case.
    if (config.Security && !login.StartUpLogin())
        return result.fail(ExitCode::LoginFailed);
    if (!login.WorkGroupGate())
        return result.fail(ExitCode::Refused);
    prompt.clearRefusals();

    TMail mail(config.MailServer);
    // Report, export and SQL commands return from here; punch and status fall through to the punch
    // clock below.
    switch (command.kind) {
    case CommandLine::Kind::Report:
        ReportCommand(dm, prompt, windows, clock, mail).run(command, result);
        return result;
    case CommandLine::Kind::Export:
        ExportCommand(dm, prompt, windows, clock).run(command, result);
        return result;
    case CommandLine::Kind::ExecuteSqlFile:
        return executeSqlFile(dm, command.sqlFile, result);
    default:
        break;
    }
    PunchClock punchClock(config, session, clock, prompt);
    punchClock.setDataModule(&dm);
    // The lambda captures dm, mail, prompt and windows by reference; all of them live until
    // runHere returns.
    punchClock.afterPunchOut = [&](const ChargeAccount& account) {
        NotifyNearCompletion(dm, mail, prompt, windows, account.client, account.project, account.task);
    };
    PunchClockCommands commands(punchClock, dm, prompt, clock);
    commands.run(command, result);
    // The window starts on the account punched last, as if it had been closed on it.
    const ChargeAccount& punched = commands.punchedAccount();
    // Settings change only after a successful command whose account has a project; a failure to
    // save them adds a message but leaves the exit code Done.
    if (result.exitCode == ExitCode::Done && !punched.project.isEmpty()) {
        config.CurrentClient = punched.client;
        config.CurrentProject = punched.project;
        config.CurrentTask = punched.task;
        try {
            config.SaveUserSettings();
        } catch (const ChvError& error) {
            result.message(error.message());
        }
    }
    return result;
}

CommandResult& CommandLineRunner::executeSqlFile(TDM& dm, const QString& path, CommandResult& result) {
    // Statements of any kind reach every table: an administrator's work when logins are in force.
    if (dm.config().SecurityOn() && !dm.session().IsAdmin())
        return result.fail(ExitCode::Refused, QStringLiteral("Only administrators may run SQL files."));
    // A missing path or a folder is refused before any statement runs.
    if (!QFileInfo(path).isFile())
        return result.fail(ExitCode::Refused, QStringLiteral("The SQL file %1 does not exist.").arg(path));
    try {
        dm.ExecuteSQLFile(path);
    } catch (const ChvError& error) {
        // The error's detail, when it has one, follows the message on its own line.
        return result.fail(ExitCode::Refused, error.detail().isEmpty()
                                                  ? error.message()
                                                  : error.message() + QLatin1Char('\n') + error.detail());
    }
    result.line(QStringLiteral("The SQL file %1 was run.").arg(path));
    return result;
}

CommandResult CommandLineRunner::runInWindow(const QStringList& arguments, const RunningWindow& window,
                                             PromptRedirect& redirect, Clock& clock) {
    const CommandLine command = CommandLine::parse(arguments);
    CommandResult result;
    // Reports, exports and SQL files are not run in the window process, even when forwarded.
    if (!command.goesToWindow())
        return result.fail(ExitCode::Usage, QStringLiteral("The running window takes punch and status commands only."));
    TDM* dm = window.clock.dataModule();
    if (!window.clock.databaseReady() || !dm)
        return result.fail(ExitCode::NoDatabase,
                           QStringLiteral("The running window has no connection to the database."));
    // While the window is editing, only status is answered; every punch is refused.
    if (window.editing && command.kind != CommandLine::Kind::Status)
        return result.fail(ExitCode::Refused, QStringLiteral("The punch clock window is editing a date or a time "
                                                             "charge: finish that in the window first."));
    ConsolePrompt prompt(result, command.yes);
    // For as long as this scope lives, which covers the run below, the window's prompts go to this
    // ConsolePrompt, so their messages land in result instead of dialogs.
    const PromptRedirect::Scope toCommandLine(redirect, prompt);
    PunchClockCommands(window.clock, *dm, prompt, clock, window.shown).run(command, result);
    return result;
}

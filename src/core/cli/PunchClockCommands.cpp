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
#include "clock/TfrmMain.h"
#include "data/TDM.h"

PunchClockCommands::PunchClockCommands(TfrmMain& main, TDM& dm, ConsolePrompt& prompt, Clock& clock)
    : m_main(main)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_clock(clock) {}

void PunchClockCommands::run(const CommandLine& command, CommandResult& result) {
    if (!m_main.DatabaseReady()) {
        result.fail(ExitCode::NoDatabase, QStringLiteral("The punch clock has no connection to the database."));
        return;
    }
    if (m_main.mode() != TfrmMain::Mode::Normal && command.kind != CommandLine::Kind::Status) {
        result.fail(ExitCode::Refused, QStringLiteral("The punch clock window is editing a date or a time charge: "
                                                      "finish that in the window first."));
        return;
    }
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

bool PunchClockCommands::refusedByModel(CommandResult& result) const {
    if (!m_prompt.refused())
        return false;
    result.fail(ExitCode::Refused);
    return true;
}

QString PunchClockCommands::accountText() const {
    const auto shown = [](const QString& id) { return id.isEmpty() ? QStringLiteral("-") : id; };
    const TConfig& config = m_dm.config();
    return QStringLiteral("%1 %2, %3 %4, %5 %6")
        .arg(config.ClientTerm.toLower(), shown(m_main.SelectedClientID()), config.ProjectTerm.toLower(),
             shown(m_main.SelectedProjectID()), config.TaskTerm.toLower(), shown(m_main.SelectedTaskID()));
}

bool PunchClockCommands::chooseAccount(const CommandLine& command, CommandResult& result) {
    const TConfig& config = m_dm.config();
    const bool idsFirst = config.IDsInFirstColumn;
    const auto missing = [&](const QString& term, const QString& id) {
        result.fail(ExitCode::Refused, QStringLiteral("There is no %1 %2 among yours.").arg(term.toLower(), id));
        return false;
    };
    // Client, project and task in the order the window's lists depend on each other.
    if (command.client != m_main.SelectedClientID()) {
        const int row = command.client.isEmpty() ? -1 : IndexOfID(command.client, m_main.cboClient, idsFirst);
        if (!command.client.isEmpty() && row < 0)
            return missing(config.ClientTerm, command.client);
        m_main.ClientChosen(row);
    }
    if (command.project != m_main.SelectedProjectID()) {
        const int row = command.project.isEmpty() ? -1 : IndexOfID(command.project, m_main.cboProject, idsFirst);
        if (!command.project.isEmpty() && row < 0)
            return missing(config.ProjectTerm, command.project);
        if (!m_main.ProjectListMayChange())
            return !refusedByModel(result);
        m_main.ProjectChosen(row);
    }
    if (command.task != m_main.SelectedTaskID()) {
        if (command.task.isEmpty()) {
            // Left blank, as the user leaves the task list alone.
            m_main.cboTask.setItemIndex(-1);
        } else {
            const int row = IndexOfID(command.task, m_main.cboTask, idsFirst);
            if (row < 0)
                return missing(config.TaskTerm, command.task);
            m_main.TaskChosen(row);
        }
    }
    return !refusedByModel(result);
}

void PunchClockCommands::punchIn(const CommandLine& command, CommandResult& result) {
    if (command.accountGiven) {
        if (!chooseAccount(command, result))
            return;
    } else if (m_main.SelectedProjectID().isEmpty() && m_main.SelectedClientID().isEmpty() &&
               m_main.SelectedTaskID().isEmpty()) {
        // Nothing selected: the newest of the recent accounts, as the window's menu offers it.
        const QStringList recent = m_main.submenu(QStringLiteral("RecentAccounts1")).entries;
        if (recent.isEmpty()) {
            result.fail(ExitCode::Refused,
                        QStringLiteral("There is no last account to punch in on: name the client, "
                                       "project and task (chronvale punch in CLIENT PROJECT TASK)."));
            return;
        }
        m_main.RecentAccountChosen(recent.last());
    }
    m_main.Execute(QStringLiteral("btnIn"));
    if (refusedByModel(result))
        return;
    if (!m_main.IsPunchedIn()) {
        result.fail(ExitCode::Refused, QStringLiteral("The punch was not recorded."));
        return;
    }
    if (command.commentGiven) {
        m_main.cboComments.text = command.comment;
        m_main.CommentsLeft();
        emit m_main.changed(); // a running window shows the comment too
        if (refusedByModel(result))
            return;
    }
    result.line(QStringLiteral("Punched in at %1: %2").arg(m_main.edtIn.text, accountText()));
}

void PunchClockCommands::punchOut(const CommandLine& command, CommandResult& result) {
    const QString account = accountText();
    if (!m_main.IsPunchedIn()) {
        // After a punch-out the window's "Out" does nothing at all; the command line says why.
        ShowMessageBox(m_prompt, QStringLiteral("You have not punched in."), MessageIcon::Warning);
        refusedByModel(result);
        return;
    }
    if (!command.outTime.isEmpty()) {
        // As if typed into the out-time field: the window's rule on manual times applies.
        m_main.edtOut.text = command.outTime;
        m_main.OutTimeEdited();
    } else {
        m_main.Execute(QStringLiteral("btnOut"));
    }
    if (refusedByModel(result))
        return;
    if (m_main.IsPunchedIn() || m_main.edtOut.text.isEmpty()) {
        result.fail(ExitCode::Refused, QStringLiteral("The punch was not recorded."));
        return;
    }
    result.line(
        QStringLiteral("Punched out at %1 after %2: %3").arg(m_main.edtOut.text, m_main.edtTimeSpent.text, account));
}

void PunchClockCommands::status(CommandResult& result) {
    if (!m_main.IsPunchedIn()) {
        result.line(QStringLiteral("Not punched in."));
        return;
    }
    const QDateTime start = m_dm.session().StartTime;
    const qint64 seconds = start.isValid() ? std::max<qint64>(0, start.secsTo(m_clock.now())) : 0;
    const QString spent = QStringLiteral("%1:%2:%3")
                              .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                              .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                              .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    result.line(
        QStringLiteral("Punched in since %1 (%2): %3").arg(FormatSQLDateTime(start).left(19), spent, accountText()));
}

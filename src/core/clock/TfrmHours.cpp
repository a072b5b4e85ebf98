/*
 * Backs the Add Hours window. The constructor fills the client, project and task lists and selects
 * the start accounts. The choice handlers reload the dependent lists and reselect the earlier
 * choice. Save checks the typed hours, the required accounts and the comment, then writes one
 * finished record from the start of the picked day. Handlers change the public field values and
 * then emit changed so a view can redraw; Execute routes command names to the handlers, and
 * command looks each Command up by its name.
 */
#include "TfrmHours.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/ShellHelpers.h"
#include "app/TConfig.h"
#include "app/UserPrompt.h"
#include "app/WindowFactory.h"
#include "data/AccountLists.h"
#include "data/Lookups.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"
#include "records/TfrmAddField.h"
#include "security/SecurityHelp.h"
#include "security/TSecure.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

Command makeCommand(const char* name, const char* caption, const char* hint = "") {
    return Command{QLatin1String(name), QLatin1String(caption), QString(), QLatin1String(hint)};
}

} // namespace

TfrmHours::TfrmHours(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
                     const Start& start, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_launcher(&DesktopShellLauncher::instance()) {
    setObjectName(QStringLiteral("frmHours"));
    DateEdit1 = m_clock.today();
    // The date starts at today and can be changed only when AllowDateChange is set.
    DateEdit1Enabled = m_config.AllowDateChange;
    AutoFill = m_config.AutoFill;
    // The terms are the firm's own words: they stay in every language.
    lblClient.text = m_config.ClientTerm;
    lblProject.text = m_config.ProjectTerm;
    lblTask.text = m_config.TaskTerm;
    cboClient.visible = lblClient.visible = m_config.ClientVis;
    cboTask.visible = lblTask.visible = m_config.TaskVis;
    btnSave = makeCommand("btnSave", "&Save", "Save time");
    btnCancel = makeCommand("btnCancel", "&Cancel");
    btnNewClient = makeCommand("btnNewClient", "", "New client");
    btnNewProject = makeCommand("btnNewProject", "", "New project");
    btnNewTask = makeCommand("btnNewTask", "", "New task");
    btnNewClient.visible = m_config.ClientVis;
    btnNewTask.visible = m_config.TaskVis;
    menuCommands = {makeCommand("Exit1", "E&xit"),
                    makeCommand("Reports1", "&Reports"),
                    makeCommand("DataManager1", "&Data Manager"),
                    makeCommand("HelpAddHours1", "&Add Hours"),
                    makeCommand("Contents1", "&Contents"),
                    makeCommand("KeywordSearch1", "&Keyword Search")};
    // Reports stays enabled with security off, for admins, and for users only when
    // UsersViewReports is set; Execute checks enabled before running a command.
    command(QStringLiteral("Reports1")).enabled =
        !securityOn() || m_dm.session().IsAdmin() || m_config.UsersViewReports;

    // The project list starts without a client filter; ClientChosen later reloads it for the
    // chosen client.
    LoadProjectList(m_dm, cboProject, QString(), false);
    LoadTaskList(m_dm, cboTask, QString());
    LoadClientList(m_dm, cboClient);
    SelectAccountID(cboClient, start.clientId, m_config.IDsInFirstColumn, true);
    SelectAccountID(cboProject, start.projectId, m_config.IDsInFirstColumn, true);
    SelectAccountID(cboTask, start.taskId, m_config.IDsInFirstColumn, true);
    cboCommentsList = start.comments;
}

QList<TfrmHours::AccountRow> TfrmHours::visibleRows() const {
    return VisibleAccountRows(m_config);
}

bool TfrmHours::IDsInFirstColumn() const {
    return m_config.IDsInFirstColumn;
}

QString TfrmHours::SelectedClientID() const {
    return SelectedID(cboClient, m_config.IDsInFirstColumn, false);
}

QString TfrmHours::SelectedProjectID() const {
    return SelectedID(cboProject, m_config.IDsInFirstColumn, false);
}

QString TfrmHours::SelectedTaskID() const {
    return SelectedID(cboTask, m_config.IDsInFirstColumn, false);
}

void TfrmHours::reloadTasks(const QString& projectId) {
    // The selected task is read before the reload and reselected afterwards against the new
    // project's list.
    const QString task = SelectedTaskID();
    LoadTaskList(m_dm, cboTask, projectId);
    SelectAccountID(cboTask, task, m_config.IDsInFirstColumn, true);
}

void TfrmHours::ClientChosen(int index) {
    cboClient.setItemIndex(index);
    // The project is read before its list is reloaded for the new client, then reselected.
    const QString project = SelectedProjectID();
    LoadProjectList(m_dm, cboProject, SelectedClientID(), true);
    SelectAccountID(cboProject, project, m_config.IDsInFirstColumn, true);
    // The tasks follow the project the list shows now: a project the client does not have is gone.
    reloadTasks(SelectedProjectID());
    emit changed();
}

void TfrmHours::ProjectChosen(int index) {
    cboProject.setItemIndex(index);
    // With ClearFieldsOnNewProject, the task selection, client and comment are cleared before the
    // tasks reload for the new project.
    if (m_config.ClearFieldsOnNewProject) {
        cboTask.setItemIndex(-1);
        cboClient.setItemIndex(-1);
        cboComments.text.clear();
    }
    reloadTasks(SelectedProjectID());
    emit changed();
}

void TfrmHours::TaskChosen(int index) {
    cboTask.setItemIndex(index);
    emit changed();
}

void TfrmHours::HoursExit() {
    const QString text = edtHours.text.trimmed();
    // Leaving the field while it still holds the text this method wrote does nothing. A parse
    // error leaves the field as typed and shows the message.
    if (text.isEmpty() || text == m_shownHoursText)
        return;
    double hours = 0;
    try {
        hours = ParseTypedHours(text);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return;
    }
    // The parsed value is kept beside its two-decimal text. Save uses the exact value while the
    // field shows that text, so 7.333 saved after leaving the field counts as 7.333 hours, not
    // 7.33.
    m_shownHours = hours;
    m_shownHoursText = FixedText(hours, 2);
    edtHours.text = m_shownHoursText;
    emit changed();
}

double TfrmHours::typedHours() const {
    const QString text = edtHours.text.trimmed();
    if (!m_shownHoursText.isEmpty() && text == m_shownHoursText)
        return m_shownHours;
    // Saved by keyboard straight from the field, the text was never rewritten: read as leaving would.
    return ParseTypedHours(text);
}

// Every refusal shows its warning, emits changed and makes Save return false.
bool TfrmHours::refuse(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
    emit changed();
    return false;
}

bool TfrmHours::Save() {
    double hours = 0;
    try {
        hours = typedHours();
    } catch (const ChvError& error) {
        return refuse(error.message());
    }
    // Checks run in order: hours (parse error, below zero, zero, above 24), then required
    // accounts, then the comment. Only the first failing check shows a message.
    if (hours < 0)
        return refuse(QStringLiteral("You cannot enter negative hours."));
    if (hours == 0)
        return refuse(QStringLiteral("You cannot enter zero hours."));
    if (hours > 24)
        return refuse(QStringLiteral("You cannot enter more than 24 hours."));
    const QString project = SelectedProjectID();
    const QString task = SelectedTaskID();
    const QString client = SelectedClientID();
    if (const std::optional<AccountRow> missing = MissingRequiredAccount(m_config, {client, project, task}))
        return refuse(MissingAccountMessage(AccountTerm(m_config, *missing)));
    const QString comment = cboComments.text;
    if (comment.trimmed().isEmpty() && m_config.ForceComments)
        return refuse(QStringLiteral("You are missing a comment."));

    // Wall-clock arithmetic: 7.5 hours end at 07:30 on the chosen day even when the clocks change that night,
    // and 24 hours end at midnight of the next day.
    const QDateTime startTime = WallDayStart(DateEdit1);
    // Hours times 3,600,000, rounded, give whole milliseconds: 1.25 hours give 4,500,000 ms, so
    // the record ends at 01:15.
    const QDateTime endTime = startTime.addMSecs(std::llround(hours * 3600000.0));
    try {
        // A refused write leaves the field text, the status and the comment list as they were.
        AddFinishedTimeRecord(m_dm, StoredLoginID(m_dm.session().LoginID), {client, project, task}, startTime, endTime,
                              comment);
    } catch (const ChvError& error) {
        return refuse(error.message());
    }
    // The status repeats the typed text, not the parsed value. The field is emptied together with
    // its remembered text, so the next entry is parsed afresh.
    lblStatus.text = edtHours.text.trimmed() + QLatin1Char(' ') + Translate(QStringLiteral("hours saved."));
    edtHours.text.clear();
    m_shownHoursText.clear();
    // Only a nonempty comment goes to the front of the comment list and sets CommentsSaved.
    if (!comment.isEmpty()) {
        cboCommentsList.prepend(comment);
        CommentsSaved = true;
    }
    emit changed();
    return true;
}

bool TfrmHours::securityOn() const {
    return m_config.Security;
}

void TfrmHours::NewAccount(const QString& buttonName) {
    const TfrmAddField::Kind kind = buttonName == QLatin1String("btnNewClient")    ? TfrmAddField::Kind::Client
                                    : buttonName == QLatin1String("btnNewProject") ? TfrmAddField::Kind::Project
                                                                                   : TfrmAddField::Kind::Task;
    // With security on, a plain user is refused before the dialog opens.
    if (securityOn() && m_dm.session().IsUser()) {
        const QString text = kind == TfrmAddField::Kind::Client ? QStringLiteral("You lack permission to add clients.")
                             : kind == TfrmAddField::Kind::Project
                                 ? QStringLiteral("You lack permission to add projects.")
                                 : QStringLiteral("You lack permission to add task.");
        ShowMessageBox(m_prompt, text, MessageIcon::Warning);
        return;
    }
    TfrmAddField dialog(m_dm, m_prompt, kind, QString(), SelectedProjectID(), SelectedClientID());
    m_windows.openAddField(dialog);
    // An empty NewID means the dialog added nothing, and the lists stay as they are.
    if (dialog.NewID.isEmpty())
        return;
    // All lists are reloaded first so the new ID is in them; the new account is then selected in
    // its own list.
    UpdatedAccounts = true;
    refillAccounts();
    if (kind == TfrmAddField::Kind::Task) {
        // A task added to another project than the selected one is only found in its own project's list.
        try {
            const QString project = ProjectOfTask(m_dm, dialog.NewID);
            if (!project.isEmpty() && project != SelectedProjectID()) {
                // Selecting the task's project and reloading its tasks puts the new task into
                // cboTask before it is selected below. A failed lookup only warns, and the
                // selection is still tried.
                SelectAccountID(cboProject, project, m_config.IDsInFirstColumn, false);
                reloadTasks(SelectedProjectID());
            }
        } catch (const ChvError& error) {
            ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        }
    }
    PickList& list = kind == TfrmAddField::Kind::Client    ? cboClient
                     : kind == TfrmAddField::Kind::Project ? cboProject
                                                           : cboTask;
    SelectAccountID(list, dialog.NewID, m_config.IDsInFirstColumn, false);
    emit changed();
}

// Client and project are read before their lists reload and are reselected afterwards; the tasks
// follow whatever project that leaves selected.
void TfrmHours::refillAccounts() {
    const QString client = SelectedClientID();
    const QString project = SelectedProjectID();
    LoadClientList(m_dm, cboClient);
    SelectAccountID(cboClient, client, m_config.IDsInFirstColumn, true);
    LoadProjectList(m_dm, cboProject, QString(), false);
    SelectAccountID(cboProject, project, m_config.IDsInFirstColumn, true);
    reloadTasks(SelectedProjectID());
}

// Searches the five buttons first, then the menu entries. An unknown name throws ChvError, which
// Execute does not catch.
Command& TfrmHours::command(const QString& name) {
    for (Command* button : {&btnSave, &btnCancel, &btnNewClient, &btnNewProject, &btnNewTask}) {
        if (button->name == name)
            return *button;
    }
    for (Command& entry : menuCommands) {
        if (entry.name == name)
            return entry;
    }
    throw ChvError(QStringLiteral("Unknown command %1").arg(name));
}

QString TfrmHours::helpPage(const QString& anchor) const {
    // The help page is index.html under HelpPath with the anchor as its URL fragment: the anchor
    // "search" gives index.html#search.
    QUrl page = QUrl::fromLocalFile(m_config.HelpPath + QStringLiteral("index.html"));
    page.setFragment(anchor);
    return page.toString();
}

void TfrmHours::Execute(const QString& commandName) {
    // A disabled command, such as Reports for a user without report rights, does nothing.
    if (!command(commandName).enabled)
        return;
    if (commandName == QLatin1String("Exit1") || commandName == QLatin1String("btnCancel")) {
        // Exit and Cancel only emit closeWindow; whatever is connected to it does the closing.
        emit closeWindow();
    } else if (commandName == QLatin1String("btnSave")) {
        // The result of Save is not used here: a refusal has already shown its message.
        Save();
    } else if (commandName == QLatin1String("btnNewClient") || commandName == QLatin1String("btnNewProject") ||
               commandName == QLatin1String("btnNewTask")) {
        NewAccount(commandName);
    } else if (commandName == QLatin1String("Reports1")) {
        m_windows.openReports();
    } else if (commandName == QLatin1String("DataManager1")) {
        m_windows.openDataManager();
    } else if (commandName == QLatin1String("HelpAddHours1")) {
        ShowHelpTopic(m_config, m_prompt, HelpContext, *m_launcher);
    } else if (commandName == QLatin1String("Contents1")) {
        LaunchFile(m_prompt, helpPage(QStringLiteral("contents")), {}, *m_launcher);
    } else if (commandName == QLatin1String("KeywordSearch1")) {
        LaunchFile(m_prompt, helpPage(QStringLiteral("search")), {}, *m_launcher);
    }
}

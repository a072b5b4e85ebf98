#include "TfrmMain.h"

#include "app/Clock.h"
#include "app/Messages.h"
#include "app/ShellHelpers.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/UserPrompt.h"
#include "security/TSecure.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kReadOnlyRefusal = QStringLiteral("Only administrators may view this table.");

} // namespace

TfrmMain::TfrmMain(TConfig& config, UserPrompt& prompt, Clock& clock)
    : m_config(config)
    , m_prompt(prompt)
    , m_clock(clock)
    , m_launcher(&DesktopShellLauncher::instance())
{
    setObjectName(QStringLiteral("frmMain"));
    DateEdit1 = m_clock.today();
    for (int amount = 1; amount <= 10; ++amount)
        cboNumItemsList << QStringLiteral("%1").arg(amount, 2, 10, QLatin1Char('0'));
    edtTimeSpent = TextField{QStringLiteral("00:00:00"), false, true, QStringLiteral("Time spent")};
    edtProjTotal = TextField{QStringLiteral("00:00:00"), false, true, QStringLiteral("Time spent on this project")};
    edtDayTotal =
        TextField{QStringLiteral("00:00:00"), false, true, QStringLiteral("Total time spent on this project today")};
    lblClient.text = QStringLiteral("Client");
    lblProject.text = QStringLiteral("Project");
    lblTask.text = QStringLiteral("Task");
    lblItem.text = QStringLiteral("Item");
    btnIn = Command{QStringLiteral("btnIn"), QStringLiteral("&In"), QString(), QStringLiteral("Start billing")};
    btnOut = Command{QStringLiteral("btnOut"), QStringLiteral("&Out"), QString(), QStringLiteral("Stop billing")};
    btnPause = Command{QStringLiteral("btnPause"), QString(), QString(), QStringLiteral("Pause time billing")};
    btnPause.enabled = false;
    btnNewClient = Command{QStringLiteral("btnNewClient"), QString(), QString(), QStringLiteral("New client")};
    btnNewProject = Command{QStringLiteral("btnNewProject"), QString(), QString(), QStringLiteral("New project")};
    btnNewTask = Command{QStringLiteral("btnNewTask"), QString(), QString(), QStringLiteral("New task")};
    btnExpenseEntry =
        Command{QStringLiteral("btnExpenseEntry"), QString(), QString(), QStringLiteral("Expense entry")};
    cboComments.enabled = false;
    edtOut.enabled = false;
    buildCommands();
}

Command& TfrmMain::addCommand(const QString& name, const QString& caption, const QString& shortcut)
{
    Command& command = m_commands[name];
    command.name = name;
    command.caption = caption;
    command.shortcut = shortcut;
    return command;
}

void TfrmMain::buildCommands()
{
    const QString separator = QStringLiteral("-");
    addCommand(QStringLiteral("Login1"), QStringLiteral("&Login")).enabled = false;
    addCommand(QStringLiteral("Logout1"), QStringLiteral("L&ogout")).enabled = false;
    addCommand(QStringLiteral("Changepassword1"), QStringLiteral("&Change password")).enabled = false;
    addCommand(QStringLiteral("Syncwithapp1"), QStringLiteral("Sync with &app")).enabled = false;
    addCommand(QStringLiteral("SyncwithWindowsMobile1"), QStringLiteral("&Sync with Windows Mobile"));
    addCommand(QStringLiteral("Minimize1"), QStringLiteral("&Minimize"), QStringLiteral("Ctrl+M"));
    addCommand(QStringLiteral("Exit1"), QStringLiteral("E&xit"));
    m_menus << Menu{QStringLiteral("File1"),
                    QStringLiteral("&File"),
                    {QStringLiteral("Login1"), QStringLiteral("Logout1"), QStringLiteral("Changepassword1"), separator,
                     QStringLiteral("Language1"), separator, QStringLiteral("Syncwithapp1"),
                     QStringLiteral("SyncwithWindowsMobile1"), separator, QStringLiteral("Minimize1"),
                     QStringLiteral("Exit1")}};
    m_submenus << Menu{QStringLiteral("Language1"), QStringLiteral("Lan&guage"), {}};

    addCommand(QStringLiteral("In1"), QStringLiteral("Punch &In"));
    addCommand(QStringLiteral("Out1"), QStringLiteral("Punch &Out"));
    addCommand(QStringLiteral("Canceltimecharge1"), QStringLiteral("&Cancel time charge"));
    addCommand(QStringLiteral("Editlasttimecharge1"), QStringLiteral("&Edit last time charge")).enabled = false;
    addCommand(QStringLiteral("PreviousAccount1"), QStringLiteral("Pre&vious Account"));
    addCommand(QStringLiteral("AddHours1"), QStringLiteral("Add Hou&rs"));
    addCommand(QStringLiteral("TimesheetEntry1"), QStringLiteral("&Timesheet Entry"), QStringLiteral("Ctrl+T"));
    addCommand(QStringLiteral("Pause1"), QStringLiteral("&Pause"), QStringLiteral("Alt+P")).enabled = false;
    addCommand(QStringLiteral("BreakforLunch1"), QStringLiteral("&Break for Lunch"));
    addCommand(QStringLiteral("DayPunch1"), QStringLiteral("&Day Punch"));
    addCommand(QStringLiteral("HolidayPunch1"), QStringLiteral("&Holiday Punch"));
    addCommand(QStringLiteral("SickdayPunch1"), QStringLiteral("&Sickday Punch"));
    addCommand(QStringLiteral("Clearfields1"), QStringLiteral("C&lear fields"));
    m_menus << Menu{QStringLiteral("Clock1"),
                    QStringLiteral("&Clock"),
                    {QStringLiteral("RecentAccounts1"), separator, QStringLiteral("In1"), QStringLiteral("Out1"),
                     separator, QStringLiteral("Canceltimecharge1"), QStringLiteral("Editlasttimecharge1"),
                     QStringLiteral("PreviousAccount1"), separator, QStringLiteral("AddHours1"),
                     QStringLiteral("TimesheetEntry1"), separator, QStringLiteral("Pause1"),
                     QStringLiteral("BreakforLunch1"), QStringLiteral("DayPunch1"), QStringLiteral("HolidayPunch1"),
                     QStringLiteral("SickdayPunch1"), separator, QStringLiteral("Clearfields1")}};
    m_submenus << Menu{QStringLiteral("RecentAccounts1"), QStringLiteral("&Recent Accounts"), {}};

    addCommand(QStringLiteral("Reports1"), QStringLiteral("&Reports"), QStringLiteral("Ctrl+R"));
    addCommand(QStringLiteral("HMStoHoursConverter1"), QStringLiteral("HMS to Hours &Converter"));
    addCommand(QStringLiteral("Calculator1"), QStringLiteral("C&alculator"));
    m_menus << Menu{QStringLiteral("View1"),
                    QStringLiteral("&View"),
                    {QStringLiteral("Reports1"), separator, QStringLiteral("HMStoHoursConverter1"),
                     QStringLiteral("Calculator1")}};

    addCommand(QStringLiteral("DataManager1"), QStringLiteral("&Data Manager"), QStringLiteral("Ctrl+D"));
    addCommand(QStringLiteral("Billing1"), QStringLiteral("&Billing"));
    addCommand(QStringLiteral("ManageClients1"), QStringLiteral("Manage &Clients"));
    addCommand(QStringLiteral("ManageProjects1"), QStringLiteral("Manage &Projects"));
    addCommand(QStringLiteral("ManageTasks1"), QStringLiteral("Manage &Tasks"));
    addCommand(QStringLiteral("ManageEstimates1"), QStringLiteral("Manage Esti&mates"));
    addCommand(QStringLiteral("ManageExpenses1"), QStringLiteral("Manage E&xpenses"), QStringLiteral("Ctrl+E"));
    addCommand(QStringLiteral("ManageItems1"), QStringLiteral("Manage &Items"));
    addCommand(QStringLiteral("ManagePrograms1"), QStringLiteral("Manage P&rograms")).enabled = false;
    addCommand(QStringLiteral("ManageSecurity1"), QStringLiteral("Manage &Security"));
    addCommand(QStringLiteral("ManageTimeHistory1"), QStringLiteral("Manage Time &History"));
    addCommand(QStringLiteral("ManageUserClients1"), QStringLiteral("Manage User C&lients"));
    addCommand(QStringLiteral("ManageUserProjects1"), QStringLiteral("Manage User Pr&ojects"));
    addCommand(QStringLiteral("ManageUserTasks1"), QStringLiteral("Manage User T&asks"));
    addCommand(QStringLiteral("ManageInvoices1"), QStringLiteral("Manage I&nvoices")).visible = false;
    addCommand(QStringLiteral("ManageWorkGroups1"), QStringLiteral("Manage &WorkGroups")).visible = false;
    addCommand(QStringLiteral("Preferences1"), QStringLiteral("&Preferences")).visible = false;
    addCommand(QStringLiteral("Options1"), QStringLiteral("&Options"));
    m_menus << Menu{QStringLiteral("Tools1"),
                    QStringLiteral("&Tools"),
                    {QStringLiteral("DataManager1"), QStringLiteral("Billing1"), separator,
                     QStringLiteral("ManageClients1"), QStringLiteral("ManageProjects1"), QStringLiteral("ManageTasks1"),
                     QStringLiteral("ManageEstimates1"), QStringLiteral("ManageExpenses1"),
                     QStringLiteral("ManageItems1"), QStringLiteral("ManagePrograms1"),
                     QStringLiteral("ManageSecurity1"), QStringLiteral("ManageTimeHistory1"),
                     QStringLiteral("ManageInvoices1"), QStringLiteral("ManageWorkGroups1"), separator,
                     QStringLiteral("ManageUserClients1"), QStringLiteral("ManageUserProjects1"),
                     QStringLiteral("ManageUserTasks1"), separator, QStringLiteral("Preferences1"),
                     QStringLiteral("Options1")}};

    addCommand(QStringLiteral("Contents1"), QStringLiteral("&Contents"));
    addCommand(QStringLiteral("KeywordSearch1"), QStringLiteral("&Keyword Search"));
    addCommand(QStringLiteral("CommonQuestions1"), QStringLiteral("Common &Questions"));
    addCommand(QStringLiteral("EmailFeedback1"), QStringLiteral("&E-mail Feedback"));
    addCommand(QStringLiteral("ChronvaleWebPage1"), QStringLiteral("&Chronvale Web Page"));
    addCommand(QStringLiteral("ChronvaleOnlineHelp1"), QStringLiteral("Chronvale On-line &Help"));
    addCommand(QStringLiteral("CheckforNewVersion1"), QStringLiteral("Check for New &Version"));
    addCommand(QStringLiteral("About1"), QStringLiteral("&About"));
    m_menus << Menu{QStringLiteral("Help1"),
                    QStringLiteral("&Help"),
                    {QStringLiteral("Contents1"), QStringLiteral("KeywordSearch1"), QStringLiteral("CommonQuestions1"),
                     separator, QStringLiteral("EmailFeedback1"), QStringLiteral("ChronvaleWebPage1"),
                     QStringLiteral("ChronvaleOnlineHelp1"), separator, QStringLiteral("CheckforNewVersion1"),
                     QStringLiteral("About1")}};

    addCommand(QStringLiteral("TrayHelp1"), QStringLiteral("&Help"));
    addCommand(QStringLiteral("TrayPunchIn1"), QStringLiteral("Punch &In"));
    addCommand(QStringLiteral("TrayPunchOut1"), QStringLiteral("Punch &Out"));
    addCommand(QStringLiteral("TrayPause1"), QStringLiteral("&Pause"));
    addCommand(QStringLiteral("TrayRestore1"), QStringLiteral("&Restore"));
    addCommand(QStringLiteral("TrayClose1"), QStringLiteral("&Close"));
    m_trayMenu = Menu{QStringLiteral("TrayMenu1"),
                      QString(),
                      {QStringLiteral("TrayHelp1"), separator, QStringLiteral("TrayPunchIn1"),
                       QStringLiteral("TrayPunchOut1"), QStringLiteral("ProjectQuickPunch1"),
                       QStringLiteral("TaskQuickPunch1"), QStringLiteral("TrayPause1"), separator,
                       QStringLiteral("TrayRestore1"), QStringLiteral("TrayClose1")}};
    m_submenus << Menu{QStringLiteral("ProjectQuickPunch1"), QStringLiteral("Project &Quick Punch"), {}};
    m_submenus << Menu{QStringLiteral("TaskQuickPunch1"), QStringLiteral("&Task Quick Punch"), {}};
}

Command& TfrmMain::command(const QString& name)
{
    Q_ASSERT(m_commands.contains(name));
    return m_commands[name];
}

const Command& TfrmMain::command(const QString& name) const
{
    Q_ASSERT(m_commands.contains(name));
    return *m_commands.constFind(name);
}

TfrmMain::Menu& TfrmMain::submenu(const QString& name)
{
    for (Menu& menu : m_submenus) {
        if (menu.name == name)
            return menu;
    }
    Q_ASSERT_X(false, "TfrmMain::submenu", "unknown submenu");
    return m_submenus.first();
}

QString TfrmMain::Caption() const
{
    switch (m_mode) {
    case Mode::DateEdit:
        return QStringLiteral("* Date Edit Mode *");
    case Mode::TimeChargeEdit:
        return QStringLiteral("* Time Charge Edit Mode *");
    case Mode::Normal:
        break;
    }
    if (!m_levelWord.isEmpty())
        return QStringLiteral("Chronvale - ") + m_levelWord;
    if (m_config.ForceLogin)
        return QStringLiteral("Chronvale - ") + m_config.LoginID;
    return QStringLiteral("Chronvale");
}

void TfrmMain::setLevelTitle(const QString& levelWord)
{
    m_levelWord = levelWord;
    emit changed();
}

void TfrmMain::setMode(Mode mode)
{
    m_mode = mode;
    emit changed();
}

bool TfrmMain::securityOn() const
{
    return m_config.Security().Security;
}

QList<TfrmMain::AccountRow> TfrmMain::visibleRows() const
{
    QList<std::pair<int, AccountRow>> ranked{{m_config.ClientRank, AccountRow::Client},
                                             {m_config.ProjRank, AccountRow::Project},
                                             {m_config.TaskRank, AccountRow::Task}};
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<AccountRow> rows;
    for (const auto& [rank, row] : ranked) {
        if ((row == AccountRow::Client && !m_config.ClientVis) || (row == AccountRow::Task && !m_config.TaskVis))
            continue;
        rows << row;
    }
    return rows;
}

bool TfrmMain::IsPunchedIn() const
{
    return !edtIn.text.trimmed().isEmpty() && edtOut.text.trimmed().isEmpty();
}

void TfrmMain::applyProjectListRule()
{
    cboProject.enabled = !(!m_config.AllowProjectChangeAfterPunchIn && IsPunchedIn() &&
                           !m_config.PunchOutOnNewProject && !m_config.SimultaneousBilling);
}

void TfrmMain::RefreshControls()
{
    StayOnTop = m_config.AlwaysOnTop;
    const bool security = securityOn();
    command(QStringLiteral("Login1")).enabled = security && !m_config.ForceLogin && m_config.LoginID.isEmpty();
    command(QStringLiteral("Logout1")).enabled = security && !m_config.LoginID.isEmpty();
    command(QStringLiteral("Changepassword1")).enabled = security && !m_config.LoginID.isEmpty();
    command(QStringLiteral("ManagePrograms1")).enabled = m_config.TrackPrograms;
    command(QStringLiteral("Reports1")).enabled = !security || m_config.IsAdmin() || m_config.UsersViewReports;
    command(QStringLiteral("AddHours1")).enabled = m_config.AllowManualTimeEdits;
    command(QStringLiteral("TimesheetEntry1")).enabled = m_config.AllowManualTimeEdits;
    if (m_config.Language == QLatin1String("English")) {
        lblProject.text = m_config.ProjectTerm;
        lblTask.text = m_config.TaskTerm;
        lblClient.text = m_config.ClientTerm;
    }
    edtIn.enabled = m_config.AllowManualTimeEdits;
    edtOut.enabled = m_config.AllowManualTimeEdits && edtIn.enabled && IsPunchedIn();
    DateEdit1Enabled = m_config.AllowDateChange;
    applyProjectListRule();
    TrayIconVisible = m_config.MinimizeToTray;
    emit changed();
}

QStringList TfrmMain::AvailableLanguages() const
{
    QStringList languages;
    const QFileInfoList files =
        QDir(m_config.AppPath).entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        languages << file.completeBaseName();
    return languages;
}

QString TfrmMain::ChooseLanguage(const QString& caption)
{
    QString name = caption;
    const qsizetype ampersand = name.indexOf(QLatin1Char('&'));
    if (ampersand >= 0)
        name.remove(ampersand, 1);
    const QString file = m_config.DataPath + QStringLiteral("Languages/") + name + QStringLiteral(".lng");
    TLocalizer& localizer = m_config.Localizer();
    localizer.LanguageFile = file;
    localizer.setActive(name != QLatin1String("English"));
    m_config.Language = name;
    m_config.SaveMachineSettings();
    emit languageChosen(file);
    return file;
}

bool TfrmMain::CloseRequested()
{
    if (!m_config.MinimizeToTray)
        return true;
    if (ExitRequested)
        return true;
    TrayIconVisible = true;
    emit minimizeRequested();
    return false;
}

void TfrmMain::SaveStateOnClose()
{
    m_config.CurrentProject = SelectedID(cboProject, m_config.IDsInFirstColumn, false);
    m_config.CurrentTask = SelectedID(cboTask, m_config.IDsInFirstColumn, false);
    m_config.CurrentClient = SelectedID(cboClient, m_config.IDsInFirstColumn, false);
    m_config.SaveUserSettings();
}

void TfrmMain::Execute(const QString& commandName)
{
    if (commandName == QLatin1String("Exit1") || commandName == QLatin1String("TrayClose1")) {
        ExitRequested = true;
        emit closeWindow();
    } else if (commandName == QLatin1String("Minimize1")) {
        emit minimizeRequested();
    } else if (commandName == QLatin1String("About1")) {
        emit aboutRequested();
    } else if (commandName == QLatin1String("Contents1") || commandName == QLatin1String("TrayHelp1")) {
        LaunchFile(m_prompt, HelpPage(QStringLiteral("contents")), {}, *m_launcher);
    } else if (commandName == QLatin1String("KeywordSearch1")) {
        LaunchFile(m_prompt, HelpPage(QStringLiteral("search")), {}, *m_launcher);
    } else if (commandName == QLatin1String("CommonQuestions1")) {
        LaunchFile(m_prompt, HelpPage(QStringLiteral("topic1360")), {}, *m_launcher);
    } else if (commandName == QLatin1String("ChronvaleWebPage1")) {
        OpenURL(m_prompt, WebPageAddress(), false, *m_launcher);
    } else if (commandName == QLatin1String("ChronvaleOnlineHelp1")) {
        OpenURL(m_prompt, OnlineHelpAddress(), false, *m_launcher);
    } else if (commandName == QLatin1String("EmailFeedback1")) {
        sendFeedback();
    } else if (commandName == QLatin1String("ManageSecurity1")) {
        if (securityOn() && !m_config.IsAdmin())
            ShowMessageBox(m_prompt, kReadOnlyRefusal, MessageIcon::Warning);
    }
}

bool TfrmMain::itemRowVisible() const
{
    return m_config.ItemVis;
}

void TfrmMain::Initialize(const QStringList& arguments, const std::function<void(const QString&)>& executeSqlFile)
{
    m_config.SecurityLevel = QStringLiteral("U");
    // The command-line SQL modes run a file and end the program; only without security or for an administrator.
    if ((!securityOn() || m_config.IsAdmin()) && arguments.size() > 2) {
        const QString mode = arguments.at(1).toUpper();
        if (mode == QLatin1String("/EXECSQL") || mode == QLatin1String("/EXECSQLSCRIPT")) {
            if (executeSqlFile)
                executeSqlFile(arguments.at(2));
            ExitRequested = true;
            emit closeWindow();
            return;
        }
    }
    if (!m_config.OldStartupChecked)
        m_config.MigrateRunKeyStartup();
    const QString languageFile =
        m_config.DataPath + QStringLiteral("Languages/") + m_config.Language + QStringLiteral(".lng");
    if (m_config.Language != QLatin1String("English") && QFileInfo::exists(languageFile)) {
        m_config.Localizer().LanguageFile = languageFile;
        emit languageChosen(languageFile);
    }
    DateEdit1 = m_clock.today();
    bPause = false;
    sLastProject = m_config.CurrentProject;
    RefreshControls();
    ExitRequested = false;
}

QString TfrmMain::HelpPage(const QString& anchor) const
{
    QUrl page = QUrl::fromLocalFile(m_config.AppPath + QStringLiteral("help/index.html"));
    page.setFragment(anchor);
    return page.toString();
}

void TfrmMain::sendFeedback()
{
    const std::optional<QString> text =
        m_prompt.inputText(Translate(QStringLiteral("Enter Message")),
                           Translate(QStringLiteral("What is the query or comment you would like to send?")));
    if (!text || text->trimmed().isEmpty())
        return;
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(SupportAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Chronvale Feedback"));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(*text)));
    link.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    LaunchFile(m_prompt, link.toString(QUrl::FullyEncoded), {}, *m_launcher);
}

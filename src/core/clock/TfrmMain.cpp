/*
 * Drives the main punch-clock window without widgets: it holds the field, list, button and timer
 * states that a view draws, and turns menu entries, buttons and edits into punches, record edits
 * and window openings. Each command's caption, shortcut, handler and enabling rule come from one
 * table read in the constructor, and Execute runs handlers by component name. Punches go through
 * the shared PunchClock, whose signals about charges changed on other paths are ignored while
 * m_ownPunch marks the window's own punch. Every state change emits changed, and every timer
 * change emits timersChanged. Initialize must run once after construction: it logs in, loads the
 * last account and comment history and starts the timers.
 */
#include "TfrmMain.h"

#include "PunchCommands.h"
#include "RecentAccounts.h"
#include "TfrmHours.h"
#include "TypedOutTime.h"
#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/FileHelpers.h"
#include "app/Messages.h"
#include "app/Mnemonics.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/ShellHelpers.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/UserPrompt.h"
#include "app/WindowFactory.h"
#include "app/WorkstationLocale.h"
#include "data/AccountLists.h"
#include "data/Lookups.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"
#include "programs/ProgramTracker.h"
#include "records/TfrmAddField.h"
#include "records/TfrmManageEmployeeAccounts.h"
#include "security/ReadOnlyGate.h"
#include "security/TSecure.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <malloc.h>
#include <utility>
#include <vector>

namespace {

// Most lines loadCommentHistory keeps from the history file; when the file holds more, the lines
// at its top are dropped.
constexpr int kCommentHistorySize = 100;

// The time of day in the workstation's time format without its seconds ("09:12", "9:12 AM").
QString shortTimeText(const QTime& time) {
    // The separator is escaped because it goes into a pattern; a '.' separator would otherwise
    // match any character.
    const QString separator = QRegularExpression::escape(QString(WorkstationLocale::current().timeSeparator));
    static QString lastSeparator;
    static QRegularExpression seconds;
    // The compiled pattern is cached with the separator it was built for and rebuilt only when the
    // workstation's separator changes.
    if (separator != lastSeparator) {
        lastSeparator = separator;
        // With ':' the pattern is (\d:\d\d):\d\d; it needs a digit before the hour-minute part, so
        // only the trailing seconds group is cut.
        seconds = QRegularExpression(QStringLiteral("(\\d%1\\d\\d)%1\\d\\d").arg(separator));
    }
    // Seconds are zeroed before formatting, so 09:12:47 is formatted as "09:12:00" and the
    // replacement keeps "09:12"; text around the match, such as "AM", stays.
    return FormatLocaleTime(QTime(time.hour(), time.minute())).replace(seconds, QStringLiteral("\\1"));
}

} // namespace

// Sets the starting view state: DateEdit1 starts at the clock's today and the three time fields
// show zero until the first totals read. The database is not touched here; Initialize does that.
TfrmMain::TfrmMain(TConfig& config, Session& session, UserPrompt& prompt, WindowFactory& windows, Clock& clock)
    : m_config(config)
    , m_session(session)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_launcher(&DesktopShellLauncher::instance())
    , m_punchClock(config, session, clock, prompt) {
    setObjectName(QStringLiteral("frmMain"));
    DateEdit1 = m_clock.today();
    // The amount list holds "01" to "10"; SwitchProject formats stored amounts the same way so
    // they can be found in it.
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
    btnPause =
        Command{QStringLiteral("btnPause"), QStringLiteral("Pause"), QString(), QStringLiteral("Pause time billing")};
    // Pause starts off; a punch-in through PunchInWith, or SwitchProject finding an open charge,
    // turns the pause commands on.
    btnPause.enabled = false;
    btnNewClient = Command{QStringLiteral("btnNewClient"), QString(), QString(), QStringLiteral("New client")};
    btnNewProject = Command{QStringLiteral("btnNewProject"), QString(), QString(), QStringLiteral("New project")};
    btnNewTask = Command{QStringLiteral("btnNewTask"), QString(), QString(), QStringLiteral("New task")};
    btnExpenseEntry = Command{QStringLiteral("btnExpenseEntry"), QString(), QString(), QStringLiteral("Expense entry")};
    // The comment field and the out time stay off until a charge runs; PunchInWith and
    // SwitchProject enable them.
    cboComments.enabled = false;
    edtOut.enabled = false;
    // The running figures refresh once a second; the other timers' intervals are set in
    // RefreshControls.
    TimerRunningFigures.intervalMs = 1000;
    // Fills m_commands, m_handlers and m_enablingRules; every command() lookup elsewhere relies on
    // this having run.
    buildCommands();
    // Connected before any view: the derived states are in place when a view shows a change.
    connect(this, &TfrmMain::changed, this, &TfrmMain::applyDerivedStates);
    // The punch clock reports charges changed on other paths; the handlers ignore those made while
    // m_ownPunch is set.
    connect(&m_punchClock, &PunchClock::chargeClosed, this, &TfrmMain::chargeClosedElsewhere);
    connect(&m_punchClock, &PunchClock::chargeChanged, this, &TfrmMain::chargeChangedElsewhere);
    connect(&m_punchClock, &PunchClock::recentAccountAdded, this, &TfrmMain::addRecentAccount);
}

// Splits each table row into its uses: a row with a non-empty caption becomes a Command for the
// menus, a handler makes the name executable through Execute, and an enabling rule is re-evaluated
// by RefreshControls. Rows for the window's buttons and keys have an empty caption, so they get a
// handler but no Command entry.
void TfrmMain::buildCommands() {
    for (CommandRow& row : commandTable()) {
        const QString name = QLatin1String(row.name);
        // The caption is a C string; its first character is zero exactly when the caption is
        // empty.
        if (*row.caption) {
            Command& command = m_commands[name];
            command.name = name;
            command.caption = QLatin1String(row.caption);
            command.shortcut = QLatin1String(row.shortcut);
            command.enabled = row.enabled;
            command.visible = row.visible;
        }
        // The handler is moved out because the row belongs to the temporary table, which is
        // dropped after this loop.
        if (row.handler)
            m_handlers.insert(name, std::move(row.handler));
        if (row.enabledWhen)
            m_enablingRules.append({name, std::move(row.enabledWhen)});
    }
    // The menus name commands only by component name, so they are built after the table.
    buildMenus();
}

// Each top menu lists component names in display order, with "-" for a separator. The submenus
// start empty: the recent accounts are filled by Initialize and addRecentAccount, the quick-punch
// ones by rebuildQuickPunchMenus.
void TfrmMain::buildMenus() {
    const QString separator = QStringLiteral("-");
    m_menus << Menu{QStringLiteral("File1"),
                    QStringLiteral("&File"),
                    {QStringLiteral("Login1"), QStringLiteral("Logout1"), QStringLiteral("Changepassword1"), separator,
                     QStringLiteral("Language1"), separator, QStringLiteral("Syncwithapp1"),
                     QStringLiteral("SyncwithWindowsMobile1"), separator, QStringLiteral("Minimize1"),
                     QStringLiteral("Exit1")}};
    m_submenus << Menu{QStringLiteral("Language1"), QStringLiteral("Lan&guage"), {}};

    m_menus << Menu{QStringLiteral("Clock1"),
                    QStringLiteral("&Clock"),
                    {QStringLiteral("RecentAccounts1"), separator, QStringLiteral("In1"), QStringLiteral("Out1"),
                     separator, QStringLiteral("Canceltimecharge1"), QStringLiteral("Editlasttimecharge1"),
                     QStringLiteral("PreviousAccount1"), separator, QStringLiteral("AddHours1"),
                     QStringLiteral("TimesheetEntry1"), separator, QStringLiteral("Pause1"),
                     QStringLiteral("BreakforLunch1"), QStringLiteral("DayPunch1"), QStringLiteral("HolidayPunch1"),
                     QStringLiteral("SickdayPunch1"), separator, QStringLiteral("Clearfields1")}};
    m_submenus << Menu{QStringLiteral("RecentAccounts1"), QStringLiteral("&Recent Accounts"), {}};

    m_menus << Menu{QStringLiteral("View1"),
                    QStringLiteral("&View"),
                    {QStringLiteral("Reports1"), QStringLiteral("Dashboard1"), separator,
                     QStringLiteral("HMStoHoursConverter1"), QStringLiteral("Calculator1")}};

    m_menus << Menu{QStringLiteral("Tools1"),
                    QStringLiteral("&Tools"),
                    {QStringLiteral("DataManager1"),
                     QStringLiteral("Billing1"),
                     separator,
                     QStringLiteral("ManageClients1"),
                     QStringLiteral("ManageProjects1"),
                     QStringLiteral("ManageTasks1"),
                     QStringLiteral("ManageEstimates1"),
                     QStringLiteral("ManageExpenses1"),
                     QStringLiteral("ManageItems1"),
                     QStringLiteral("ManagePrograms1"),
                     QStringLiteral("ManageSecurity1"),
                     QStringLiteral("ManageTimeHistory1"),
                     QStringLiteral("ManageInvoices1"),
                     QStringLiteral("ManageWorkGroups1"),
                     separator,
                     QStringLiteral("ManageUserClients1"),
                     QStringLiteral("ManageUserProjects1"),
                     QStringLiteral("ManageUserTasks1"),
                     separator,
                     QStringLiteral("Preferences1"),
                     QStringLiteral("Options1")}};

    m_menus << Menu{QStringLiteral("Help1"),
                    QStringLiteral("&Help"),
                    {QStringLiteral("Contents1"), QStringLiteral("KeywordSearch1"), QStringLiteral("CommonQuestions1"),
                     QStringLiteral("TipoftheDay1"), separator, QStringLiteral("EmailFeedback1"),
                     QStringLiteral("ChronvaleWebPage1"), QStringLiteral("ChronvaleOnlineHelp1"), separator,
                     QStringLiteral("CheckforNewVersion1"), QStringLiteral("About1")}};

    // The tray menu has no caption and is kept apart from m_menus, so fieldLabelCaptions does not
    // count its letters.
    m_trayMenu =
        Menu{QStringLiteral("TrayMenu1"),
             QString(),
             {QStringLiteral("TrayHelp1"), separator, QStringLiteral("TrayPunchIn1"), QStringLiteral("TrayPunchOut1"),
              QStringLiteral("ProjectQuickPunch1"), QStringLiteral("TaskQuickPunch1"), QStringLiteral("TrayPause1"),
              separator, QStringLiteral("TrayRestore1"), QStringLiteral("TrayClose1")}};
    m_submenus << Menu{QStringLiteral("ProjectQuickPunch1"), QStringLiteral("Project &Quick Punch"), {}};
    m_submenus << Menu{QStringLiteral("TaskQuickPunch1"), QStringLiteral("&Task Quick Punch"), {}};
}

// Gives each label text an accelerator letter that clashes with nothing else reachable by Alt in
// the window. Example: with the menus &File, &Clock, &View, &Tools and &Help, the buttons &In and
// &Out and the Alt+P shortcut, the letters F, C, V, T, H, I, O and P are taken, and
// Mnemonics::markFree picks each label's letter among the rest.
QStringList TfrmMain::fieldLabelCaptions(const QStringList& texts) const {
    // The menus, the punch buttons and the Alt shortcuts keep their letters; the labels share what is left.
    QSet<QChar> taken;
    for (const Menu& menu : m_menus)
        taken.insert(Mnemonics::of(menu.caption));
    // The pause button's captions carry no '&', so it adds an empty QChar, which is removed after
    // the loops.
    for (const Command* button : {&btnIn, &btnOut, &btnPause})
        taken.insert(Mnemonics::of(button->caption));
    QStringList shortcuts;
    for (const Command& command : m_commands)
        shortcuts << command.shortcut;
    // All shortcuts are handed to altLetters, so Alt-key shortcuts such as Pause1's Alt+P count as
    // taken letters.
    taken.unite(Mnemonics::altLetters(shortcuts));
    taken.remove(QChar());
    QStringList captions;
    for (const QString& text : texts)
        captions << Mnemonics::markFree(text, taken);
    return captions;
}

// The name must be one of the captioned rows of commandTable; the assertion catches any other name
// in debug builds.
Command& TfrmMain::command(const QString& name) {
    Q_ASSERT(m_commands.contains(name));
    return m_commands[name];
}

const Command& TfrmMain::command(const QString& name) const {
    Q_ASSERT(m_commands.contains(name));
    return *m_commands.constFind(name);
}

// Looks a submenu up by component name among the four built in buildMenus; an unknown name asserts
// and, without assertions, yields the first submenu.
TfrmMain::Menu& TfrmMain::submenu(const QString& name) {
    for (Menu& menu : m_submenus) {
        if (menu.name == name)
            return menu;
    }
    Q_ASSERT_X(false, "TfrmMain::submenu", "unknown submenu");
    return m_submenus.first();
}

// An edit mode replaces the whole title. Otherwise the program name is followed by the security
// level word, or by the login ID when login is forced and no level word is set.
QString TfrmMain::Caption() const {
    switch (m_mode) {
    case Mode::DateEdit:
        return QStringLiteral("* Date Edit Mode *");
    case Mode::TimeChargeEdit:
        return QStringLiteral("* Time Charge Edit Mode *");
    case Mode::Normal:
        break;
    }
    QString title = QStringLiteral("Chronvale");
    if (!m_levelWord.isEmpty())
        title += QStringLiteral(" - ") + m_levelWord;
    else if (m_config.ForceLogin)
        title += QStringLiteral(" - ") + m_session.LoginID;
    // The taskbar cuts a title at its end: the running state comes first.
    const QDateTime start = runningStart();
    if (start.isValid()) {
        QString project = selectedDescription(cboProject);
        // With no project picked the title shows the stored current project ID instead.
        if (project.isEmpty())
            project = m_config.CurrentProject;
        return Translate(QStringLiteral("%1 (in since %2)")).arg(project, shortTimeText(start.time())) +
               QStringLiteral(" - ") + title;
    }
    // The paused title only appears when no charge runs, since the running check returns first.
    if (bPause)
        return Translate(QStringLiteral("Paused")) + QStringLiteral(" - ") + title;
    return title;
}

// Passing the negated IDsInFirstColumn setting to idColumn reads the column opposite the ID
// column, the description shown in titles and hints.
QString TfrmMain::selectedDescription(const PickList& list) const {
    return list.selectedText(PickList::idColumn(!m_config.IDsInFirstColumn));
}

// Valid only while punched in with a known start; callers treat an invalid result as nothing
// running.
QDateTime TfrmMain::runningStart() const {
    return IsPunchedIn() && m_session.StartTime.isValid() ? m_session.StartTime : QDateTime();
}

// Connected first to changed, so every change recomputes the In commands and the first-client hint
// before a view redraws.
void TfrmMain::applyDerivedStates() {
    const bool punchedIn = IsPunchedIn();
    // With one punch-in at a time, In is refused while punched in: it is off, not a button that only warns.
    const bool inRefused = punchedIn && !m_config.AllowMultPunchIn;
    btnIn.enabled = !inRefused;
    command(QStringLiteral("In1")).enabled = !inRefused;
    command(QStringLiteral("TrayPunchIn1")).enabled = !inRefused;
    // A client exists when any row of the client list has a non-empty ID column; a list of only
    // empty rows still counts as having none.
    bool clientExists = false;
    const int idColumn = PickList::idColumn(m_config.IDsInFirstColumn);
    for (const PickList::Row& row : cboClient.rows()) {
        if (!row[static_cast<size_t>(idColumn)].isEmpty()) {
            clientExists = true;
            break;
        }
    }
    const bool mayAddClients = !(securityOn() && m_session.IsUser());
    // The hint shows only when all of these hold: the database is connected, the client row is
    // visible, the login may add clients and no client exists. Example: with client term
    // "Customer" it reads "Add your first customer with +".
    FirstClientHint = DatabaseReady() && m_config.ClientVis && mayAddClients && !clientExists
                          ? Translate(QStringLiteral("Add your first %1 with +")).arg(lblClient.text.toLower())
                          : QString();
}

void TfrmMain::ShowPauseState(bool paused) {
    // Menu entries carry an accelerator ("Res&ume", "&Pause") while the button caption has none,
    // so both kinds are set separately.
    const QString caption = paused ? Translate(QStringLiteral("Res&ume")) : Translate(QStringLiteral("&Pause"));
    command(QStringLiteral("Pause1")).caption = caption;
    command(QStringLiteral("TrayPause1")).caption = caption;
    btnPause.caption = paused ? Translate(QStringLiteral("Resume")) : Translate(QStringLiteral("Pause"));
    btnPause.hint =
        paused ? Translate(QStringLiteral("Resume time billing")) : Translate(QStringLiteral("Pause time billing"));
}

// Emits changed so the views re-read Caption, which depends on the level word.
void TfrmMain::setLevelTitle(const QString& levelWord) {
    m_levelWord = levelWord;
    emit changed();
}

// Emits changed so the views re-read Caption, which depends on the mode.
void TfrmMain::setMode(Mode mode) {
    m_mode = mode;
    emit changed();
}

bool TfrmMain::securityOn() const {
    return m_config.Security;
}

QList<TfrmMain::AccountRow> TfrmMain::visibleRows() const {
    return VisibleAccountRows(m_config);
}

bool TfrmMain::IsPunchedIn() const {
    return m_punchedIn;
}

// The project list is off only when all of these hold: project changes after punch-in are barred,
// a charge runs, a new project does not punch out and simultaneous billing is off.
// ProjectListMayChange refuses under the same condition.
void TfrmMain::applyProjectListRule() {
    cboProject.enabled = !(!m_config.AllowProjectChangeAfterPunchIn && IsPunchedIn() &&
                           !m_config.PunchOutOnNewProject && !m_config.SimultaneousBilling);
}

// Re-applies the configuration to the view: enabling rules, account terms, manual-edit fields,
// timer intervals and the account lists. It runs after options change, after a login and during
// the start.
void TfrmMain::RefreshControls() {
    StayOnTop = m_config.AlwaysOnTop;
    // Every rule from the table is evaluated anew; for example AddHours1 and TimesheetEntry1
    // follow AllowManualTimeEdits here.
    for (const auto& [name, enabledWhen] : std::as_const(m_enablingRules))
        command(name).enabled = enabledWhen();
    // The terms are the firm's own words: they stay in every language.
    lblProject.text = m_config.ProjectTerm;
    lblTask.text = m_config.TaskTerm;
    lblClient.text = m_config.ClientTerm;
    edtIn.enabled = m_config.AllowManualTimeEdits;
    // Set after edtIn so it reads the new value: the out time is editable only when manual edits
    // are allowed and a charge runs.
    edtOut.enabled = m_config.AllowManualTimeEdits && edtIn.enabled && IsPunchedIn();
    DateEdit1Enabled = m_config.AllowDateChange;
    // A list reload error is shown as a warning, and the rest of the refresh still runs.
    if (DatabaseReady()) {
        try {
            UpdateAccounts();
        } catch (const ChvError& error) {
            ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        }
    }
    // Intervals are in milliseconds: a ProjUpdateInterval of 30 gives 30000, and a
    // PunchOutAfterXHours of 8.5 gives 8.5 × 3600000 = 30600000.
    TimerUpdateTotals.intervalMs = m_config.ProjUpdateInterval * 1000;
    TimerPunchOutAfterXHours.intervalMs = static_cast<int>(m_config.PunchOutAfterXHours * 3600000.0);
    TimerTrackPrograms.intervalMs = 60000;
    // Program tracking samples once a minute while enabled; the other timers' activity is left to
    // the punches and Initialize.
    TimerTrackPrograms.active = m_config.TrackPrograms;
    applyProjectListRule();
    TrayIconVisible = m_config.MinimizeToTray;
    // timersChanged makes the view re-read the timer settings; changed follows so the derived
    // states are recomputed.
    emit timersChanged();
    emit changed();
}

// English comes first; each *.lng file in the shipped folder adds its base name, in
// case-insensitive name order. A file whose name matches an entry already listed, ignoring case
// (for example "english.lng"), is skipped.
QStringList TfrmMain::AvailableLanguages() const {
    QStringList languages{QStringLiteral("English")};
    const QFileInfoList files =
        QDir(m_config.ShippedLanguagesPath)
            .entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (!languages.contains(file.completeBaseName(), Qt::CaseInsensitive))
            languages << file.completeBaseName();
    }
    return languages;
}

// Turns a Language menu caption into the language file path, saves the choice in the machine
// settings and announces the file. Only the first '&' is removed: "&Deutsch" becomes "Deutsch" and
// the file is DataPath + "Languages/Deutsch.lng".
QString TfrmMain::ChooseLanguage(const QString& caption) {
    QString name = caption;
    const qsizetype ampersand = name.indexOf(QLatin1Char('&'));
    if (ampersand >= 0)
        name.remove(ampersand, 1);
    const QString file = m_config.DataPath + QStringLiteral("Languages/") + name + QStringLiteral(".lng");
    m_config.Language = name;
    m_config.SaveMachineSettings();
    emit languageChosen(file);
    return file;
}

// Returns whether the window may really close. With minimize-to-tray on, a plain close only hides
// the window to the tray; the exit commands, login outcomes and session end set ExitRequested
// first so the close goes through.
bool TfrmMain::CloseRequested() {
    if (!m_config.MinimizeToTray)
        return true;
    if (ExitRequested)
        return true;
    TrayIconVisible = true;
    emit minimizeRequested();
    return false;
}

void TfrmMain::SaveStateOnClose() {
    TimerTrackPrograms.active = false; // no sample while the program closes
    TimerRunningFigures.active = false;
    emit timersChanged();
    // The selected IDs, not the stored current ones, become the accounts ShowLastAccount restores
    // at the next start.
    m_config.CurrentProject = SelectedID(cboProject, m_config.IDsInFirstColumn, false);
    m_config.CurrentTask = SelectedID(cboTask, m_config.IDsInFirstColumn, false);
    m_config.CurrentClient = SelectedID(cboClient, m_config.IDsInFirstColumn, false);
    m_config.SaveUserSettings();
}

// Runs the handler registered under a component name; a name without a handler, such as
// Syncwithapp1 or TrayRestore1 whose rows carry none, does nothing.
void TfrmMain::Execute(const QString& commandName) {
    if (const auto handler = m_handlers.constFind(commandName); handler != m_handlers.cend())
        (*handler)();
}

// Builds the one table behind every command: name, caption, shortcut, handler and optional
// enabling rule, with trailing flags for the row's starting state. The handlers capture this, so
// the table only works for the window that built it.
std::vector<TfrmMain::CommandRow> TfrmMain::commandTable() {
    // Each call builds a new PunchCommands from the window and its collaborators.
    const auto punch = [this] { return PunchCommands(*this, m_config, m_session, m_dm, m_prompt, m_clock); };
    // help(anchor) returns a handler that opens the local help page at that fragment; the handler
    // captures the anchor pointer.
    const auto help = [this](const char* anchor) {
        return [this, anchor] { LaunchFile(m_prompt, HelpPage(QLatin1String(anchor)), {}, *m_launcher); };
    };
    const auto userAccounts = [this](TAccountType accountType) {
        return [this, accountType] { openUserAccounts(accountType); };
    };
    const auto login = [this] { return LoginSession(m_config, m_session, m_prompt, m_windows, m_dm); };
    // The logout and password entries are on only under security with someone logged in.
    const auto loggedIn = [this] { return securityOn() && !m_session.LoginID.isEmpty(); };
    const auto manualTimeEdits = [this] { return m_config.AllowManualTimeEdits; };
    // Menu entries, buttons and tray entries that do the same share one handler.
    const std::function<void()> exit = [this] {
        ExitRequested = true;
        emit closeWindow();
    };
    const std::function<void()> punchIn = [this] { PunchIn(false); };
    // Out punches out of the selected project, not the stored current one, with billing type 0.
    const std::function<void()> punchOut = [this] { PunchOut(SelectedProjectID(), false, 0, false); };
    // The menu, tray and button entries for In, Out, Pause and Exit share these handlers, so every
    // path behaves the same.
    const std::function<void()> pause = [punch] { punch().PauseOrResume(); };
    // Opens the expenses window on the selected account and the picked date.
    const std::function<void()> expenses = [this] {
        if (DatabaseReady())
            m_windows.openExpenses({SelectedClientID(), SelectedProjectID(), SelectedTaskID()}, DateEdit1);
    };
    const std::function<void()> contents = help("contents");
    return {
        // File
        {"Login1", "&Login", "", [login, this] { applyLoginOutcome(login().Login()); },
         [this] { return securityOn() && !m_config.ForceLogin && m_session.LoginID.isEmpty(); }, false},
        {"Logout1", "L&ogout", "", [login, this] { applyLoginOutcome(login().Logout()); }, loggedIn, false},
        {"Changepassword1", "&Change password", "", [login] { login().ChangePassword(); }, loggedIn, false},
        {"Syncwithapp1", "Sync with &app", "", {}, {}, false},
        {"SyncwithWindowsMobile1", "&Sync with Windows Mobile", "",
         [this] {
             if (DatabaseReady())
                 m_windows.openHandheldSync();
         }},
        {"Minimize1", "&Minimize", "Ctrl+M", [this] { emit minimizeRequested(); }},
        {"Exit1", "E&xit", "", exit},
        // Clock
        {"In1", "Punch &In", "", punchIn},
        {"Out1", "Punch &Out", "", punchOut},
        {"Canceltimecharge1", "&Cancel time charge", "", [punch] { punch().CancelTimeCharge(); }},
        {"Editlasttimecharge1",
         "&Edit last time charge",
         "",
         [punch] { punch().EditOrSaveLastTimeCharge(); },
         {},
         false},
        {"PreviousAccount1", "Pre&vious Account", "", [punch] { punch().PreviousAccount(true); }},
        {"AddHours1", "&Add Hours", "", [this] { addHours(); }, manualTimeEdits},
        {"TimesheetEntry1", "&Timesheet Entry", "Ctrl+T", [this] { openTimesheet(); }, manualTimeEdits},
        {"Pause1", "&Pause", "Alt+P", pause, {}, false},
        {"BreakforLunch1", "&Break for Lunch", "", [punch] { punch().BreakForLunch(); }},
        {"DayPunch1", "&Day Punch", "", [punch] { punch().DayPunch(); }},
        {"HolidayPunch1", "&Holiday Punch", "", [punch] { punch().WholeDayPunch(1); }},
        {"SickdayPunch1", "&Sickday Punch", "", [punch] { punch().WholeDayPunch(2); }},
        {"Clearfields1", "C&lear fields", "", [this] { ClearFields(); }},
        // View
        {"Reports1", "&Reports", "Ctrl+R",
         [this] {
             if (DatabaseReady())
                 m_windows.openReports();
         },
         [this] { return !securityOn() || m_session.IsAdmin() || m_config.UsersViewReports; }},
        {"Dashboard1", "Das&hboard", "",
         [this] {
             if (DatabaseReady())
                 m_windows.openDashboard();
         }},
        {"HMStoHoursConverter1", "HMS to Hours &Converter", "",
         [this] { m_windows.openConverter(ConverterFocus::Elapsed); }},
        {"Calculator1", "C&alculator", "", [this] { m_windows.openConverter(ConverterFocus::Calculator); }},
        // Tools
        {"DataManager1", "&Data Manager", "Ctrl+D", [this] { openDataManager(); }},
        {"Billing1", "&Billing", "",
         [this] {
             // Billing also needs the read-only gate to pass; when it refuses, nothing opens.
             if (DatabaseReady() && !readOnlyGateRefuses())
                 m_windows.openBilling(SelectedClientID());
         }},
        {"ManageClients1", "Manage &Clients", "",
         [this] { openRecordEditor(&WindowFactory::openManageClients, true); }},
        {"ManageProjects1", "Manage &Projects", "",
         [this] { openRecordEditor(&WindowFactory::openManageProjects, true); }},
        {"ManageTasks1", "Manage &Tasks", "", [this] { openRecordEditor(&WindowFactory::openManageTasks, true); }},
        {"ManageEstimates1", "Manage Esti&mates", "",
         [this] {
             if (!DatabaseReady() || readOnlyGateRefuses())
                 return;
             m_windows.openManageEstimates({SelectedClientID(), SelectedProjectID(), SelectedTaskID()});
         }},
        {"ManageExpenses1", "Manage E&xpenses", "Ctrl+E", expenses},
        {"ManageItems1", "Manage &Items", "", [this] { openRecordEditor(&WindowFactory::openManageItems, false); }},
        {"ManagePrograms1", "Manage P&rograms", "",
         [this] {
             // The entry is enabled only while program tracking is on; the window receives the
             // tracked processes.
             if (DatabaseReady() && !readOnlyGateRefuses())
                 m_windows.openManagePrograms(*m_processes);
         },
         [this] { return m_config.TrackPrograms; }, false},
        {"ManageSecurity1", "Manage &Security", "", [login] { login().ManageSecurity(); }},
        {"ManageTimeHistory1", "Manage Time &History", "",
         [this] {
             if (!DatabaseReady())
                 return;
             m_windows.openManageTimeHistory();
             UpdateDayTotal(); // the records may have changed
         }},
        {"ManageUserClients1", "Manage User C&lients", "", userAccounts(atClient)},
        {"ManageUserProjects1", "Manage User Pro&jects", "", userAccounts(atProject)},
        {"ManageUserTasks1", "Manage User T&asks", "", userAccounts(atTask)},
        {"ManageInvoices1", "Manage I&nvoices", "", {}, {}, true, false},
        {"ManageWorkGroups1", "Manage &WorkGroups", "", {}, {}, true, false},
        {"Preferences1", "Pr&eferences", "", {}, {}, true, false},
        {"Options1", "&Options", "", [this] { openOptions(); }},
        // Help
        {"Contents1", "&Contents", "", contents},
        {"KeywordSearch1", "&Keyword Search", "", help("search")},
        {"CommonQuestions1", "Common &Questions", "", help("topic1360")},
        {"TipoftheDay1", "Tip of the &Day", "", [this] { emit tipsRequested(); }},
        {"EmailFeedback1", "&E-mail Feedback", "", [this] { sendFeedback(); }},
        {"ChronvaleWebPage1", "Chronvale &Web Page", "",
         [this] { OpenURL(m_prompt, WebPageAddress(), false, *m_launcher); }},
        {"ChronvaleOnlineHelp1", "Chronvale On-line &Help", "",
         [this] { OpenURL(m_prompt, OnlineHelpAddress(), false, *m_launcher); }},
        {"CheckforNewVersion1", "Check for New &Version", "",
         [this] {
             // A true result from the version check ends the program through the same path as
             // Exit.
             if (m_windows.openVersionCheck()) {
                 ExitRequested = true; // the installers take over
                 emit closeWindow();
             }
         }},
        {"About1", "&About", "", [this] { emit aboutRequested(); }},
        // Tray menu
        {"TrayHelp1", "&Help", "", contents},
        {"TrayPunchIn1", "Punch &In", "", punchIn},
        {"TrayPunchOut1", "Punch &Out", "", punchOut},
        {"TrayPause1", "&Pause", "", pause},
        {"TrayRestore1", "&Restore", "", {}},
        {"TrayClose1", "&Close", "", exit},
        // Buttons and keys of the window
        {"btnIn", "", "", punchIn},
        {"btnOut", "", "", punchOut},
        {"btnPause", "", "", pause},
        {"btnNewClient", "", "",
         [this] { quickAddChecked(QStringLiteral("btnNewClient"), QStringLiteral("clients")); }},
        {"btnNewProject", "", "",
         [this] { quickAddChecked(QStringLiteral("btnNewProject"), QStringLiteral("projects")); }},
        {"btnNewTask", "", "", [this] { quickAddChecked(QStringLiteral("btnNewTask"), QStringLiteral("tasks")); }},
        {"btnExpenseEntry", "", "", expenses},
        {"PreviousAccountKey", "", "", [punch] { punch().PreviousAccount(false); }},
    };
}

// Under security a user-level login may not add accounts: the message names what was refused (for
// example "clients") and no dialog opens.
void TfrmMain::quickAddChecked(const QString& buttonName, const QString& what) {
    if (securityOn() && m_session.IsUser())
        ShowMessageBox(m_prompt, QStringLiteral("You lack permission to add %1.").arg(what), MessageIcon::Warning);
    else
        quickAdd(buttonName);
}

// The read-only gate guards the assignments too; afterwards the lists are reloaded.
void TfrmMain::openUserAccounts(TAccountType accountType) {
    if (!DatabaseReady() || readOnlyGateRefuses())
        return;
    m_windows.openEmployeeAccounts(accountType);
    // New assignments restrict the lists of this login too.
    UpdateAccounts();
}

// The two timers' earlier states are kept and restored afterward, so a timer that was off stays
// off after the Data Manager closes.
void TfrmMain::openDataManager() {
    if (!DatabaseReady())
        return;
    // The totals and the automatic punch-out wait while the tables are being changed under them.
    const bool totals = TimerUpdateTotals.active, punchOut = TimerPunchOutAfterXHours.active;
    TimerUpdateTotals.active = TimerPunchOutAfterXHours.active = false;
    emit timersChanged();
    m_windows.openDataManager();
    TimerUpdateTotals.active = totals;
    TimerPunchOutAfterXHours.active = punchOut;
    emit timersChanged();
    UpdateDayTotal(); // the records may have changed
}

void TfrmMain::openOptions() {
    // One login at a time edits the firm's configuration; an administrator may lift a stale lock.
    if (m_config.HasConfigLock()) {
        const WorkstationLocale& locale = WorkstationLocale::current();
        // The date follows the workstation's short date pattern; the C locale only supplies names
        // if that pattern uses them.
        const QString since = QLocale::c().toString(m_config.ConfigLockTime.date(), locale.shortDateFormat) +
                              QLatin1Char(' ') + FormatLocaleTime(m_config.ConfigLockTime.time());
        ShowMessageBox(m_prompt,
                       Translate(QStringLiteral("User")) + QLatin1Char(' ') + m_config.ConfigLockUser +
                           QLatin1Char(' ') + Translate(QStringLiteral("has been editing the configuration since")) +
                           QLatin1Char(' ') + since,
                       MessageIcon::Warning);
        // Only an administrator is offered to clear the lock; after clearing, this call does not
        // go on to open the options.
        if (m_session.IsAdmin() &&
            ShowConfirmation(m_prompt, QStringLiteral("Would you like to clear this lock?")) == PromptButton::Yes) {
            m_config.ConfigLockUser.clear();
            m_config.ConfigLockTime = QDateTime();
        }
    } else if (m_windows.openOptions(OptionsTab::General)) {
        RefreshControls();
    }
}

bool TfrmMain::readOnlyGateRefuses() {
    return ReadOnlyGateRefuses(m_config, m_session, m_prompt);
}

// Opens one of the record editors through a WindowFactory member pointer; readOnlyGate chooses
// whether the read-only check applies, which the items editor skips.
void TfrmMain::openRecordEditor(void (WindowFactory::*openEditor)(), bool readOnlyGate) {
    if (!DatabaseReady() || (readOnlyGate && readOnlyGateRefuses()))
        return;
    (m_windows.*openEditor)();
    // The editor may have renamed, added or removed accounts: the lists show what is stored now, and a project's
    // deposit hours may have changed.
    UpdateAccounts();
    UpdateDayTotal();
}

// Opens the Hours Entry window on the selected account and the comment history, then takes over
// what it changed.
void TfrmMain::addHours() {
    if (!DatabaseReady())
        return;
    TfrmHours window(m_config, *m_dm, m_prompt, m_windows, m_clock,
                     {SelectedClientID(), SelectedProjectID(), SelectedTaskID(), cboCommentsList});
    m_windows.openHours(window);
    if (window.UpdatedAccounts)
        UpdateAccounts();
    if (window.CommentsSaved) {
        // Each saved comment went on top of the window's copy; the history file keeps them for the next start.
        const qsizetype added = window.cboCommentsList.size() - cboCommentsList.size();
        for (qsizetype i = added - 1; i >= 0; --i)
            AppendLine(m_prompt, commentsFile(), window.cboCommentsList.at(i), true);
        cboCommentsList = window.cboCommentsList;
    }
    // Hours booked there may fall on today, so the totals are read again.
    UpdateDayTotal();
    emit changed();
}

void TfrmMain::openTimesheet() {
    // The week's records are replaced on saving; an open charge would be among them.
    if (IsPunchedIn()) {
        ShowMessageBox(m_prompt, QStringLiteral("You must punch out before accessing the timesheet entry screen."),
                       MessageIcon::Warning);
        return;
    }
    if (!DatabaseReady())
        return;
    m_windows.openTimeSheet();
    // The sheet may have changed today's hours and, through its editors, the accounts.
    UpdateAccounts();
    UpdateDayTotal();
}

void TfrmMain::quickAdd(const QString& commandName) {
    if (!DatabaseReady())
        return;
    // Any name other than the client and project buttons opens the task kind.
    const TfrmAddField::Kind kind = commandName == QLatin1String("btnNewClient")    ? TfrmAddField::Kind::Client
                                    : commandName == QLatin1String("btnNewProject") ? TfrmAddField::Kind::Project
                                                                                    : TfrmAddField::Kind::Task;
    TfrmAddField dialog(*m_dm, m_prompt, kind, QString(), SelectedProjectID(), SelectedClientID());
    m_windows.openAddField(dialog);
    // An empty NewID means nothing was added; the lists are left as they are.
    if (dialog.NewID.isEmpty())
        return;
    UpdateAccounts();
    // The new account is chosen exactly as one picked from its list: the current project, the totals and the
    // previous account follow it.
    switch (kind) {
    case TfrmAddField::Kind::Client:
        ClientChosen(IndexOfID(dialog.NewID, cboClient, m_config.IDsInFirstColumn));
        break;
    case TfrmAddField::Kind::Project:
        // A new project is only chosen when the project list may change; otherwise
        // ProjectListMayChange warns and keeps the current project selected.
        if (ProjectListMayChange())
            ProjectChosen(IndexOfID(dialog.NewID, cboProject, m_config.IDsInFirstColumn));
        break;
    case TfrmAddField::Kind::Task:
        TaskChosen(IndexOfID(dialog.NewID, cboTask, m_config.IDsInFirstColumn));
        break;
    }
    emit changed();
}

// An empty optional means the login command produced nothing to apply. An outcome may end the
// program, change the title word or accept a new login.
void TfrmMain::applyLoginOutcome(const std::optional<LoginSession::Outcome>& outcome) {
    if (!outcome)
        return;
    if (outcome->endProgram) {
        ExitRequested = true;
        emit closeWindow();
        return;
    }
    if (outcome->retitle)
        m_levelWord = outcome->levelWord;
    try {
        // Another login has other open records: the window shows the new login's.
        if (outcome->accepted)
            SwitchProject(m_config.CurrentProject);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    // Runs whether or not the switch failed, so the commands and lists match the new login's
    // rights.
    RefreshControls();
}

bool TfrmMain::itemRowVisible() const {
    return m_config.ItemVis;
}

// Runs once after construction, before the window is used; each early return sets ExitRequested
// and asks the view to close. The session starts at user level until a login raises it.
void TfrmMain::Initialize(const QStringList& arguments, const std::function<void(const QString&)>& executeSqlFile) {
    m_session.SecurityLevel = QStringLiteral("U");
    LoginSession session(m_config, m_session, m_prompt, m_windows, m_dm);
    const bool forcedLogin = securityOn() && m_config.ForceLogin;
    // A forced login that does not succeed ends the program before anything else is loaded.
    if (forcedLogin && !session.StartUpLogin()) {
        ExitRequested = true;
        emit closeWindow();
        return;
    }
    // The command-line SQL modes run a file and end the program; only without security or for an administrator.
    if ((!securityOn() || m_session.IsAdmin()) && arguments.size() > 2) {
        const QString mode = arguments.at(1).toUpper();
        if (mode == QLatin1String("/EXECSQL") || mode == QLatin1String("/EXECSQLSCRIPT")) {
            if (executeSqlFile)
                executeSqlFile(arguments.at(2));
            ExitRequested = true;
            emit closeWindow();
            return;
        }
    }
    if (m_session.IsAdmin())
        session.GreetAdministrator();
    if (!m_config.OldStartupChecked)
        m_config.MigrateRunKeyStartup();
    const QString languageFile =
        m_config.DataPath + QStringLiteral("Languages/") + m_config.Language + QStringLiteral(".lng");
    // A non-English language is only loaded when its file exists in the data folder; otherwise the
    // built-in texts stay.
    if (m_config.Language != QLatin1String("English") && QFileInfo::exists(languageFile)) {
        emit languageChosen(languageFile);
    }
    QStringList& recent = submenu(QStringLiteral("RecentAccounts1")).entries;
    recent = RecentAccounts(m_config.UserDataPath).Load();
    DateEdit1 = m_clock.today();
    bPause = false;
    // An error while restoring the last account or punching in is shown, and the start continues.
    try {
        ShowLastAccount();
        if (m_config.PunchInOnStart)
            PunchIn(false);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    loadCommentHistory();
    ExitRequested = false;
    // The work-group check runs after the account and comment history are loaded; if it refuses,
    // the program ends.
    if (!session.WorkGroupGate()) {
        ExitRequested = true;
        emit closeWindow();
        return;
    }
    // The login commands as the start leaves them.
    if (forcedLogin) {
        command(QStringLiteral("Login1")).caption = Translate(QStringLiteral("&Login"));
        command(QStringLiteral("Logout1")).caption = Translate(QStringLiteral("L&ogout"));
    }
    // Login is on only under security without forced login; logout and password change only when a
    // login was forced at this start.
    command(QStringLiteral("Login1")).enabled = securityOn() && !m_config.ForceLogin;
    command(QStringLiteral("Logout1")).enabled = forcedLogin;
    command(QStringLiteral("Changepassword1")).enabled = forcedLogin;
    // The totals and running-figure timers start last, once the account and charge are shown.
    TimerUpdateTotals.active = true;
    TimerRunningFigures.active = true;
    emit timersChanged();
    emit changed();
}

// Restores the account shown at the last close. An open record in the database wins over the
// stored project, so a charge left running is shown again.
void TfrmMain::ShowLastAccount() {
    if (DatabaseReady()) {
        const QString openProject = GetOpenProject(*m_dm);
        if (!openProject.isEmpty())
            m_config.CurrentProject = openProject;
    }
    sLastProject = m_config.CurrentProject;
    // RefreshControls reloads the lists first, so the stored IDs below have rows to select.
    RefreshControls();
    SelectAccountID(cboProject, m_config.CurrentProject, m_config.IDsInFirstColumn, false);
    SelectAccountID(cboTask, m_config.CurrentTask, m_config.IDsInFirstColumn, true);
    SelectAccountID(cboClient, m_config.CurrentClient, m_config.IDsInFirstColumn, true);
    // SwitchProject then loads the open charge, the project's task list and the totals.
    SwitchProject(m_config.CurrentProject);
}

QString TfrmMain::HelpPage(const QString& anchor) const {
    QUrl page = QUrl::fromLocalFile(m_config.HelpPath + QStringLiteral("index.html"));
    page.setFragment(anchor);
    return page.toString();
}

// Builds a mailto link with a fixed subject and the typed text as body and hands it to the shell.
// A cancelled or blank message sends nothing.
void TfrmMain::sendFeedback() {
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
    // The body is percent-encoded first, so characters such as '&', '=' or '#' in the message stay
    // inside the body instead of splitting the query.
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(*text)));
    link.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    LaunchFile(m_prompt, link.toString(QUrl::FullyEncoded), {}, *m_launcher);
}

// Both a missing data module and a lost connection count as not ready; the database paths check
// this first.
bool TfrmMain::DatabaseReady() const {
    return m_dm && m_dm->isConnected();
}

// Each of these reads the selected row's ID from the column chosen by IDsInFirstColumn.
QString TfrmMain::SelectedProjectID() const {
    return SelectedID(cboProject, m_config.IDsInFirstColumn, false);
}

QString TfrmMain::SelectedTaskID() const {
    return SelectedID(cboTask, m_config.IDsInFirstColumn, false);
}

QString TfrmMain::SelectedClientID() const {
    return SelectedID(cboClient, m_config.IDsInFirstColumn, false);
}

QString TfrmMain::SelectedItemID() const {
    return SelectedID(cboItem, m_config.IDsInFirstColumn, false);
}

void TfrmMain::setPauseCommandsEnabled(bool enabled) {
    command(QStringLiteral("Pause1")).enabled = enabled;
    command(QStringLiteral("TrayPause1")).enabled = enabled;
    btnPause.enabled = enabled;
}

// The correction commands are on only between charges: a punch-in turns them off and a closed
// charge turns them on.
void TfrmMain::setCorrectionCommandsEnabled(bool enabled) {
    command(QStringLiteral("Editlasttimecharge1")).enabled = enabled;
    command(QStringLiteral("Canceltimecharge1")).enabled = enabled;
    command(QStringLiteral("PreviousAccount1")).enabled = enabled;
}

// Keeps the newest MaxEntries lines: each new line goes to the end and the oldest leave from the
// front. An empty line is ignored.
void TfrmMain::addRecentAccount(const QString& line) {
    if (line.isEmpty())
        return;
    QStringList& entries = submenu(QStringLiteral("RecentAccounts1")).entries;
    entries << line;
    while (entries.size() > RecentAccounts::MaxEntries)
        entries.removeFirst();
}

// The punch-in as the window shows it: selected account and item, the first integer in the amount
// field, the picked date, no typed time and not yet confirmed.
PunchInRequest TfrmMain::ShownPunchIn() const {
    return PunchInRequest{{SelectedClientID(), SelectedProjectID(), SelectedTaskID()},
                          SelectedItemID(),
                          FirstInteger(cboNumItems.text),
                          DateEdit1,
                          std::nullopt,
                          false};
}

// Sends a punch-in to the punch clock and updates the view from its outcome. m_ownPunch stays true
// until return, so the clock's chargeChanged and chargeClosed caused by this punch are ignored
// here.
PunchOutcome TfrmMain::PunchInWith(PunchInRequest request) {
    const QScopedValueRollback ownPunch(m_ownPunch, true);
    // SettlePunch calls the lambda with a confirmation flag, which is copied into the request
    // before each attempt.
    const PunchOutcome outcome = SettlePunch(m_prompt, [&](bool confirmed) {
        request.confirmed = confirmed;
        return m_punchClock.punchIn(request);
    });
    if (!outcome.done()) {
        // The window shows again what it showed: the running charge's in time or nothing.
        edtIn.text = m_punchedIn ? FormatLocaleTime(runningStart().time()) : m_shownInText;
        emit changed();
        return outcome;
    }
    m_punchedIn = true;
    m_runningProject = request.account.project;
    edtIn.text = FormatLocaleTime(outcome.start.time());
    m_shownInText = edtIn.text;
    // Resuming from a pause keeps the comment typed for the charge; a fresh punch-in clears it.
    if (bPause) {
        bPause = false;
        ShowPauseState(false);
    } else {
        cboComments.text.clear();
    }
    edtOut.text.clear();
    edtOut.enabled = m_config.AllowManualTimeEdits;
    edtTimeSpent.text = QStringLiteral("00:00:00");
    cboComments.enabled = true;
    applyProjectListRule();
    // The automatic punch-out is armed only when configured and not already running, so a later
    // punch-in does not restart an armed count.
    if (m_config.PunchOutAfterXHours != 0 && !TimerPunchOutAfterXHours.active) {
        TimerPunchOutAfterXHours.active = true;
        emit timersChanged();
    }
    setCorrectionCommandsEnabled(false);
    setPauseCommandsEnabled(true);
    // Once per punch: the closed time and the deposit are read; the running charge is added every second.
    UpdateDayTotal();
    UpdateTime();
    emit changed();
    return outcome;
}

// manual means the in time was typed: a blank field does nothing, and an unreadable time is
// reported and the field restored.
void TfrmMain::PunchIn(bool manual) {
    if (manual && edtIn.text.trimmed().isEmpty())
        return;
    PunchInRequest request = ShownPunchIn();
    if (manual) {
        QTime typed;
        // The second argument is true on a 12-hour workstation, so the text is normalized for that
        // clock before parsing.
        if (!TryParseLocaleTime(NormalizeTimeText(edtIn.text, !m_config.b24Hour), &typed)) {
            ShowMessageBox(m_prompt, QStringLiteral("'%1' is not a valid time").arg(edtIn.text), MessageIcon::Warning);
            edtIn.text = m_punchedIn ? FormatLocaleTime(runningStart().time()) : m_shownInText;
            emit changed();
            return;
        }
        request.typedTime = typed;
    }
    PunchInWith(request);
}

// Not manual: the punch clock picks the end time (invalid end, not typed). Manual: the typed out
// time is read against the in time and placed on the picked date.
bool TfrmMain::PunchOut(const QString& projectId, bool quiet, int billingType, bool manual) {
    if (!manual)
        return punchOutAt(projectId, quiet, billingType, QDateTime(), false);
    // A typed out time belongs to the in time's half of the day and to the picked date.
    QTime typed;
    try {
        // A text that cannot be read throws ChvError; the field is then cleared so nothing stays
        // shown as an out time.
        typed = ReadTypedOutTime(edtIn.text, edtOut.text, !m_config.b24Hour);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        edtOut.text.clear();
        emit changed();
        return false;
    }
    return punchOutAt(projectId, quiet, billingType, WallDateTime(DateEdit1, typed), true);
}

// Ends the charge at a given moment as if not typed; PunchOutAtTyped marks the end as typed and
// passes a billing type.
bool TfrmMain::PunchOutAt(const QString& projectId, const QDateTime& end) {
    return punchOutAt(projectId, false, 0, end, false);
}

bool TfrmMain::PunchOutAtTyped(const QString& projectId, int billingType, const QDateTime& end) {
    return punchOutAt(projectId, false, billingType, end, true);
}

// Shared by every punch-out path. The automatic punch-out timer stops first in every case, even
// when nothing runs.
bool TfrmMain::punchOutAt(const QString& projectId, bool quiet, int billingType, const QDateTime& end, bool typed) {
    if (TimerPunchOutAfterXHours.active) {
        TimerPunchOutAfterXHours.active = false;
        emit timersChanged();
    }
    if (!m_punchedIn) {
        // After a punch-out "Out" does nothing more; without any charge shown the user is told.
        if (!quiet && (typed || edtOut.text.trimmed().isEmpty()))
            ShowMessageBox(m_prompt, QStringLiteral("You have not punched in."), MessageIcon::Warning);
        return false;
    }
    // request.end is invalid for a clock punch-out; typed and quiet pass through to the punch
    // clock.
    PunchOutRequest request;
    request.project = projectId;
    request.day = DateEdit1;
    request.end = end;
    request.typed = typed;
    request.quiet = quiet;
    try {
        // An amount that is not a whole number stops the punch-out before the clock is called; the
        // charge stays open.
        request.charge = ShownCharge(projectId, billingType);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return false;
    }
    const QScopedValueRollback ownPunch(m_ownPunch, true);
    const PunchOutcome outcome = SettlePunch(m_prompt, [&](bool confirmed) {
        request.confirmed = confirmed;
        return m_punchClock.punchOut(request);
    });
    if (!outcome.done()) {
        // The record stays open and the window punched in.
        edtOut.text.clear();
        emit changed();
        return false;
    }
    const QString comment = cboComments.text;
    // A new comment goes to the top of the history; one already in it keeps its place.
    if (!comment.isEmpty() && !cboCommentsList.contains(comment))
        cboCommentsList.prepend(comment);
    // The fields are cleared only after the record was written from them.
    if (m_config.ClearFieldsOnPunchOut) {
        for (PickList* list : {&cboClient, &cboProject, &cboTask, &cboItem})
            list->setItemIndex(-1);
        cboNumItems.text.clear();
        cboComments.text.clear();
    }
    showClosedCharge(outcome.start, outcome.end);
    return true;
}

// Shows a closed charge: out time, the duration between start and end, and the between-charges
// state of the commands. Example: 09:00 to 11:30 hands 9,000,000 ms to durationText.
void TfrmMain::showClosedCharge(const QDateTime& start, const QDateTime& end) {
    m_punchedIn = false;
    edtOut.text = FormatLocaleTime(end.time());
    edtTimeSpent.text = RunningTotals::durationText(start.msecsTo(end));
    edtOut.enabled = false;
    TrayHint = QStringLiteral("Chronvale");
    cboComments.enabled = false;
    cboProject.enabled = true;
    setCorrectionCommandsEnabled(true);
    setPauseCommandsEnabled(false);
    UpdateDayTotal(); // the closed charge is part of the closed time now
    emit changed();
}

void TfrmMain::chargeClosedElsewhere(const QDateTime& start, const QDateTime& end) {
    // The charge the window shows was closed by the command line: it stays in view as after the window's own Out.
    if (m_ownPunch || !m_punchedIn || m_mode != Mode::Normal)
        return;
    // The flag makes the next chargeChanged only refresh the totals instead of reloading the
    // project and clearing the shown times.
    m_closedElsewhere = true;
    showClosedCharge(start, end);
}

// Builds the record to close from the selected client, task and item, the given project, the
// comment and billing type. An empty amount leaves the default; "3" gives 3; "3 pcs" throws
// ChvError naming the text.
ClosedCharge TfrmMain::ShownCharge(const QString& projectId, int billingType) const {
    ClosedCharge charge;
    charge.account = {SelectedClientID(), projectId, SelectedTaskID()};
    charge.item = SelectedItemID();
    charge.comment = cboComments.text;
    charge.billingType = billingType;
    const QString amountText = cboNumItems.text.trimmed();
    if (!amountText.isEmpty()) {
        bool amountIsNumber = false;
        charge.amount = amountText.toInt(&amountIsNumber);
        if (!amountIsNumber)
            throw ChvError(Translate(QStringLiteral("The amount must be a whole number:")) + QLatin1Char(' ') +
                           amountText);
    }
    return charge;
}

// Clears the charge fields and returns the controls to the between-charges state; the account
// selections stay.
void TfrmMain::ShowNoCharge() {
    edtIn.text.clear();
    m_shownInText.clear();
    edtOut.text.clear();
    cboComments.text.clear();
    edtOut.enabled = false;
    TrayHint = QStringLiteral("Chronvale");
    cboComments.enabled = false;
    cboProject.enabled = true;
}

// Both times are placed on the picked date; the out time's half of the day is inferred from the in
// time for 12-hour text.
std::pair<QDateTime, QDateTime> TfrmMain::TypedChargeTimes() const {
    return {WallDateTime(DateEdit1, ParseLocaleTime(edtIn.text)),
            WallDateTime(DateEdit1, ParseLocaleTime(InferDayHalf(edtIn.text, edtOut.text)))};
}

void TfrmMain::chargeChangedElsewhere() {
    // A punch of the command line or of the punch commands: the window shows the charge as it is stored now.
    if (m_ownPunch)
        return;
    // In the charge-edit mode the fields belong to the edit, and after a closing already shown by
    // chargeClosedElsewhere the closed charge stays in view; both cases only refresh the totals.
    // std::exchange also resets the flag.
    if (m_mode == Mode::TimeChargeEdit || std::exchange(m_closedElsewhere, false)) {
        UpdateDayTotal();
        return;
    }
    try {
        // With one open charge per login the window follows it to its project.
        const std::optional<OpenCharge> open = m_punchClock.openCharge(m_config.CurrentProject);
        // Following the open charge to another project records the old one in sLastProject, as a
        // pick from the list would.
        if (open && open->fields.account.project != m_config.CurrentProject) {
            sLastProject = m_config.CurrentProject;
            m_config.CurrentProject = open->fields.account.project;
            SelectAccountID(cboProject, m_config.CurrentProject, m_config.IDsInFirstColumn, false);
        }
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    SwitchProject(m_config.CurrentProject);
}

// Shows a project's state: whether a charge is open on it, its in time, account, item, amount and
// comment, then the project's task list and the totals. In the charge-edit mode the charge fields
// are left alone and only the lists and totals follow.
void TfrmMain::SwitchProject(const QString& projectId) {
    if (!DatabaseReady())
        return;
    try {
        // The task picked now is kept unless an open charge names its own task.
        QString taskToSelect = SelectedTaskID();
        QString clientToSelect;
        if (m_mode != Mode::TimeChargeEdit) {
            edtIn.text.clear();
            cboComments.text.clear();
            const std::optional<OpenCharge> open = m_punchClock.openCharge(projectId);
            // The punched-in state is whatever the store says for this project, not what the
            // window showed before.
            m_punchedIn = open.has_value();
            if (!open) {
                clientToSelect = ClientOfProject(*m_dm, projectId);
            } else {
                const TimeRecordFields& row = open->fields;
                m_runningProject = row.account.project;
                m_session.StartTime = row.start;
                edtIn.text = FormatLocaleTime(m_session.StartTime.time());
                clientToSelect = row.account.client;
                taskToSelect = row.account.task;
                SelectAccountID(cboItem, row.item, m_config.IDsInFirstColumn, false);
                // An amount is shown only when it matches a list entry: 3 becomes "03" and is
                // shown, 12 stays "12" and the field is left empty.
                const QString amountText = QStringLiteral("%1").arg(row.amount, 2, 10, QLatin1Char('0'));
                cboNumItems.text = cboNumItemsList.contains(amountText) ? amountText : QString();
                // A stored comment is shown only when it is in the history list.
                cboComments.text = cboCommentsList.contains(row.comment) ? row.comment : QString();
                cboComments.enabled = true;
                edtOut.enabled = m_config.AllowManualTimeEdits;
                setPauseCommandsEnabled(true);
                // While a charge is open, cancelling and the previous-account command are off.
                command(QStringLiteral("Canceltimecharge1")).enabled = false;
                command(QStringLiteral("PreviousAccount1")).enabled = false;
            }
            edtOut.text.clear();
            m_shownInText = edtIn.text;
            applyProjectListRule();
        }
        // The task list is loaded after the charge fields so the selection below finds the
        // charge's task in it.
        LoadTaskList(*m_dm, cboTask, projectId);
        if (!clientToSelect.isEmpty())
            SelectAccountID(cboClient, clientToSelect, m_config.IDsInFirstColumn, false);
        if (!taskToSelect.isEmpty())
            SelectAccountID(cboTask, taskToSelect, m_config.IDsInFirstColumn, false);
        UpdateDayTotal();
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    emit changed();
}

// Handles a project pick. Repicking the current project, or any pick in the charge-edit mode,
// changes nothing but the selection.
void TfrmMain::ProjectChosen(int index) {
    cboProject.setItemIndex(index);
    const QString chosen = SelectedProjectID();
    if (chosen == m_config.CurrentProject || m_mode == Mode::TimeChargeEdit) {
        emit changed();
        return;
    }
    // The charge on the old project is closed before the switch, using the stored current project,
    // not the new pick.
    if (IsPunchedIn() && m_config.PunchOutOnNewProject)
        PunchOut(m_config.CurrentProject, false, 0, false);
    if (m_config.ClearFieldsOnNewProject) {
        cboTask.setItemIndex(-1);
        cboClient.setItemIndex(-1);
        cboItem.setItemIndex(-1);
        cboNumItems.text.clear();
        cboComments.text.clear();
    }
    // sLastProject keeps the project left behind before CurrentProject moves on.
    sLastProject = m_config.CurrentProject;
    m_config.CurrentProject = chosen;
    SwitchProject(m_config.CurrentProject);
    // The time spent belonged to the old charge; UpdateTime refills it only when a charge runs.
    edtTimeSpent.text.clear();
    UpdateTime();
    emit changed();
}

// Handles a task pick: a punch-out on new task comes first, then the project and client follow the
// task's project. Unlike ProjectChosen this does not change the current project or reload the
// charge.
void TfrmMain::TaskChosen(int index) {
    cboTask.setItemIndex(index);
    if (IsPunchedIn() && m_config.PunchOutOnNewTask && m_mode != Mode::TimeChargeEdit)
        PunchOut(m_config.CurrentProject, false, 0, false);
    m_config.CurrentTask = SelectedTaskID();
    if (DatabaseReady()) {
        try {
            const QString project = ProjectOfTask(*m_dm, m_config.CurrentTask);
            SelectAccountID(cboProject, project, m_config.IDsInFirstColumn, false);
            SelectAccountID(cboClient, ClientOfProject(*m_dm, project), m_config.IDsInFirstColumn, false);
        } catch (const ChvError& error) {
            ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        }
    }
    emit changed();
}

// Handles a client pick by reloading the project list for that client and keeping the project if
// it is still listed. Example: project P is selected and the new client has no P: CurrentProject
// is cleared, and ProjectChosen(-1) finds the empty pick equal to the cleared project and only
// emits changed.
void TfrmMain::ClientChosen(int index) {
    cboClient.setItemIndex(index);
    if (!DatabaseReady())
        return;
    const QString project = SelectedProjectID();
    m_config.CurrentClient = SelectedClientID();
    try {
        LoadProjectList(*m_dm, cboProject, m_config.CurrentClient, true);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return;
    }
    const int row = IndexOfID(project, cboProject, m_config.IDsInFirstColumn);
    cboProject.setItemIndex(row);
    if (row < 0)
        m_config.CurrentProject.clear();
    ProjectChosen(cboProject.itemIndex());
}

// Checked before a project change from code; refuses under the same condition that disables the
// list.
bool TfrmMain::ProjectListMayChange() {
    if (!m_config.AllowProjectChangeAfterPunchIn && IsPunchedIn() && !m_config.PunchOutOnNewProject &&
        !m_config.SimultaneousBilling) {
        ShowMessageBox(m_prompt, QStringLiteral("You have not punched out of the current project."),
                       MessageIcon::Warning);
        SelectAccountID(cboProject, m_config.CurrentProject, m_config.IDsInFirstColumn, false);
        // Asks the view to focus the in time so the user can punch out there.
        emit focusInTimeRequested();
        emit changed();
        return false;
    }
    applyProjectListRule();
    return true;
}

// Handles an edited in time. Without manual edits the text is refused and cleared; otherwise the
// automatic punch-out count restarts and, outside the charge-edit mode, the typed time punches in.
void TfrmMain::InTimeEdited() {
    if (!m_config.AllowManualTimeEdits) {
        ShowMessageBox(m_prompt, QStringLiteral("Cannot manually enter time."), MessageIcon::Warning);
        edtIn.text.clear();
        emit changed();
        return;
    }
    // A typed in time starts the automatic punch-out's count anew.
    TimerPunchOutAfterXHours.active = m_config.PunchOutAfterXHours != 0;
    // Bumping restarts marks the count as started anew even when the timer was already active.
    ++TimerPunchOutAfterXHours.restarts;
    emit timersChanged();
    if (m_mode != Mode::TimeChargeEdit)
        PunchIn(true);
}

// Same refusal as for the in time; otherwise the typed out time punches out the selected project.
void TfrmMain::OutTimeEdited() {
    if (!m_config.AllowManualTimeEdits) {
        ShowMessageBox(m_prompt, QStringLiteral("Cannot manually enter time."), MessageIcon::Warning);
        edtOut.text.clear();
        emit changed();
        return;
    }
    if (m_mode != Mode::TimeChargeEdit)
        PunchOut(SelectedProjectID(), false, 0, true);
}

QString TfrmMain::commentsFile() const {
    return m_config.DataPath + QStringLiteral("Comments.txt");
}

void TfrmMain::loadCommentHistory() {
    if (!QFileInfo::exists(commentsFile()))
        return;
    QString text = ReadTextFile(commentsFile());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    while (lines.size() > kCommentHistorySize)
        lines.removeFirst();
    cboCommentsList = lines;
}

// Called when the comment field is left: the comment goes into the selected project's open record,
// then is appended to the history file even when the database is not connected.
void TfrmMain::CommentsLeft() {
    if (DatabaseReady()) {
        try {
            UpdateOpenComment(*m_dm, SelectedProjectID(), cboComments.text);
        } catch (const ChvError& error) {
            ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        }
    }
    AppendLine(m_prompt, commentsFile(), cboComments.text, true);
}

void TfrmMain::ClearFields() {
    // The running charge's account is what its punch-out writes: it is not cleared from under it.
    if (m_punchedIn) {
        ShowMessageBox(m_prompt, QStringLiteral("You have not punched out of the current project."),
                       MessageIcon::Warning);
        return;
    }
    for (PickList* list : {&cboProject, &cboTask, &cboClient, &cboItem})
        list->setItemIndex(-1);
    cboNumItems.text = QStringLiteral("0");
    cboComments.text.clear();
    edtIn.text.clear();
    m_shownInText.clear();
    edtOut.text.clear();
    emit changed();
}

// Reloads all four account lists, reselecting what was selected where the rows still exist, and
// rebuilds the quick-punch menus.
void TfrmMain::UpdateAccounts() {
    if (!DatabaseReady())
        return;
    m_describedProject.clear(); // descriptions may have changed
    const QString client = SelectedClientID();
    const QString project = SelectedProjectID();
    LoadClientList(*m_dm, cboClient);
    SelectAccountID(cboClient, client, m_config.IDsInFirstColumn, true);
    LoadProjectList(*m_dm, cboProject, QString(), false);
    SelectAccountID(cboProject, project, m_config.IDsInFirstColumn, true);
    // The task is read after the project was reselected, and the task list is loaded for the
    // project selected before the reload.
    const QString task = SelectedTaskID();
    LoadTaskList(*m_dm, cboTask, project);
    SelectAccountID(cboTask, task, m_config.IDsInFirstColumn, true);
    const QString item = SelectedItemID();
    LoadItemList(*m_dm, cboItem);
    SelectAccountID(cboItem, item, m_config.IDsInFirstColumn, true);
    rebuildQuickPunchMenus();
    emit changed();
}

// Each submenu lists the first column of every row of its list; QuickPunch matches a chosen
// caption against the same column.
void TfrmMain::rebuildQuickPunchMenus() {
    for (const auto& [menuName, list] : {std::pair{QStringLiteral("ProjectQuickPunch1"), &cboProject},
                                         std::pair{QStringLiteral("TaskQuickPunch1"), &cboTask}}) {
        QStringList& entries = submenu(menuName).entries;
        entries.clear();
        for (const PickList::Row& row : list->rows())
            entries << row[0];
    }
}

// Caches the current project's description keyed on its ID; UpdateAccounts clears the key. An
// empty project ID is read anew on every call.
QString TfrmMain::currentProjectDescription() {
    if (m_describedProject != m_config.CurrentProject || m_describedProject.isEmpty()) {
        m_projectDescription = ProjectDescription(*m_dm, m_config.CurrentProject);
        m_describedProject = m_config.CurrentProject;
    }
    return m_projectDescription;
}

// Refreshes the running time, the tray hint and the totals; does nothing while no charge runs.
void TfrmMain::UpdateTime() {
    const QDateTime start = runningStart();
    if (!start.isValid())
        return;
    const QDateTime now = m_clock.now();
    edtTimeSpent.text = RunningTotals::durationText(start.msecsTo(now));
    if (DatabaseReady()) {
        try {
            QStringList account;
            for (const PickList* list : {&cboClient, &cboProject, &cboTask}) {
                const QString description = selectedDescription(*list);
                if (!description.isEmpty())
                    account << description;
            }
            // The hint has three lines: "<program name> - <project description> - <time spent>",
            // the picked "Client / Project / Task" descriptions, and "Punched in since 09:12".
            TrayHint = QStringLiteral("Chronvale - ") + currentProjectDescription() + QStringLiteral(" - ") +
                       edtTimeSpent.text + QLatin1Char('\n') + account.join(QStringLiteral(" / ")) + QLatin1Char('\n') +
                       Translate(QStringLiteral("Punched in since %1")).arg(shortTimeText(start.time()));
        } catch (const ChvError&) {
            // the hint keeps its text; the next tick tries again
        }
    }
    showTotals(now);
    emit figuresChanged();
}

// Reads the closed time for the picked date and current project into m_totals; without a database
// the known totals are forgotten and false returned.
bool TfrmMain::readClosedTotals(bool readDeposit) {
    if (!DatabaseReady()) {
        m_totals.forget();
        return false;
    }
    m_totals.read(*m_dm, DateEdit1, m_config.CurrentProject, readDeposit);
    return true;
}

// Combines the closed totals with the running charge up to now; nothing is shown until totals were
// read once. The day total's hint gains a second line when the project's deposit hours are used
// up.
void TfrmMain::showTotals(const QDateTime& now) {
    if (!m_totals.known())
        return;
    const RunningTotals::Figures figures =
        m_totals.at(now, DateEdit1, m_config.CurrentProject, runningStart(), m_runningProject);
    edtDayTotal.text = figures.day;
    edtProjTotal.text = figures.project;
    DepositWarning = figures.depositUsedUp;
    const QString hint = QStringLiteral("Total time spent on this project today");
    edtDayTotal.hint = DepositWarning ? Translate(hint) + QLatin1Char('\n') +
                                            Translate(QStringLiteral("The deposit hours of this project are used up."))
                                      : Translate(hint);
}

// A lost connection keeps the old totals without a message; other errors are shown. In both cases
// the totals are then shown from what is known.
void TfrmMain::UpdateDayTotal() {
    try {
        if (!readClosedTotals(true))
            return;
    } catch (const DbUnreachableError&) {
        // The totals keep their values until the server answers again; a punch says what went wrong.
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    showTotals(m_clock.now());
    emit figuresChanged();
}

// The periodic totals refresh. It stays idle in the date-edit mode; otherwise it also moves the
// date on when the day rolls over.
void TfrmMain::TotalsTimerTick() {
    if (m_mode == Mode::DateEdit)
        return;
    if (DateEdit1 != m_clock.today()) {
        DateEdit1 = m_clock.today(); // the day rolls over while the window runs
        emit changed();
    }
    if (!DatabaseReady())
        return;
    try {
        // The deposit is not read here: it changes with the records, which the punches and editors read it after.
        readClosedTotals(false);
    } catch (const DbUnreachableError&) {
        // The totals keep their values until the server answers again; a punch says what went wrong.
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    // UpdateTime shows the totals and emits figuresChanged itself, so only the idle case does both
    // here.
    if (runningStart().isValid()) {
        UpdateTime();
    } else {
        showTotals(m_clock.now());
        emit figuresChanged();
    }
    malloc_trim(0); // give memory the program no longer uses back to the system
}

void TfrmMain::RunningFiguresTick() {
    // A picked day other than today freezes the figures.
    if (m_mode == Mode::DateEdit)
        return;
    UpdateTime();
}

void TfrmMain::PunchOutTimerFired() {
    // The timer fires once: whatever the punch-out does, it is no longer running and the next punch-in arms it.
    TimerPunchOutAfterXHours.active = false;
    emit timersChanged();
    PunchOut(SelectedProjectID(), false, 0, false);
}

// Samples the tracked programs on each timer tick.
void TfrmMain::TrackProgramsTimerTick() {
    if (!m_config.TrackPrograms || !DatabaseReady() || m_trackingErrorShown)
        return;
    try {
        slPrograms = SampleTrackedPrograms(*m_dm, *m_processes);
    } catch (const ChvError& error) {
        // The timer keeps running: the next sample tries again.
        m_trackingErrorShown = true;
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        // The flag is up only while the warning is shown, so a tick delivered while the box is
        // open returns without sampling or opening a second box.
        m_trackingErrorShown = false;
    }
}

// A date other than today enters the date-edit mode and stops the totals timer; picking today
// again leaves that mode. Picking today in the charge-edit mode keeps the charge-edit mode.
void TfrmMain::DateChosen(const QDate& date) {
    DateEdit1 = date;
    const bool today = date == m_clock.today();
    m_mode = today ? (m_mode == Mode::DateEdit ? Mode::Normal : m_mode) : Mode::DateEdit;
    TimerUpdateTotals.active = today;
    emit timersChanged();
    UpdateDayTotal();
    edtTimeSpent.text.clear();
    emit changed();
}

// The caption splits into client, project and task IDs at indexes 0, 1 and 2, so Split must return
// at least three parts; the project is selected first, as in ShowLastAccount.
void TfrmMain::RecentAccountChosen(const QString& caption) {
    const QStringList ids = RecentAccounts::Split(caption);
    SelectAccountID(cboProject, ids[1], m_config.IDsInFirstColumn, true);
    SelectAccountID(cboTask, ids[2], m_config.IDsInFirstColumn, true);
    SelectAccountID(cboClient, ids[0], m_config.IDsInFirstColumn, true);
    emit changed();
}

// Punches out any running charge, selects the row whose first column equals the caption without
// '&', and punches in. With duplicate texts the last matching row wins; no match leaves nothing
// selected.
void TfrmMain::QuickPunch(const QString& submenuName, const QString& caption) {
    if (IsPunchedIn())
        PunchOut(SelectedProjectID(), false, 0, false);
    QString text = caption;
    text.remove(QLatin1Char('&'));
    const bool projectMenu = submenuName == QLatin1String("ProjectQuickPunch1");
    PickList& list = projectMenu ? cboProject : cboTask;
    int found = -1;
    for (int row = 0; row < list.count(); ++row) {
        if (list.text(row, 0) == text)
            found = row;
    }
    list.setItemIndex(found);
    // A project pick switches the current project outside the charge-edit mode; a task pick only
    // selects the task before the punch-in.
    if (projectMenu) {
        const QString chosen = SelectedProjectID();
        if (chosen != m_config.CurrentProject && m_mode != Mode::TimeChargeEdit) {
            sLastProject = m_config.CurrentProject;
            m_config.CurrentProject = chosen;
            SwitchProject(chosen);
        }
    }
    PunchIn(false);
}

// Closing the program punches out quietly only when configured, using the stored current project.
void TfrmMain::PunchOutOnClose() {
    if (m_config.PunchOutOnProgramClose && IsPunchedIn())
        PunchOut(m_config.CurrentProject, true, 0, false);
}

// An ending system session punches out the selected project quietly when configured, and always
// lets the close through by setting ExitRequested.
void TfrmMain::SessionEnding() {
    if (m_config.PunchOutOnWindowsClose && IsPunchedIn())
        PunchOut(SelectedProjectID(), true, 0, false);
    ExitRequested = true;
}

#pragma once

#include "AccountRows.h"
#include "PunchClock.h"
#include "RunningTotals.h"
#include "app/PickList.h"
#include "app/ViewTypes.h"
#include "data/TimeRecords.h"
#include "programs/ProcessList.h"
#include "security/LoginSession.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Clock;
class NetworkTime;
class RecentAccounts;
class ShellLauncher;
class TDM;
class TConfig;
struct Session;
class UserPrompt;
class WindowFactory;
enum TAccountType : int;

// The punch clock as the user sees it, without widgets: the account lists, the time fields, the totals, the
// buttons and every menu command with its caption, shortcut and enabled state. The view shows it and forwards
// the user's actions.
class TfrmMain : public QObject {
    Q_OBJECT
public:
    // A menu of the menu bar or the tray: its component name, caption and entries. An entry is a command name,
    // "-" for a separator, or the name of a submenu (a menu of its own in submenus()).
    struct Menu {
        QString name;
        QString caption;
        QStringList entries;
    };

    using AccountRow = ::AccountRow;

    // session is the program's: the login works through it, and the punch clock keeps its open record there.
    TfrmMain(TConfig& config, Session& session, UserPrompt& prompt, WindowFactory& windows, Clock& clock);

    // Fields, with the component names the rest of the system uses.
    QDate DateEdit1;
    bool DateEdit1Enabled = true;
    PickList cboClient;
    PickList cboProject;
    PickList cboTask;
    PickList cboItem;
    TextField cboNumItems;
    QStringList cboNumItemsList;
    TextField edtIn;
    TextField edtOut;
    TextField cboComments;
    QStringList cboCommentsList;
    TextField edtTimeSpent;
    TextField edtProjTotal;
    TextField edtDayTotal;
    TextField lblClient;
    TextField lblProject;
    TextField lblTask;
    TextField lblItem;
    Command btnIn;
    Command btnOut;
    Command btnPause;
    Command btnNewClient;
    Command btnNewProject;
    Command btnNewTask;
    Command btnExpenseEntry;

    // Window state.
    bool bPause = false;
    // The captions and hints of the pause commands and button: "Resume" while paused, "Pause" otherwise.
    void ShowPauseState(bool paused);
    QString sLastProject;
    bool ExitRequested = false;
    bool TrayIconVisible = false;
    bool StayOnTop = false;

    // The field labels' texts (date, the three account terms, item, amount, comments, as shown) each with a
    // keyboard letter of its own that no menu, punch button or Alt shortcut of the window uses.
    QStringList fieldLabelCaptions(const QStringList& texts) const;
    const QList<Menu>& menus() const { return m_menus; }
    const QList<Menu>& submenus() const { return m_submenus; }
    const Menu& trayMenu() const { return m_trayMenu; }
    // The command of that component name; an unknown name is a programming error.
    Command& command(const QString& name);
    const Command& command(const QString& name) const;
    Menu& submenu(const QString& name);

    // The window title: "Chronvale", "Chronvale - " + login, or a mode's title while that mode lasts; while
    // punched in the project and the in time come first, while paused "Paused".
    QString Caption() const;
    void setLevelTitle(const QString& levelWord);
    enum class Mode { Normal, DateEdit, TimeChargeEdit };
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    // The account rows from top to bottom, without the hidden ones; also their tab order.
    QList<AccountRow> visibleRows() const;
    bool itemRowVisible() const;
    // The hint beside the client row while there is no client to pick and the user may add one; empty otherwise.
    QString FirstClientHint;

    // The window shows a running charge (opened here, or found again for the project shown).
    bool IsPunchedIn() const;

    // Applies the settings to the window: row order and visibility, labels, enabled commands and fields.
    void RefreshControls();

    // The languages offered in the language menu: English, which needs no file, then every shipped "*.lng"
    // (TConfig::ShippedLanguagesPath).
    QStringList AvailableLanguages() const;
    // Switches the language from the language menu; returns the language file to translate the window with.
    QString ChooseLanguage(const QString& caption);

    // A request to close the window: returns true when it may close, false when it only hides to the tray.
    bool CloseRequested();
    // The shutdown work of the window: remember the selected account and save the user settings.
    void SaveStateOnClose();

    // Everything the window does once the database is reachable: the level, the command-line SQL modes, the
    // title, the language, the date and the settings. executeSqlFile runs an SQL file (the data module's).
    void Initialize(const QStringList& arguments, const std::function<void(const QString&)>& executeSqlFile);
    // The account the window starts on: the login's open charge, otherwise the account selected when the window
    // last closed; the lists are refilled and the open charge shown. Throws ChvError when the database refuses.
    void ShowLastAccount();

    // The data module; the window works unconnected (its data commands do nothing) until it is set.
    void setDataModule(TDM* dm) {
        m_dm = dm;
        m_punchClock.setDataModule(dm);
    }
    TDM* dataModule() const { return m_dm; }
    // True when the data module exists, its connection is open and the tables exist.
    bool DatabaseReady() const;
    // The time server used for punch times when security is on and a server is set.
    void setNetworkTime(NetworkTime& time) { m_punchClock.setNetworkTime(time); }
    // The punch clock the window shows; the command line handed to a running window punches through it too.
    PunchClock& punchClock() { return m_punchClock; }

    // A timer of the window: the view runs a QTimer like it and calls the model's handler when it fires.
    struct TimerState {
        bool active = false;
        int intervalMs = 0;
        // Raised when a running timer must start its count again; a running timer otherwise keeps its count.
        int restarts = 0;
    };
    TimerState TimerUpdateTotals;
    // Every second while the window runs: the running figures move on (no database work).
    TimerState TimerRunningFigures;
    TimerState TimerPunchOutAfterXHours;
    // Runs exactly while TrackPrograms is on; each tick is one tracking sample.
    TimerState TimerTrackPrograms;
    // The running-programs list of the last tracking sample.
    QStringList slPrograms;
    // The running processes the tracking samples and "Manage Programs" read (this workstation's by default).
    void setProcessList(const ProcessList& processes) { m_processes = &processes; }
    const ProcessList& processList() const { return *m_processes; }
    QString TrayHint = QStringLiteral("Chronvale");
    // The project's deposit hours are used up: the day total shows on red.
    bool DepositWarning = false;

    // The IDs selected in the account lists (empty when none).
    QString SelectedProjectID() const;
    QString SelectedTaskID() const;
    QString SelectedClientID() const;
    QString SelectedItemID() const;
    ChargeAccount SelectedAccount() const { return {SelectedClientID(), SelectedProjectID(), SelectedTaskID()}; }

    // The charge the window shows for the project: the selected client, task and item, the amount and the
    // comment. Throws ChvError when the amount is no whole number.
    ClosedCharge ShownCharge(const QString& projectId, int billingType) const;
    // Opens a time record for the selected account (manual: at the typed in time), or restarts the open one.
    void PunchIn(bool manual);
    // The punch-in of the account shown, now on the picked date.
    PunchInRequest ShownPunchIn() const;
    // Punches in with the request (asking the punch clock's question) and shows the outcome.
    PunchOutcome PunchInWith(PunchInRequest request);
    // Closes the open record of the project: returns true when a record was closed. quiet suppresses the
    // messages a user need not see at program close; billingType 0 normal, 1 holiday, 2 sick day.
    bool PunchOut(const QString& projectId, bool quiet, int billingType, bool manual);
    // Closes the open record of the project at a time already past (where an idle spell began), with every rule
    // of the automatic punch-out; returns true when a record was closed.
    bool PunchOutAt(const QString& projectId, const QDateTime& end);
    // Closes the open record of the project at a time the user gave (no minimum billing), as a typed out time.
    bool PunchOutAtTyped(const QString& projectId, int billingType, const QDateTime& end);
    // Empties the time fields and the comment after the last charge was cancelled.
    void ShowNoCharge();
    // The in and out times typed for the last charge, on the picked date. Throws ChvError when one is no time.
    std::pair<QDateTime, QDateTime> TypedChargeTimes() const;
    // Shows the project's open record (or an empty in time) and refills the task list.
    void SwitchProject(const QString& projectId);
    // The user picked a row of an account list.
    void ProjectChosen(int index);
    void TaskChosen(int index);
    void ClientChosen(int index);
    // The project list is about to take the focus: returns false (after the warning) while a punched-in
    // project may not change.
    bool ProjectListMayChange();
    // The user left the in-time or out-time field after typing in it.
    void InTimeEdited();
    void OutTimeEdited();
    // The comments box lost the focus: the open record takes the comment, the history file gets the line.
    void CommentsLeft();
    // "C&lear fields".
    void ClearFields();
    // Refills the four lists and both quick-punch menus, keeping the selections.
    void UpdateAccounts();
    // The running figures: time spent (and the tray hint), and the project and day totals and the deposit colour
    // with the running charge added to the closed time last read.
    void UpdateTime();
    // Reads the closed time of the picked day and the current project's deposit again (records may have
    // changed), then shows the totals with the running charge.
    void UpdateDayTotal();
    // The timers' handlers.
    void TotalsTimerTick();
    void RunningFiguresTick();
    void PunchOutTimerFired();
    void TrackProgramsTimerTick();
    // The user picked a date: a day other than today freezes the totals in date edit mode.
    void DateChosen(const QDate& date);
    // A recent account or a quick-punch entry was chosen (by its caption).
    void RecentAccountChosen(const QString& caption);
    void QuickPunch(const QString& submenuName, const QString& caption);
    // The quiet punch-out at program close (PunchOutOnProgramClose) and at the end of the desktop session
    // (PunchOutOnWindowsClose).
    void PunchOutOnClose();
    void SessionEnding();

    // Where help pages, web pages and mail links are opened; the desktop's unless a test hands in its own.
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }

    // The user guide page for a help command: the guide beside the program, at an anchor.
    QString HelpPage(const QString& anchor) const;
    static QString SupportAddress() { return QStringLiteral("support@chronvale.example"); }
    static QString WebPageAddress() { return QStringLiteral("https://www.chronvale.example/"); }
    static QString OnlineHelpAddress() { return QStringLiteral("https://www.chronvale.example/help/"); }

    // The menu command chosen by the user (by component name). Commands that are not built yet do nothing.
    // "PreviousAccountKey" is the previous-account key of the account panel (no punched-in refusal).
    void Execute(const QString& commandName);

signals:
    void changed();
    // Only the running figures changed: the title, time spent, the totals, the deposit colour and the tray hint.
    void figuresChanged();
    // The view closes the window (after ExitRequested was set where the command ends the program).
    void closeWindow();
    void minimizeRequested();
    void aboutRequested();
    // Help > Tip of the Day.
    void tipsRequested();
    // The language to use from now on; the composition root points the localizer at its file.
    void languageChosen(const QString& languageFile);
    // The timers' states changed; the view starts or stops its QTimers.
    void timersChanged();
    // The focus goes to the in-time field (after the project-list guard).
    void focusInTimeRequested();

private:
    // A row of the command table: a menu or tray command (with its caption), or a button or key (without one).
    struct CommandRow {
        const char* name;
        const char* caption;
        const char* shortcut;
        // What it does; none: the command does nothing yet on this platform.
        std::function<void()> handler;
        // The rule RefreshControls applies to its enabled state; none: the punch clock sets the state as it goes.
        std::function<bool()> enabledWhen = {};
        bool enabled = true;
        bool visible = true;
    };
    // Every command, button and key of the window with what it does and when it is enabled; Execute looks the
    // name up.
    std::vector<CommandRow> commandTable();
    // Fills the commands, handlers and enabling rules from the table, then the menus.
    void buildCommands();
    void buildMenus();
    // A new client, project or task button: refused for plain users with security on.
    void quickAddChecked(const QString& buttonName, const QString& what);
    // "Manage User Clients", "... Projects", "... Tasks".
    void openUserAccounts(TAccountType accountType);
    // "&Data Manager", with the timers held while it is open.
    void openDataManager();
    // "&Options": the options dialog unless another login holds the configuration lock.
    void openOptions();
    void applyProjectListRule();
    bool securityOn() const;
    // The read-only gate of the editors: with security on and data read-only, only administrators pass; others
    // are told so. Returns true when the command must stop.
    bool readOnlyGateRefuses();
    void sendFeedback();
    // Opens an account or item editor (behind the read-only gate when asked) and refills the lists after it.
    void openRecordEditor(void (WindowFactory::*openEditor)(), bool readOnlyGate);
    // "Add Hou&rs": the hours window with this window's account and comment history; afterwards the lists (when
    // accounts were added), the comment history and the day total follow what it did.
    void addHours();
    // "&Timesheet Entry": refused while punched in; afterwards the lists and the day total are refreshed.
    void openTimesheet();
    // The new client, project and task buttons: the quick-add dialog, then the new ID selected in its list.
    void quickAdd(const QString& commandName);
    void applyLoginOutcome(const std::optional<LoginSession::Outcome>& outcome);
    // PunchOut at the end given (invalid: now, or the out time kept from a punch the server did not receive);
    // typed: the user's own end, not stretched to the minimum billing.
    bool punchOutAt(const QString& projectId, bool quiet, int billingType, const QDateTime& end, bool typed);
    // The punch clock changed a charge on another's behalf (the command line): the window shows it again.
    void chargeChangedElsewhere();
    void chargeClosedElsewhere(const QDateTime& start, const QDateTime& end);
    // The window after a punch-out: the closed charge's times stay in view, the totals are read again.
    void showClosedCharge(const QDateTime& start, const QDateTime& end);
    void rebuildQuickPunchMenus();
    // The states that follow the fields: the punch-in commands (refused while punched in when one punch-in at a
    // time is allowed) and the first-client hint. Runs on every change before any view shows it.
    void applyDerivedStates();
    // Reads the closed time of the picked day (and, when readDeposit, the current project's deposit); false when
    // there is no current project or no database.
    bool readClosedTotals(bool readDeposit);
    // Shows the totals: the closed time with the part of the running charge that falls on the picked day.
    void showTotals(const QDateTime& now);
    // The running charge's start when the window is punched in; invalid otherwise.
    QDateTime runningStart() const;
    // The description of the current project for the tray hint, looked up once per project.
    QString currentProjectDescription();
    // The shown description (not the ID) of the selected row of an account list.
    QString selectedDescription(const PickList& list) const;
    void setPauseCommandsEnabled(bool enabled);
    void setCorrectionCommandsEnabled(bool enabled);
    void addRecentAccount(const QString& line);
    void loadCommentHistory();
    QString commentsFile() const;

    TConfig& m_config;
    Session& m_session;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    QMap<QString, Command> m_commands;
    QHash<QString, std::function<void()>> m_handlers;
    QList<std::pair<QString, std::function<bool()>>> m_enablingRules;
    QList<Menu> m_menus;
    QList<Menu> m_submenus;
    Menu m_trayMenu;
    Mode m_mode = Mode::Normal;
    QString m_levelWord;
    ShellLauncher* m_launcher;
    ProcProcessList m_workstationProcesses;
    const ProcessList* m_processes = &m_workstationProcesses;
    // A sample's error is on screen: the samples that come meanwhile wait for it.
    bool m_trackingErrorShown = false;
    TDM* m_dm = nullptr;
    PunchClock m_punchClock;
    bool m_punchedIn = false;
    // The project the running charge is recorded on.
    QString m_runningProject;
    // A punch of this window is under way: the punch clock's signal needs no refresh.
    bool m_ownPunch = false;
    // The command line closed the charge shown, which stays in view: the change that follows reads only totals.
    bool m_closedElsewhere = false;
    // The in time shown when no punch-in is under way, shown again when a typed one is refused.
    QString m_shownInText;
    // The finished time of the picked day and the project's deposit as last read; the running charge is added to
    // them every second.
    RunningTotals m_totals;
    // The project description of the tray hint and the project it belongs to.
    QString m_describedProject;
    QString m_projectDescription;
};

#pragma once

#include "app/PickList.h"
#include "app/ViewTypes.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <functional>

class Clock;
class ShellLauncher;
class TConfig;
class UserPrompt;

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

    // The three account rows that can be reordered and hidden.
    enum class AccountRow { Client, Project, Task };

    TfrmMain(TConfig& config, UserPrompt& prompt, Clock& clock);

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
    QString sLastProject;
    bool ExitRequested = false;
    bool TrayIconVisible = false;
    bool StayOnTop = false;

    const QList<Menu>& menus() const { return m_menus; }
    const QList<Menu>& submenus() const { return m_submenus; }
    const Menu& trayMenu() const { return m_trayMenu; }
    // The command of that component name; an unknown name is a programming error.
    Command& command(const QString& name);
    const Command& command(const QString& name) const;
    Menu& submenu(const QString& name);

    // The window title: "Chronvale", "Chronvale - " + login, or a mode's title while that mode lasts.
    QString Caption() const;
    void setLevelTitle(const QString& levelWord);
    enum class Mode { Normal, DateEdit, TimeChargeEdit };
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    // The account rows from top to bottom, without the hidden ones; also their tab order.
    QList<AccountRow> visibleRows() const;
    bool itemRowVisible() const;

    // The window is punched in when the in-time field holds text and the out-time field is empty.
    bool IsPunchedIn() const;

    // Applies the settings to the window: row order and visibility, labels, enabled commands and fields.
    void RefreshControls();

    // The language files offered in the language menu: every "*.lng" beside the program.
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

    // Where help pages, web pages and mail links are opened; the desktop's unless a test hands in its own.
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }

    // The user guide page for a help command: the guide beside the program, at an anchor.
    QString HelpPage(const QString& anchor) const;
    static QString SupportAddress() { return QStringLiteral("support@chronvale.example"); }
    static QString WebPageAddress() { return QStringLiteral("https://www.chronvale.example/"); }
    static QString OnlineHelpAddress() { return QStringLiteral("https://www.chronvale.example/help/"); }

    // The menu command chosen by the user (by component name). Commands that are not built yet do nothing.
    void Execute(const QString& commandName);

signals:
    void changed();
    // The view closes the window (after ExitRequested was set where the command ends the program).
    void closeWindow();
    void minimizeRequested();
    void aboutRequested();
    void languageChosen(const QString& languageFile);

private:
    void buildCommands();
    Command& addCommand(const QString& name, const QString& caption, const QString& shortcut = QString());
    void applyProjectListRule();
    bool securityOn() const;
    void sendFeedback();

    TConfig& m_config;
    UserPrompt& m_prompt;
    Clock& m_clock;
    QMap<QString, Command> m_commands;
    QList<Menu> m_menus;
    QList<Menu> m_submenus;
    Menu m_trayMenu;
    Mode m_mode = Mode::Normal;
    QString m_levelWord;
    ShellLauncher* m_launcher;
};

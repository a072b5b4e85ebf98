#pragma once

#include "AccountRows.h"
#include "app/PickList.h"
#include "app/ViewTypes.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

class Clock;
class ShellLauncher;
class TConfig;
class TDM;
class UserPrompt;
class WindowFactory;

// The "Hours Entry" window without widgets: books a block of hours for one account on one date without punching
// in and out. Each record starts at midnight of the chosen date and lasts the typed hours. The window stays open
// for the next entry; the main window reads UpdatedAccounts and the comment list after it closed.
class TfrmHours : public QObject {
    Q_OBJECT
public:
    // The main window's selection and comment history.
    struct Start {
        QString clientId, projectId, taskId;
        QStringList comments;
    };

    using AccountRow = ::AccountRow;

    static constexpr int HelpContext = 50;

    // Fills the account lists (database errors are shown as warnings), selects the start accounts and copies the
    // comment history. The date is today's.
    TfrmHours(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, const Start& start,
              QObject* parent = nullptr);

    bool UpdatedAccounts = false; // a client, project or task was added from this window
    QStringList cboCommentsList;  // the window's comment list; after a save the main window takes a copy
    bool CommentsSaved = false;   // at least one save put a comment into cboCommentsList

    QString Caption = QStringLiteral("Hours Entry");
    QDate DateEdit1;
    bool DateEdit1Enabled = true;
    PickList cboClient;
    PickList cboProject;
    PickList cboTask;
    TextField lblClient;
    TextField lblProject;
    TextField lblTask;
    TextField edtHours;
    TextField cboComments;
    TextField lblStatus;
    bool AutoFill = true;
    Command btnSave;
    Command btnCancel;
    Command btnNewClient;
    Command btnNewProject;
    Command btnNewTask;
    // The menu entries: "Exit1", "Reports1", "DataManager1", "HelpAddHours1", "Contents1", "KeywordSearch1".
    QList<Command> menuCommands;

    // The account rows from top to bottom without the hidden ones; also their tab order.
    QList<AccountRow> visibleRows() const;
    bool IDsInFirstColumn() const;

    QString SelectedClientID() const;
    QString SelectedProjectID() const;
    QString SelectedTaskID() const;

    // The user picked a row of an account list.
    void ClientChosen(int index);
    void ProjectChosen(int index);
    void TaskChosen(int index);

    // The hours field lost the focus: "h:m" is read as hours and minutes, anything else as a decimal number;
    // the field then shows the hours with two decimals. A malformed "h:m" is reported and left as typed.
    void HoursExit();

    // "&Save": checks the entry, writes the record and readies the window for the next entry. Returns false when
    // a check refused or the database failed (after the warning); nothing is written then.
    bool Save();

    // The quick-add buttons ("btnNewClient", "btnNewProject", "btnNewTask").
    void NewAccount(const QString& buttonName);

    // A menu entry or button by component name. "Exit1" and "btnCancel" ask the view to close.
    void Execute(const QString& commandName);
    Command& command(const QString& name);

    // Where help pages are opened; the desktop's unless a test hands in its own.
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }
    TConfig& config() const { return m_config; }
    UserPrompt& prompt() const { return m_prompt; }

signals:
    void changed();
    void closeWindow();

private:
    // Refills the three lists, keeping the selections where the rows still exist.
    void refillAccounts();
    void reloadTasks(const QString& projectId);
    // The typed hours as a number; throws ChvError with the conversion message.
    double typedHours() const;
    bool refuse(const QString& text);
    bool securityOn() const;
    QString helpPage(const QString& anchor) const;

    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    ShellLauncher* m_launcher;
    // The exact hours behind the two-decimal text the field shows after "h:m" was typed, so that 7:20 is
    // booked as 7 hours 20 minutes rather than as the rounded 7.33.
    QString m_shownHoursText;
    double m_shownHours = 0;
};

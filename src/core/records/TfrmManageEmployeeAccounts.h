#pragma once

#include "app/ViewTypes.h"
#include "data/AssignmentRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ShellLauncher;
class TConfig;
class TDM;
class UserPrompt;

// Which accounts the assignment window hands out to logins; chosen by the command that opens it.
enum TAccountType : int { atClient, atProject, atTask };

// One top-level node of the assignment tree: a login and the accounts assigned to it, in the order shown.
struct AssignedLogin {
    QString LoginID;
    QStringList Accounts;
    bool Expanded = false;
};

// The user-assignment window without widgets: the logins of the system with the clients, projects or tasks
// assigned to each, and the active accounts that can be handed to a login. Every assignment is one row of
// UserClients, UserProjects or UserTasks; once such a table holds a row, the account lists of every login are
// restricted to that login's assignments.
class TfrmManageEmployeeAccounts : public QObject {
    Q_OBJECT
public:
    TfrmManageEmployeeAccounts(TConfig& config, TDM& dm, UserPrompt& prompt, TAccountType type,
                               QObject* parent = nullptr);

    const TAccountType AccountType;
    QString Caption = QStringLiteral("Manage User Accounts");
    TextField lblUsers{QStringLiteral("Users"), true, true, QString()};
    TextField lblAccount{QStringLiteral("Account"), true, true, QString()};
    // The hints of the tree and of the account list.
    QString tvUsersHint;
    QString lbAccountsHint;
    int HelpContext = 0;
    // The tree: one entry per login of the login source, each with its assignments.
    QList<AssignedLogin> Users;
    // The active accounts that can be assigned, by ID.
    QStringList Accounts;
    // The focused tree node: a login index, and an account index within it or -1 for the login node itself.
    int CurrentLogin = -1;
    int CurrentAccount = -1;
    // The accounts selected in the account list.
    QStringList SelectedAccounts;
    // The tree's pop-up command; enabled only while an account node is the current one.
    Command Delete1{QStringLiteral("Delete1"), QStringLiteral("&Delete"), QStringLiteral("Del"), QString(), false};
    Command btnAssign{QStringLiteral("btnAssign"), QStringLiteral("&Assign"), QString(),
                      QStringLiteral("Assign the selected accounts to the selected user"), false};
    Command btnHelp{QStringLiteral("btnHelp"), QStringLiteral("&Help"), QString(), QStringLiteral("Get help")};
    Command btnOK{QStringLiteral("btnOK"), QStringLiteral("&OK"), QString(), QStringLiteral("Exit")};

    // The table whose logins make up the tree: the work groups when security limits logins to them, the logins of
    // table Security when security forces a log-in, otherwise the desktop users.
    static LoginTable LoginSource(TConfig& config);

    // Sets the captions, hints and help context of the mode and loads the logins, the active accounts and the
    // assignments. A database error is shown as a warning and leaves the lists with what was read.
    void FormShow();

    // Moves the focus to a tree node (account -1 for the login node) and updates the commands.
    void SelectNode(int loginIndex, int accountIndex);
    // The user changed the selection of the account list.
    void SelectAccounts(const QStringList& accounts);
    // The keyboard's way of a drop: assigns the selected accounts to the login of the current node.
    int AssignSelected();

    // Assigns the accounts to the login at loginIndex: an account the login already shows (in any letter case)
    // is skipped, the others are stored (unless the exact row exists) and added below the login, which is then
    // expanded. Returns the number of accounts added. A database error is shown as a warning; the accounts
    // stored before it stay, the failing one and the rest are not added. An index that is no login does nothing.
    int Assign(int loginIndex, const QStringList& accounts);
    // The same for the login node with exactly this ID.
    int Assign(const QString& login, const QStringList& accounts);

    // Removes one assignment after the user's Yes to "Are you sure you wish to delete this item?". Returns
    // whether it was removed; a database error is shown as a warning and keeps the node.
    bool Remove(const QString& login, const QString& account);
    // The pop-up command: removes the current account node.
    bool DeleteCurrent();

    void Help();
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }

    TConfig& config() const { return m_config; }

signals:
    void changed();

private:
    AssignedAccount kind() const;
    QString term() const;
    int indexOfLogin(const QString& login) const;
    void loadLogins();
    void loadAccounts();
    void loadAssignments();
    void updateCommands();
    void warn(const QString& text);

    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
    ShellLauncher* m_launcher;
};

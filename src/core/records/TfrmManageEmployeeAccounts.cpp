/*
 * Keeps the assignment of clients, projects or tasks to logins for one account type, as a tree of
 * logins, each holding its assigned account IDs, beside a list of active account IDs. FormShow
 * must run first: it resets the state and loads the logins, the accounts and the stored
 * assignments. SelectNode and SelectAccounts record what the view selected, and updateCommands
 * derives from that whether Delete1 and btnAssign are on. Assign and Remove write to the database
 * first and change the tree only afterwards, and every change emits changed for the view.
 */
#include "TfrmManageEmployeeAccounts.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "security/SecurityHelp.h"
#include "security/TSecure.h"

#include <QHash>

TfrmManageEmployeeAccounts::TfrmManageEmployeeAccounts(TConfig& config, TDM& dm, UserPrompt& prompt, TAccountType type,
                                                       QObject* parent)
    : QObject(parent)
    , AccountType(type)
    , m_config(config)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_launcher(&DesktopShellLauncher::instance()) {
    // Each account type opens its own help topic: client 230, project 240, anything else 250.
    HelpContext = type == atClient ? 230 : type == atProject ? 240 : 250;
}

AssignedAccount TfrmManageEmployeeAccounts::kind() const {
    // Any type other than client or project is handled as a task.
    switch (AccountType) {
    case atClient:
        return AssignedAccount::Client;
    case atProject:
        return AssignedAccount::Project;
    case atTask:
        break;
    }
    return AssignedAccount::Task;
}

QString TfrmManageEmployeeAccounts::term() const {
    switch (AccountType) {
    case atClient:
        return m_config.ClientTerm;
    case atProject:
        return m_config.ProjectTerm;
    case atTask:
        break;
    }
    return m_config.TaskTerm;
}

LoginTable TfrmManageEmployeeAccounts::LoginSource(TConfig& config) {
    // Work groups win over forced login when both are set; without security the desktop's users
    // are listed.
    if (config.Security && config.LimitToWkgrp)
        return LoginTable::WorkGroups;
    if (config.Security && config.ForceLogin)
        return LoginTable::Logins;
    return LoginTable::DesktopUsers;
}

void TfrmManageEmployeeAccounts::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

void TfrmManageEmployeeAccounts::FormShow() {
    // The plural is the term with an "s" added before translation, e.g. a project term "Job" gives
    // "Jobs".
    const QString plural = Translate(term() + QLatin1Char('s'));
    Caption = Translate(QStringLiteral("Manage User")) + QLatin1Char(' ') + plural;
    lblAccount.text = plural;
    // For tasks only the account list shows a hint.
    if (AccountType == atTask) {
        tvUsersHint.clear();
        lbAccountsHint = Translate(QStringLiteral("Drag task to a user"));
    } else {
        lbAccountsHint = Translate(QStringLiteral("Drag")) + QLatin1Char(' ') + term() + QLatin1Char(' ') +
                         Translate(QStringLiteral("to a user"));
        tvUsersHint = lbAccountsHint;
    }
    Users.clear();
    Accounts.clear();
    SelectedAccounts.clear();
    CurrentLogin = -1;
    CurrentAccount = -1;
    // The three loads run in order, and a failure skips the ones after it, e.g. a failed account
    // read leaves the tree without assignments; whatever was loaded stays.
    try {
        loadLogins();
        loadAccounts();
        loadAssignments();
    } catch (const ChvError& error) {
        warn(error.message());
    }
    updateCommands();
    emit changed();
}

void TfrmManageEmployeeAccounts::loadLogins() {
    // A login that belongs to several work groups is still one node.
    for (const QString& login : ReadLoginIDs(m_dm, LoginSource(m_config)))
        Users.append(AssignedLogin{login, {}, false});
}

void TfrmManageEmployeeAccounts::loadAccounts() {
    Accounts = ReadActiveAccountIDs(m_dm, kind());
}

void TfrmManageEmployeeAccounts::loadAssignments() {
    // Maps each login to its node index, matched by exact text.
    QHash<QString, int> nodes;
    for (int i = 0; i < Users.size(); ++i)
        nodes.insert(Users.at(i).LoginID, i);
    // Rows of a login outside the login source stay in the table but are not shown.
    for (const Assignment& assignment : ReadAssignments(m_dm, kind())) {
        const auto node = nodes.constFind(assignment.loginId);
        if (node != nodes.cend())
            Users[node.value()].Accounts << assignment.accountId;
    }
}

int TfrmManageEmployeeAccounts::indexOfLogin(const QString& login) const {
    for (int i = 0; i < Users.size(); ++i) {
        if (Users.at(i).LoginID == login)
            return i;
    }
    return -1;
}

void TfrmManageEmployeeAccounts::updateCommands() {
    const bool onLogin = CurrentLogin >= 0 && CurrentLogin < Users.size();
    // Delete1 needs a login node and an account inside it; btnAssign needs a login and at least
    // one picked account.
    Delete1.enabled = onLogin && CurrentAccount >= 0 && CurrentAccount < Users.at(CurrentLogin).Accounts.size();
    btnAssign.enabled = onLogin && !SelectedAccounts.isEmpty();
}

void TfrmManageEmployeeAccounts::SelectNode(int loginIndex, int accountIndex) {
    // Out-of-range indices clear the selection rather than being kept, e.g. SelectNode(0, 5) on a
    // login with two accounts selects the login itself.
    CurrentLogin = loginIndex >= 0 && loginIndex < Users.size() ? loginIndex : -1;
    CurrentAccount = CurrentLogin >= 0 && accountIndex >= 0 && accountIndex < Users.at(CurrentLogin).Accounts.size()
                         ? accountIndex
                         : -1;
    updateCommands();
}

void TfrmManageEmployeeAccounts::SelectAccounts(const QStringList& accounts) {
    SelectedAccounts = accounts;
    updateCommands();
}

int TfrmManageEmployeeAccounts::Assign(int loginIndex, const QStringList& accounts) {
    if (loginIndex < 0 || loginIndex >= Users.size())
        return 0;
    AssignedLogin& node = Users[loginIndex];
    int added = 0;
    try {
        for (const QString& account : accounts) {
            // Empty IDs and IDs the node already shows, in any case, are skipped; an ID given
            // twice is added once, since the first pass puts it into the node.
            if (account.isEmpty() || node.Accounts.contains(account, Qt::CaseInsensitive))
                continue;
            // The node is added only once the row is stored, so the tree never shows an assignment that is not.
            const Assignment assignment{node.LoginID, account};
            // A row that already exists is not inserted again but is still shown, so the tree
            // catches up with the table.
            if (!AssignmentExists(m_dm, kind(), assignment))
                InsertAssignment(m_dm, kind(), assignment);
            node.Accounts << account;
            ++added;
        }
    } catch (const ChvError& error) {
        warn(error.message());
    }
    // The login is opened and selected even when nothing was added.
    node.Expanded = true;
    CurrentLogin = loginIndex;
    CurrentAccount = -1;
    updateCommands();
    emit changed();
    return added;
}

int TfrmManageEmployeeAccounts::Assign(const QString& login, const QStringList& accounts) {
    return Assign(indexOfLogin(login), accounts);
}

int TfrmManageEmployeeAccounts::AssignSelected() {
    if (!btnAssign.enabled)
        return 0;
    return Assign(CurrentLogin, SelectedAccounts);
}

bool TfrmManageEmployeeAccounts::Remove(const QString& login, const QString& account) {
    const int loginIndex = indexOfLogin(login);
    if (loginIndex < 0)
        return false;
    // The account is found by exact text; a login or account that is not in the tree returns false
    // without asking.
    const qsizetype accountIndex = Users.at(loginIndex).Accounts.indexOf(account);
    if (accountIndex < 0)
        return false;
    if (ShowConfirmation(m_prompt, QStringLiteral("Are you sure you wish to delete this item?")) != PromptButton::Yes)
        return false;
    try {
        DeleteAssignment(m_dm, kind(), {login, account});
    } catch (const ChvError& error) {
        warn(error.message());
        return false;
    }
    // The node loses the account only after the row was deleted.
    Users[loginIndex].Accounts.removeAt(accountIndex);
    CurrentLogin = loginIndex;
    CurrentAccount = -1;
    updateCommands();
    emit changed();
    return true;
}

bool TfrmManageEmployeeAccounts::DeleteCurrent() {
    // Delete1 is on only while updateCommands found both indices in range, so the two lookups
    // below stay inside the lists.
    if (!Delete1.enabled)
        return false;
    const AssignedLogin& node = Users.at(CurrentLogin);
    return Remove(node.LoginID, node.Accounts.at(CurrentAccount));
}

void TfrmManageEmployeeAccounts::Help() {
    // m_launcher is the desktop launcher set in the constructor.
    ShowHelpTopic(m_config, m_prompt, HelpContext, *m_launcher);
}

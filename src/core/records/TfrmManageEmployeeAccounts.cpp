#include "TfrmManageEmployeeAccounts.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "security/SecurityHelp.h"
#include "security/TSecure.h"

#include <QHash>
#include <QSqlQuery>

TfrmManageEmployeeAccounts::TfrmManageEmployeeAccounts(TConfig& config, TDM& dm, UserPrompt& prompt, TAccountType type,
                                                       QObject* parent)
    : QObject(parent)
    , AccountType(type)
    , m_config(config)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_launcher(&DesktopShellLauncher::instance()) {
    HelpContext = type == atClient ? 230 : type == atProject ? 240 : 250;
}

TfrmManageEmployeeAccounts::Tables TfrmManageEmployeeAccounts::tables() const {
    switch (AccountType) {
    case atClient:
        return {QStringLiteral("Clients"), QStringLiteral("ClientID"), QStringLiteral("UserClients")};
    case atProject:
        return {QStringLiteral("Projects"), QStringLiteral("ProjectID"), QStringLiteral("UserProjects")};
    case atTask:
        break;
    }
    return {QStringLiteral("Tasks"), QStringLiteral("TaskID"), QStringLiteral("UserTasks")};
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

QString TfrmManageEmployeeAccounts::LoginSource(TConfig& config) {
    if (config.Security && config.LimitToWkgrp)
        return QStringLiteral("WorkGrp");
    if (config.Security && config.ForceLogin)
        return QStringLiteral("Security");
    return QStringLiteral("Users");
}

void TfrmManageEmployeeAccounts::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

void TfrmManageEmployeeAccounts::FormShow() {
    const QString plural = Translate(term() + QLatin1Char('s'));
    Caption = Translate(QStringLiteral("Manage User")) + QLatin1Char(' ') + plural;
    lblAccount.text = plural;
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
    QSqlQuery query =
        m_dm.exec(QStringLiteral("SELECT DISTINCT LoginID FROM %1 ORDER BY LoginID").arg(LoginSource(m_config)));
    while (query.next())
        Users.append(AssignedLogin{query.value(0).toString(), {}, false});
}

void TfrmManageEmployeeAccounts::loadAccounts() {
    const Tables names = tables();
    QSqlQuery query =
        m_dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE Active = ? ORDER BY %1").arg(names.key, names.accounts),
                  {m_config.SQLTrue.toInt()});
    while (query.next())
        Accounts << query.value(0).toString();
}

void TfrmManageEmployeeAccounts::loadAssignments() {
    const Tables names = tables();
    QHash<QString, int> nodes;
    for (int i = 0; i < Users.size(); ++i)
        nodes.insert(Users.at(i).LoginID, i);
    QSqlQuery query =
        m_dm.exec(QStringLiteral("SELECT LoginID, %1 FROM %2 ORDER BY LoginID, %1").arg(names.key, names.assignments));
    // Rows of a login outside the login source stay in the table but are not shown.
    while (query.next()) {
        const auto node = nodes.constFind(query.value(0).toString());
        if (node != nodes.cend())
            Users[node.value()].Accounts << query.value(1).toString();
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
    Delete1.enabled = onLogin && CurrentAccount >= 0 && CurrentAccount < Users.at(CurrentLogin).Accounts.size();
    btnAssign.enabled = onLogin && !SelectedAccounts.isEmpty();
}

void TfrmManageEmployeeAccounts::SelectNode(int loginIndex, int accountIndex) {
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
    const Tables names = tables();
    AssignedLogin& node = Users[loginIndex];
    const QString exists =
        QStringLiteral("SELECT Rate FROM %1 WHERE LoginID = ? AND %2 = ?").arg(names.assignments, names.key);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (LoginID, %2) VALUES (?, ?)").arg(names.assignments, names.key);
    int added = 0;
    try {
        for (const QString& account : accounts) {
            if (account.isEmpty() || node.Accounts.contains(account, Qt::CaseInsensitive))
                continue;
            // The node is added only once the row is stored, so the tree never shows an assignment that is not.
            if (!m_dm.hasRow(exists, {node.LoginID, account}))
                m_dm.exec(insert, {node.LoginID, account});
            node.Accounts << account;
            ++added;
        }
    } catch (const ChvError& error) {
        warn(error.message());
    }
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
    const qsizetype accountIndex = Users.at(loginIndex).Accounts.indexOf(account);
    if (accountIndex < 0)
        return false;
    if (ShowConfirmation(m_prompt, QStringLiteral("Are you sure you wish to delete this item?")) != PromptButton::Yes)
        return false;
    const Tables names = tables();
    try {
        m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE LoginID = ? AND %2 = ?").arg(names.assignments, names.key),
                  {login, account});
    } catch (const ChvError& error) {
        warn(error.message());
        return false;
    }
    Users[loginIndex].Accounts.removeAt(accountIndex);
    CurrentLogin = loginIndex;
    CurrentAccount = -1;
    updateCommands();
    emit changed();
    return true;
}

bool TfrmManageEmployeeAccounts::DeleteCurrent() {
    if (!Delete1.enabled)
        return false;
    const AssignedLogin& node = Users.at(CurrentLogin);
    return Remove(node.LoginID, node.Accounts.at(CurrentAccount));
}

void TfrmManageEmployeeAccounts::Help() {
    ShowHelpTopic(m_config, m_prompt, HelpContext, *m_launcher);
}

/*
 * Carries out the main window's security commands against the shared Session. Each command first
 * checks that the data module is connected. It then opens the login window through WindowFactory,
 * and an accepted login replaces the session's login through TakeLogin. Login and Logout report
 * the title and menu changes back as an Outcome. At start-up the order is StartUpLogin, then
 * GreetAdministrator, then WorkGroupGate.
 */
#include "LoginSession.h"

#include "Logins.h"
#include "TSecure.h"
#include "WorkGroups.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WindowFactory.h"
#include "data/TDM.h"

LoginSession::LoginSession(TConfig& config, Session& session, UserPrompt& prompt, WindowFactory& windows, TDM* dm)
    : m_config(config)
    , m_session(session)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_dm(dm) {}

// A null m_dm or a disconnected one makes Login, Logout, ChangePassword and the editor of
// ManageSecurity do nothing.
bool LoginSession::databaseReady() const {
    return m_dm && m_dm->isConnected();
}

bool LoginSession::openLogin() {
    const std::optional<Session> opened = m_windows.openLogin(false);
    // A cancelled window leaves the session untouched.
    if (!opened)
        return false;
    m_session.TakeLogin(*opened);
    return true;
}

bool LoginSession::StartUpLogin() {
    // Row filters follow the login by themselves (ApplyLoginFilter is asked whenever a query is built).
    return openLogin();
}

void LoginSession::GreetAdministrator() {
    ShowNotice(m_prompt, QStringLiteral("Logged in as Administrator."));
}

bool LoginSession::WorkGroupGate() {
    // The gate is open unless security, forced login and the work-group limit are all on and the
    // login is not an administrator.
    if (!m_config.Security || !m_config.ForceLogin || m_session.IsAdmin() || !m_config.LimitToWkgrp)
        return true;
    // A gate that cannot be checked stays shut.
    bool member = false;
    // If the database is not ready or the check throws, member stays false. After any error
    // message, the permission warning is shown and false is returned.
    if (databaseReady()) {
        try {
            member = HasWorkGroup(*m_dm);
        } catch (const ChvError& error) {
            ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        }
    }
    if (member)
        return true;
    ShowMessageBox(m_prompt, QStringLiteral("You don't have the workgroup permissions needed to use this program."),
                   MessageIcon::Warning);
    return false;
}

std::optional<LoginSession::Outcome> LoginSession::Login() {
    // nullopt means not ready. An Outcome with accepted false means the login window was
    // cancelled.
    if (!databaseReady())
        return std::nullopt;
    const QString previous = m_session.LoginID;
    Outcome outcome;
    if (!openLogin())
        return outcome;
    outcome.accepted = true;
    QString message;
    // For example, level "M" gives the notice "Logged in as Manager." and the translated word
    // "Mgr".
    if (m_session.SecurityLevel == QLatin1String("A")) {
        message = QStringLiteral("Logged in as Administrator.");
        outcome.levelWord = Translate(QStringLiteral("Admin"));
    } else if (m_session.SecurityLevel == QLatin1String("M")) {
        message = QStringLiteral("Logged in as Manager.");
        outcome.levelWord = Translate(QStringLiteral("Mgr"));
    } else if (m_session.SecurityLevel == QLatin1String("U")) {
        message = QStringLiteral("Logged in as User.");
        outcome.levelWord = Translate(QStringLiteral("User"));
    }
    if (!message.isEmpty()) {
        ShowNotice(m_prompt, message);
        outcome.retitle = true;
    } else if (m_session.LoginID != previous) {
        outcome.retitle = true; // another level letter: no greeting, the title names the login
    }
    return outcome;
}

std::optional<LoginSession::Outcome> LoginSession::Logout() {
    if (!databaseReady())
        return std::nullopt;
    // Both values are read before the session changes, so the greeting and retitle compare against
    // the login that was logged out.
    const bool wasAdmin = m_session.IsAdmin();
    const QString previous = m_session.LoginID;
    m_session.SecurityLevel = QStringLiteral("U");
    Outcome outcome;
    // Without a forced login, nobody is logged in afterwards. Because levelWord is empty, the
    // title goes back to the login form.
    if (!m_config.ForceLogin) {
        m_session.LoginID.clear();
        // Nobody is logged in now: the title no longer names a level.
        outcome.retitle = true;
        return outcome;
    }
    // Cancelled: the session keeps level "U" and the old LoginID.
    if (!openLogin()) {
        outcome.endProgram = true;
        return outcome;
    }
    outcome.accepted = true;
    if (m_session.IsAdmin()) {
        ShowNotice(m_prompt, QStringLiteral("Logged in as Administrator."));
        outcome.retitle = true;
        outcome.levelWord = Translate(QStringLiteral("Admin"));
        return outcome;
    }
    if (wasAdmin)
        ShowNotice(m_prompt, QStringLiteral("Logged out as Administrator."));
    // If the same non-administrator logs in again, retitle stays false.
    outcome.retitle = wasAdmin || m_session.LoginID != previous;
    return outcome;
}

void LoginSession::ChangePassword() {
    if (!databaseReady())
        return;
    m_windows.openChangePassword(m_session.LoginID, false);
}

void LoginSession::ManageSecurity() {
    // With security off, anyone may open the editor.
    if (m_config.Security && !m_session.IsAdmin()) {
        ShowMessageBox(m_prompt, QStringLiteral("Only administrators may view this table."), MessageIcon::Warning);
        return;
    }
    if (databaseReady())
        m_windows.openManageSecurity();
}

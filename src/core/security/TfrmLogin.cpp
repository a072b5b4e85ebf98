/*
 * Runs the login dialog's steps. FormShow refills the login list, and OK maps the typed login onto
 * a listed entry, validates the password, and turns the result into an Outcome. A successful login
 * with the default password must go through the modal change-password window before Opened is set.
 * The single-attempt flag decides whether a failure reopens the form or ends it.
 */
#include "TfrmLogin.h"

#include "Logins.h"
#include "SecurityLog.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/WindowFactory.h"
#include "data/AccountLists.h"
#include "data/TDM.h"

TfrmLogin::TfrmLogin(TDM& dm, UserPrompt& prompt, WindowFactory& windows, bool singleAttempt, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_singleAttempt(singleAttempt) {
    setObjectName(QStringLiteral("frmLogin"));
}

QString TfrmLogin::FocusedField() const {
    return LoginFocussed ? QStringLiteral("cboLoginID") : QStringLiteral("edtPassword");
}

void TfrmLogin::FormShow() {
    // The list offers the Administrator that the first "&OK" on an empty table would create.
    try {
        EnsureAdministrator(m_dm);
    } catch (const ChvError& error) {
        // "&OK" tries again and shows the reason.
        qCWarning(lcSecurity) << "could not make sure of an administrator:" << error.message();
    }
    LoadLoginList(m_dm, cboLoginIDItems);
    const QString last = m_dm.config().LastLogin;
    // The last login is preselected only if it still exists; otherwise the field keeps its current
    // text.
    if (cboLoginIDItems.contains(last))
        cboLoginID.text = last;
    edtPassword.text.clear();
    emit changed();
}

// focusLogin picks which field gets the focus: true after an unknown login, false after a wrong
// password.
TfrmLogin::Outcome TfrmLogin::failed(const QString& message, bool focusLogin) {
    ShowMessageBox(m_prompt, message, MessageIcon::Warning);
    LoginFocussed = focusLogin;
    if (m_singleAttempt)
        return Outcome::Refused;
    FormShow();
    return Outcome::ShowAgain;
}

TfrmLogin::Outcome TfrmLogin::OK() {
    QString loginId;
    // The lookup ignores case, so typing "administrator" selects "Administrator", and the field is
    // rewritten to the listed spelling. An unlisted entry leaves loginId empty, and that empty id
    // is what gets validated.
    for (const QString& entry : std::as_const(cboLoginIDItems)) {
        if (entry.compare(cboLoginID.text, Qt::CaseInsensitive) == 0) {
            loginId = entry;
            cboLoginID.text = entry;
            break;
        }
    }
    // Cleared so that a session from an earlier accepted attempt is never left behind after a
    // failed one.
    Opened.reset();
    LoginAttempt attempt;
    try {
        attempt = ValidateLogin(m_dm, loginId, edtPassword.text);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        emit changed();
        // Unlike failed(), this path does not call FormShow, so the typed login and password
        // remain for a retry.
        return m_singleAttempt ? Outcome::Refused : Outcome::ShowAgain;
    }
    switch (attempt.result) {
    case LoginAccepted:
        // The check uses the typed text. When the change window reports no change, Opened stays
        // empty and no message is shown.
        if (IsDefaultPassword(m_dm.config(), edtPassword.text) && !m_windows.openChangePassword(loginId, true)) {
            // Without a new password the login does not count.
            LoginFocussed = false;
            if (m_singleAttempt)
                return Outcome::Refused;
            FormShow();
            return Outcome::ShowAgain;
        }
        edtPassword.text.clear();
        Opened = attempt.opened;
        return Outcome::Accepted;
    case LoginWrongPassword:
        return failed(QStringLiteral("Invalid Password."), false);
    // Covers LoginUnknown and any other result value.
    default:
        return failed(QStringLiteral("Invalid Login."), true);
    }
}

TConfig& TfrmLogin::config() const {
    return m_dm.config();
}

/*
 * Validates the three password fields in a fixed order and, only when all checks pass, asks
 * ChangeLoginPassword to verify the old password and store the new one. Every failure goes through
 * refuse, which warns, moves the focus and notifies the view.
 */
#include "TfrmChangePassword.h"

#include "Logins.h"
#include "SecurityHelp.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "data/TDM.h"

TfrmChangePassword::TfrmChangePassword(TDM& dm, UserPrompt& prompt, const QString& loginId, bool replaceDefault,
                                       QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_loginId(loginId)
    , m_replaceDefault(replaceDefault)
    , m_launcher(&DesktopShellLauncher::instance()) {
    setObjectName(QStringLiteral("frmChangePassword"));
}

// Always returns false, so a check can refuse and return in a single statement.
bool TfrmChangePassword::refuse(const QString& message) {
    ShowMessageBox(m_prompt, message, MessageIcon::Warning);
    FocusedField = QStringLiteral("edtNewPassword");
    emit changed();
    return false;
}

// Order of checks: the fields must match, then neither may be blank after trimming, then the new
// password may not be the default; only then is the database touched.
bool TfrmChangePassword::OK() {
    if (edtNewPassword.text != edtConfirmPassword.text)
        return refuse(QStringLiteral("Passwords do not match."));
    // Blanks around a password do not count, so a password of blanks only is a blank one.
    if (PasswordAsTyped(edtNewPassword.text).isEmpty() || PasswordAsTyped(edtConfirmPassword.text).isEmpty())
        return refuse(QStringLiteral("Passwords cannot be blank."));
    // The default check applies only when this window was opened to replace the default password.
    if (m_replaceDefault && IsDefaultPassword(m_dm.config(), edtNewPassword.text))
        return refuse(QStringLiteral("The new password must differ from the default password."));
    bool changedPassword = false;
    try {
        changedPassword = ChangeLoginPassword(m_dm, m_loginId, edtOldPassword.text, edtNewPassword.text);
    } catch (const ChvError& error) {
        return refuse(error.message());
    }
    // False covers both an unknown login and a wrong old password; both get the same message.
    if (!changedPassword)
        return refuse(QStringLiteral("Invalid password."));
    ShowNotice(m_prompt, QStringLiteral("Password changed."));
    return true;
}

void TfrmChangePassword::Help() {
    ShowHelpTopic(m_dm.config(), m_prompt, HelpContext, *m_launcher);
}

TConfig& TfrmChangePassword::config() const {
    return m_dm.config();
}

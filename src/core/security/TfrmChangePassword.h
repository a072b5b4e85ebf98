#pragma once

#include "app/ShellHelpers.h"
#include "app/ViewTypes.h"
#include "security/Logins.h"

#include <QObject>

class TConfig;
class TDM;
class UserPrompt;

// The window "Change Password" without widgets: a login changes its own password by giving the old one and
// the new one twice.
class TfrmChangePassword : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 280;
    static constexpr int PasswordMaxLength = ::PasswordMaxLength;

    // replaceDefault: opened by the login window because the login used the built-in default password, which
    // the new password may not be.
    TfrmChangePassword(TDM& dm, UserPrompt& prompt, const QString& loginId, bool replaceDefault = false,
                       QObject* parent = nullptr);

    QString Caption = QStringLiteral("Change Password");
    TextField lblOldPassword{QStringLiteral("Enter o&ld password:"), true, true, QString()};
    TextField lblNewPassword{QStringLiteral("Enter &new password:"), true, true, QString()};
    TextField lblConfirmPassword{QStringLiteral("&Re-enter new password:"), true, true, QString()};
    // All three shown masked.
    TextField edtOldPassword;
    TextField edtNewPassword;
    TextField edtConfirmPassword;
    Command btnOK{QStringLiteral("btnOK"), QStringLiteral("&OK"), QString(), QString()};
    Command btnCancel{QStringLiteral("btnCancel"), QStringLiteral("&Cancel"), QString(), QString()};
    Command btnHelp{QStringLiteral("btnHelp"), QStringLiteral("&Help"), QString(), QString()};
    // The component that gets the focus.
    QString FocusedField = QStringLiteral("edtOldPassword");

    const QString& loginId() const { return m_loginId; }

    // Checks the entries and replaces the password; true when it was changed and the window closes. Every
    // refusal is shown and leaves the window open with the focus on the new password.
    bool OK();
    void Help();
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }

    // The settings of the data module (language, AutoFill, the program folder).
    TConfig& config() const;

signals:
    void changed();

private:
    bool refuse(const QString& message);

    TDM& m_dm;
    UserPrompt& m_prompt;
    QString m_loginId;
    bool m_replaceDefault;
    ShellLauncher* m_launcher;
};

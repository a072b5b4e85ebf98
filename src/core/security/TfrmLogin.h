#pragma once

#include "app/ViewTypes.h"
#include "security/Logins.h"

#include <QObject>
#include <QStringList>
#include <optional>

class TConfig;
class TDM;
class UserPrompt;
class WindowFactory;

// The login window ("Log In") without widgets: the login list, the password and the two buttons. A wrong
// password or an unknown login is reported and the window shows itself again (refilled, password emptied)
// until a login is accepted or the user cancels; with a single attempt it gives up after the first failure. A
// login with the built-in default password must replace it first (the "Change Password" window, modally); when
// that window is cancelled the login fails like a wrong password, without a message. The window does not touch
// the program's session: an accepted login leaves the session it opens in Opened, for the caller to take.
class TfrmLogin : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 280;
    static constexpr int PasswordMaxLength = ::PasswordMaxLength;

    // What "&OK" leads to: close with success, stay open for another attempt, or close without a login.
    enum class Outcome { Accepted, ShowAgain, Refused };

    TfrmLogin(TDM& dm, UserPrompt& prompt, WindowFactory& windows, bool singleAttempt = false,
              QObject* parent = nullptr);

    QString Caption = QStringLiteral("Log In");
    TextField lblLoginID{QStringLiteral("Enter &LoginID:"), true, false, QString()};
    TextField lblPassword{QStringLiteral("Enter &password:"), true, true, QString()};
    // The editable login list: its text and its entries.
    TextField cboLoginID{QStringLiteral("Administrator"), true, true, QString()};
    QStringList cboLoginIDItems;
    TextField edtPassword; // shown masked
    Command btnOK{QStringLiteral("btnOK"), QStringLiteral("&OK"), QString(), QString()};
    Command btnCancel{QStringLiteral("btnCancel"), QStringLiteral("&Cancel"), QString(), QString()};
    // Set after an unknown login: the login field, not the password, gets the focus.
    bool LoginFocussed = false;
    // The session of the accepted login; empty until "&OK" accepts one.
    std::optional<Session> Opened;

    // The component that gets the focus: "cboLoginID" or "edtPassword".
    QString FocusedField() const;

    // Every show: makes sure of an administrator (see EnsureAdministrator), fills the login list, selects
    // LastLogin when the list holds it and empties the password.
    void FormShow();
    // Takes the login as the list writes it (found without regard to case; an unlisted one is unknown) and
    // checks the password.
    Outcome OK();

    // The settings of the data module (language, AutoFill, the program folder).
    TConfig& config() const;

signals:
    void changed();

private:
    Outcome failed(const QString& message, bool focusLogin);

    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    bool m_singleAttempt;
};

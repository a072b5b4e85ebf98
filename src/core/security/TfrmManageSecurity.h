#pragma once

#include "app/ShellHelpers.h"
#include "app/ViewTypes.h"
#include "security/Logins.h"

#include <QObject>
#include <QStringList>

class TConfig;
class TDM;
class UserPrompt;

// The login-account editor ("Manage Security") without widgets: choose a login from the list, create, edit,
// save and delete logins with their password and level. Stored passwords are never shown: the password field
// takes a new one, and left empty while editing it keeps the stored one.
class TfrmManageSecurity : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 200;
    static constexpr int LoginIDMaxLength = 15;
    static constexpr int PasswordMaxLength = ::PasswordMaxLength;
    static constexpr int LevelMaxLength = 1;

    TfrmManageSecurity(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

    QString Caption = QStringLiteral("Manage Security");
    TextField lblLoginID{QStringLiteral("&Login ID:"), true, true, QString()};
    TextField lblPassword{QStringLiteral("&Password:"), true, true, QString()};
    TextField lblLevel{QStringLiteral("Le&vel:"), true, true, QString()};
    // The list for choosing a login; while a login is created or edited the text field edtLoginID takes its
    // place (Editing).
    QStringList cboLoginIDItems;
    int cboLoginIDIndex = -1;
    TextField edtLoginID{QString(), true, false, QString()};
    bool Editing = false;
    TextField edtPassword;
    QStringList cboLevelItems{QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("U")};
    // The level letter (or empty for none); the list shows each letter by its name.
    TextField cboLevel;
    // "Administrator", "Manager", "User" for "A", "M", "U" (translated); any other letter as itself.
    static QString LevelName(const QString& level);
    // Password and level can be changed only while editing.
    bool FieldsReadOnly = true;
    // Both lists complete what is typed when the AutoFill setting is on.
    bool AutoComplete = true;
    Command btnNew{QStringLiteral("btnNew"), QStringLiteral("&New"), QString(),
                   QStringLiteral("Clear fields to enter new login ID")};
    Command btnEdit{QStringLiteral("btnEdit"), QStringLiteral("&Edit"), QString(),
                    QStringLiteral("Edit the current login ID"), false};
    Command btnSave{QStringLiteral("btnSave"), QStringLiteral("&Save"), QString(),
                    QStringLiteral("Save changes to the current login ID"), false};
    Command btnDelete{QStringLiteral("btnDelete"), QStringLiteral("&Delete"), QString(),
                      QStringLiteral("Delete the current login ID"), false};
    Command btnHelp{QStringLiteral("btnHelp"), QStringLiteral("&Help"), QString(), QString()};
    Command btnOK{QStringLiteral("btnOK"), QStringLiteral("&OK"), QString(), QStringLiteral("Exit")};
    // The login being edited (empty while a new one is entered).
    QString sOldLoginID;
    // The component that gets the focus, and whether the login text is to be selected in it.
    QString FocusedField;
    bool SelectLoginText = false;

    // The chosen entry of the login list; empty when none.
    QString ChosenLogin() const;

    // Fills the login list and loads its first entry.
    void FormShow();
    // The user picked an entry of the list.
    void SelectLogin(int index);
    // Shows the login's level and enables Edit and Delete; an unknown login clears the fields.
    void LoadLogin(const QString& loginId);
    void New();
    // The login field lost the focus: with a login typed, Save is enabled and the password is next.
    void LoginFieldExit();
    void Edit();
    // Stores the login; false when the save stopped (a refusal, the user's No, or a database error).
    bool Save();
    void Delete();
    // Whether the window may close; unsaved changes are offered for saving first.
    bool CloseQuery();
    void Help();
    void setShellLauncher(ShellLauncher& launcher) { m_launcher = &launcher; }

    // The settings of the data module (language, AutoFill, the program folder).
    TConfig& config() const;

signals:
    void changed();

private:
    void finishEditing();
    bool store(const QString& loginId, const QString& level);
    void warn(const QString& text);

    TDM& m_dm;
    UserPrompt& m_prompt;
    ShellLauncher* m_launcher;
};

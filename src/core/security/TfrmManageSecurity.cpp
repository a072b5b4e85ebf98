/*
 * Edits the list of logins. The combo list and its index choose a login; LoadLogin shows its level
 * and enables Edit and Delete. New and Edit switch into editing mode, with sOldLoginID marking a
 * new login (empty) or the key being renamed. Save validates the entries, stores them through
 * store(), then reloads the list and reselects the saved login. Delete asks for confirmation,
 * removes the row, and selects the last remaining entry. Database errors are shown as warnings.
 */
#include "TfrmManageSecurity.h"

#include "LoginAccounts.h"
#include "Logins.h"
#include "SecurityHelp.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"
#include "data/AccountLists.h"
#include "data/TDM.h"

TfrmManageSecurity::TfrmManageSecurity(TDM& dm, UserPrompt& prompt, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_launcher(&DesktopShellLauncher::instance()) {
    setObjectName(QStringLiteral("frmManageSecurity"));
    // Copied once at construction, so a later change to the AutoFill setting does not reach an
    // open window.
    AutoComplete = dm.config().AutoFill;
    edtPassword.hint = QStringLiteral("Type a new password; left empty, an existing login keeps its password");
}

void TfrmManageSecurity::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

// QList::value returns an empty string for an out-of-range index such as -1, so callers test for
// empty rather than for the index.
QString TfrmManageSecurity::ChosenLogin() const {
    return cboLoginIDItems.value(cboLoginIDIndex);
}

void TfrmManageSecurity::FormShow() {
    LoadLoginList(m_dm, cboLoginIDItems);
    // An empty list leaves the index at -1 and loads nothing.
    cboLoginIDIndex = cboLoginIDItems.isEmpty() ? -1 : 0;
    if (cboLoginIDIndex == 0)
        LoadLogin(cboLoginIDItems.first());
    emit changed();
}

void TfrmManageSecurity::SelectLogin(int index) {
    // Any index outside the list is normalised to -1, which makes ChosenLogin empty and LoadLogin
    // a no-op.
    cboLoginIDIndex = index >= 0 && index < cboLoginIDItems.size() ? index : -1;
    LoadLogin(ChosenLogin());
}

void TfrmManageSecurity::LoadLogin(const QString& loginId) {
    // With no login chosen, the fields keep what they showed before.
    if (loginId.isEmpty())
        return;
    std::optional<LoginAccount> account;
    try {
        account = ReadLoginAccount(m_dm, loginId);
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    // The password is never shown for an existing login; a blank field at Save means keep the
    // stored password.
    edtPassword.text.clear();
    if (account) {
        cboLevel.text = account->Level;
        btnEdit.enabled = true;
        btnDelete.enabled = true;
    } else {
        edtLoginID.text.clear();
        cboLevel.text.clear();
        btnEdit.enabled = false;
        btnDelete.enabled = false;
    }
    emit changed();
}

void TfrmManageSecurity::New() {
    Editing = true;
    edtLoginID.visible = true;
    edtLoginID.text.clear();
    edtPassword.text.clear();
    cboLevel.text.clear();
    btnEdit.enabled = false;
    btnSave.enabled = false;
    btnDelete.enabled = false;
    FieldsReadOnly = false;
    // An empty sOldLoginID is what marks the entry as new in store().
    sOldLoginID.clear();
    FocusedField = QStringLiteral("edtLoginID");
    SelectLoginText = false;
    emit changed();
}

void TfrmManageSecurity::LoginFieldExit() {
    // Save is enabled only once a non-blank ID has been typed while editing.
    if (!Editing || TrimBlanks(edtLoginID.text).isEmpty())
        return;
    btnSave.enabled = true;
    FocusedField = QStringLiteral("edtPassword");
    emit changed();
}

void TfrmManageSecurity::Edit() {
    // The old ID is kept as the key, so Save can rename the login, not just add one under the new
    // ID.
    sOldLoginID = ChosenLogin();
    Editing = true;
    edtLoginID.visible = true;
    edtLoginID.text = sOldLoginID;
    edtPassword.text.clear();
    btnEdit.enabled = false;
    btnSave.enabled = true;
    FieldsReadOnly = false;
    FocusedField = QStringLiteral("edtLoginID");
    SelectLoginText = false;
    emit changed();
}

// Leaves the button states other than Save to the caller: Save enables Edit and Delete, while
// Delete sets them from the list.
void TfrmManageSecurity::finishEditing() {
    Editing = false;
    edtLoginID.visible = false;
    btnSave.enabled = false;
    FieldsReadOnly = true;
    sOldLoginID.clear();
}

bool TfrmManageSecurity::store(const QString& loginId, const QString& level) {
    // For a new entry the key is the typed ID; for an edit it is the ID the login had before.
    const QString key = sOldLoginID.isEmpty() ? loginId : sOldLoginID;
    const bool exists = LoginAccountExists(m_dm, key);
    // Only a new entry that collides with an existing login asks before replacing; an edit updates
    // without asking.
    if (exists && sOldLoginID.isEmpty() &&
        ShowConfirmation(m_prompt, QStringLiteral("This record already exists. Do you want to replace it?")) !=
            PromptButton::Yes)
        return false;
    // The password is trimmed here, just as at login, so the stored password matches what will be
    // typed.
    const QString password = PasswordAsTyped(edtPassword.text);
    if (!exists) {
        InsertLoginAccount(m_dm, loginId, password, level);
        return true;
    }
    // An empty password becomes nullopt, meaning the existing row keeps its stored password.
    try {
        UpdateLoginAccount(m_dm, key, loginId, password.isEmpty() ? std::nullopt : std::optional<QString>(password),
                           level);
    } catch (const ChvError& error) {
        // The editor carries on as after a save; the list shows what the database holds.
        warn(error.message());
    }
    return true;
}

bool TfrmManageSecurity::Save() {
    // Nothing is being edited, so the close check treats this as already saved.
    if (!Editing)
        return true;
    const QString loginId = TrimBlanks(edtLoginID.text);
    if (loginId.isEmpty()) {
        warn(QStringLiteral("You must enter an ID."));
        FocusedField = QStringLiteral("edtLoginID");
        SelectLoginText = true;
        emit changed();
        return false;
    }
    const QString level = cboLevel.text;
    // An empty level is accepted; any other value must be one of the listed levels.
    if (!level.isEmpty() && !cboLevelItems.contains(level)) {
        warn(level + QLatin1Char(' ') + Translate(QStringLiteral("is not a valid security level.")));
        return false;
    }
    try {
        if (!store(loginId, level))
            return false;
    } catch (const ChvError& error) {
        warn(error.message());
        return false;
    }
    finishEditing();
    btnEdit.enabled = true;
    btnDelete.enabled = true;
    LoadLoginList(m_dm, cboLoginIDItems);
    // indexOf gives -1 if the saved ID is not in the reloaded list, which leaves no login chosen.
    cboLoginIDIndex = static_cast<int>(cboLoginIDItems.indexOf(loginId));
    LoadLogin(loginId);
    emit changed();
    return true;
}

void TfrmManageSecurity::Delete() {
    // A first prompt appears only when there are unsaved edits; the second prompt is always asked.
    if (btnSave.enabled &&
        ShowConfirmation(m_prompt, QStringLiteral("You have not saved changes made to this LoginID. Do you still "
                                                  "want to delete?")) != PromptButton::Yes)
        return;
    if (ShowConfirmation(m_prompt, QStringLiteral("Are you sure you want to delete this LoginID?")) !=
        PromptButton::Yes)
        return;
    const QString chosen = ChosenLogin();
    if (chosen.isEmpty())
        return;
    try {
        DeleteLoginAccount(m_dm, chosen);
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    finishEditing();
    // The chosen entry is non-empty here, so the index is valid for removeAt.
    cboLoginIDItems.removeAt(cboLoginIDIndex);
    btnEdit.enabled = !cboLoginIDItems.isEmpty();
    btnDelete.enabled = !cboLoginIDItems.isEmpty();
    // Selects the last remaining entry, or -1 when the list is now empty, in which case LoadLogin
    // does nothing.
    cboLoginIDIndex = static_cast<int>(cboLoginIDItems.size()) - 1;
    edtPassword.text.clear();
    cboLevel.text.clear();
    LoadLogin(ChosenLogin());
    emit changed();
}

bool TfrmManageSecurity::CloseQuery() {
    // Unsaved changes are detected through the Save button's enabled state, and Save is offered as
    // the way to keep them.
    return MayCloseUnsaved(m_prompt, btnSave.enabled, [this] { return Save(); });
}

void TfrmManageSecurity::Help() {
    ShowHelpTopic(m_dm.config(), m_prompt, HelpContext, *m_launcher);
}

// Maps the stored letters to display names; any other value is returned unchanged.
QString TfrmManageSecurity::LevelName(const QString& level) {
    if (level == QLatin1String("A"))
        return Translate(QStringLiteral("Administrator"));
    if (level == QLatin1String("M"))
        return Translate(QStringLiteral("Manager"));
    if (level == QLatin1String("U"))
        return Translate(QStringLiteral("User"));
    return level;
}

TConfig& TfrmManageSecurity::config() const {
    return m_dm.config();
}

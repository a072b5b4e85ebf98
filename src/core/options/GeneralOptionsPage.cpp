/*
 * Runs the General options page: load copies the TConfig flags and font into the page's check
 * boxes and edtFont, and decides from the login which shared options may be edited; store writes
 * them back. The per-user window flags are always stored; the shared flags, the font and the
 * security options only when mayChangeSharedSettings allows. Fonts go through a round trip:
 * execute emits fontRequested and the view answers with fontChosen, while setDesktopFont may show
 * a substitute name that m_fontShownInstead keeps out of the settings. The four security-dependent
 * boxes follow chkSecurity only for an administrator at opening.
 */
#include "GeneralOptionsPage.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "options/OptionsText.h"
#include "security/TSecure.h"

namespace {

// Builds a Command whose name is what fieldChanged and execute compare against.
Command box(const char* name, const char* caption) {
    Command command;
    command.name = QString::fromLatin1(name);
    command.caption = QString::fromLatin1(caption);
    return command;
}

} // namespace

GeneralOptionsPage::GeneralOptionsPage(TConfig& config, const Session& session, TDM& dm, UserPrompt& prompt)
    : chkMinimizeToTray(box("chkMinimizeToTray", "Tray icon"))
    , chkAlwaysOnTop(box("chkAlwaysOnTop", "Always on top"))
    , chkLoadOnStart(box("chkLoadOnStart", "Load on start"))
    , chkStartMinimized(box("chkStartMinimized", "Start minimized"))
    , chkShowSplash(box("chkShowSplash", "Show splash screen"))
    , chkAutoFill(box("chkAutoFill", "Enable auto fill"))
    , chkIDsInFirstColumn(box("chkIDsInFirstColumn", "IDs first in pull-downs"))
    , chkAllowManualTimeEdits(box("chkAllowManualTimeEdits", "Allow manual time entry"))
    , chkAllowDateChange(box("chkAllowDateChange", "Allow date change"))
    , chkShowTips(box("chkShowTips", "Show tips at start up"))
    , chkShowAllTasksIfUnassigned(box("chkShowAllTasksIfUnassigned", "Show all tasks if unassigned"))
    , btnFont(box("btnFont", "Font..."))
    , chkClientVis(box("chkClientVis", "Client"))
    , chkTaskVis(box("chkTaskVis", "Task"))
    , chkItemVis(box("chkItemVis", "Item"))
    , chkSecurity(box("chkSecurity", "Enable security"))
    , chkLimitToWkgrp(box("chkLimitToWkgrp", "Limit use to workgroup"))
    , chkDataReadOnly(box("chkDataReadOnly", "Set data read only"))
    , chkForceLogin(box("chkForceLogin", "Force login"))
    , chkUsersViewReports(box("chkUsersViewReports", "Users can view reports"))
    , m_config(config)
    , m_session(session)
    , m_dm(dm)
    , m_prompt(prompt) {
    // The font name is never typed; it changes only through fontChosen or setDesktopFont.
    edtFont.enabled = false;
}

void GeneralOptionsPage::load() {
    chkMinimizeToTray.checked = m_config.MinimizeToTray;
    chkAlwaysOnTop.checked = m_config.AlwaysOnTop;
    chkLoadOnStart.checked = m_config.LoadOnStart;
    chkStartMinimized.checked = m_config.StartMinimized;
    chkShowSplash.checked = m_config.ShowSplash;
    chkAutoFill.checked = m_config.AutoFill;
    chkIDsInFirstColumn.checked = m_config.IDsInFirstColumn;
    chkAllowManualTimeEdits.checked = m_config.AllowManualTimeEdits;
    chkAllowDateChange.checked = m_config.AllowDateChange;
    chkShowTips.checked = m_config.ShowTips;
    chkShowAllTasksIfUnassigned.checked = m_config.ShowAllTasksIfUnassigned;
    edtFont.text = m_config.Font.name;
    // Cleared so a substitute shown in an earlier opening does not stop the loaded name from being
    // stored.
    m_fontShownInstead = false;
    // The stored size stays unless setDialogFontSize replaces it before store.
    m_fontSize = m_config.Font.size;
    chkClientVis.checked = m_config.ClientVis;
    chkTaskVis.checked = m_config.TaskVis;
    chkItemVis.checked = m_config.ItemVis;
    chkSecurity.checked = m_config.Security;
    chkLimitToWkgrp.checked = m_config.LimitToWkgrp;
    chkDataReadOnly.checked = m_config.DataReadOnly;
    chkForceLogin.checked = m_config.ForceLogin;
    chkUsersViewReports.checked = m_config.UsersViewReports;

    const bool securityOn = m_config.Security;
    // Needs security to be on at load. Example: security off at load gives false, so checking
    // chkSecurity in this dialog leaves Force login and the others disabled until the dialog is
    // reopened.
    m_adminAtOpening = securityOn && m_session.IsAdmin();
    // Only an administrator (or anyone while security is off) changes what every login may do.
    const bool admin = mayChangeSharedSettings(m_config, m_session);
    // The shared options, including the font button, are editable only for a login that may change
    // shared settings.
    for (Command* command : {&chkSecurity, &chkAllowManualTimeEdits, &chkAllowDateChange, &chkClientVis, &chkTaskVis,
                             &chkItemVis, &chkShowAllTasksIfUnassigned, &btnFont})
        command->enabled = admin;
    applySecurityEnabling();
}

void GeneralOptionsPage::applySecurityEnabling() {
    // The four options only mean something while security is on, and only an administrator from
    // opening time may set them.
    const bool on = chkSecurity.checked && m_adminAtOpening;
    for (Command* command : {&chkForceLogin, &chkLimitToWkgrp, &chkDataReadOnly, &chkUsersViewReports})
        command->enabled = on;
}

// The font name is a read-only field followed by its button; the visibility boxes and the security
// boxes carry group captions the view can show them under.
std::vector<OptionsField> GeneralOptionsPage::fields() {
    std::vector<OptionsField> list;
    const auto check = [&list](Command& command, const QString& group = QString()) {
        OptionsField field;
        field.kind = OptionsField::Kind::Check;
        field.name = command.name;
        field.caption = command.caption;
        field.group = group;
        field.command = &command;
        list.push_back(field);
    };
    for (Command* command : {&chkMinimizeToTray, &chkAlwaysOnTop, &chkLoadOnStart, &chkStartMinimized, &chkShowSplash,
                             &chkAutoFill, &chkIDsInFirstColumn, &chkAllowManualTimeEdits, &chkAllowDateChange,
                             &chkShowTips, &chkShowAllTasksIfUnassigned})
        check(*command);
    OptionsField font;
    font.kind = OptionsField::Kind::ReadOnly;
    font.name = QStringLiteral("edtFont");
    font.caption = QStringLiteral("Font:");
    font.text = &edtFont;
    list.push_back(font);
    OptionsField fontButton;
    fontButton.kind = OptionsField::Kind::Button;
    fontButton.name = btnFont.name;
    fontButton.caption = btnFont.caption;
    fontButton.command = &btnFont;
    list.push_back(fontButton);
    const QString lists = QStringLiteral("Visible Pull-down Lists");
    for (Command* command : {&chkClientVis, &chkTaskVis, &chkItemVis})
        check(*command, lists);
    const QString security = QStringLiteral("Security");
    for (Command* command : {&chkSecurity, &chkLimitToWkgrp, &chkDataReadOnly, &chkForceLogin, &chkUsersViewReports})
        check(*command, security);
    return list;
}

// Only chkSecurity drives enabling, so only it re-applies it and emits changed.
void GeneralOptionsPage::fieldChanged(const QString& fieldName) {
    if (fieldName == chkSecurity.name) {
        applySecurityEnabling();
        emit changed();
    }
}

void GeneralOptionsPage::execute(const QString& fieldName) {
    if (fieldName == btnFont.name)
        emit fontRequested();
}

// Clearing the flag lets store save the chosen name instead of keeping the old stored one.
void GeneralOptionsPage::fontChosen(const QString& fontName) {
    edtFont.text = fontName;
    m_fontShownInstead = false;
    emit changed();
}

// Does nothing when no font is stored, the stored one is installed, or the desktop gives no
// family. Example: stored "Segoe UI", installed returns false, desktop "Noto Sans": the field
// shows "Noto Sans", the flag is set, and store keeps "Segoe UI".
void GeneralOptionsPage::setDesktopFont(const QString& desktopFamily,
                                        const std::function<bool(const QString&)>& installed) {
    if (edtFont.text.isEmpty() || installed(edtFont.text) || desktopFamily.isEmpty())
        return;
    edtFont.text = desktopFamily;
    m_fontShownInstead = true;
    emit changed();
}

void GeneralOptionsPage::store() {
    m_config.MinimizeToTray = chkMinimizeToTray.checked;
    m_config.AlwaysOnTop = chkAlwaysOnTop.checked;
    m_config.LoadOnStart = chkLoadOnStart.checked;
    m_config.StartMinimized = chkStartMinimized.checked;
    m_config.AutoFill = chkAutoFill.checked;
    m_config.IDsInFirstColumn = chkIDsInFirstColumn.checked;
    m_config.ShowTips = chkShowTips.checked;
    m_config.ShowSplash = chkShowSplash.checked;
    // Runs after LoadOnStart is assigned, so the auto-start entry follows the new value; a failure
    // only warns and the rest is still stored.
    try {
        m_config.ApplyLoadOnStart();
    } catch (const ChvError& error) {
        // The setting stands; the entry can be written with the next OK.
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    // Everything below is shared by all logins and is skipped for the others.
    if (!mayChangeSharedSettings(m_config, m_session))
        return;
    m_config.AllowManualTimeEdits = chkAllowManualTimeEdits.checked;
    m_config.AllowDateChange = chkAllowDateChange.checked;
    m_config.ShowAllTasksIfUnassigned = chkShowAllTasksIfUnassigned.checked;
    if (!m_fontShownInstead)
        m_config.Font.name = edtFont.text;
    m_config.Font.size = m_fontSize;
    m_config.ClientVis = chkClientVis.checked;
    m_config.TaskVis = chkTaskVis.checked;
    m_config.ItemVis = chkItemVis.checked;

    // Logging and the database update happen only on a real change, and the log is written before
    // the new state is stored and sent to the database.
    if (m_config.Security != chkSecurity.checked) {
        // Who switched security off is kept outside the database, where a login could not erase it.
        if (!chkSecurity.checked)
            TSecure::LogSecurityDisabled(m_prompt, m_config.DataPath,
                                         OptionsText::localeDateTime(m_config.clock().now()), m_session.LoginID);
        m_config.Security = chkSecurity.checked;
        TSecure::UpdateSecurity(m_config.Security, m_config.sharedSettings(), m_dm);
    }

    m_config.ForceLogin = chkForceLogin.checked;
    m_config.LimitToWkgrp = chkLimitToWkgrp.checked;
    m_config.UsersViewReports = chkUsersViewReports.checked;
    m_config.DataReadOnly = chkDataReadOnly.checked;
}

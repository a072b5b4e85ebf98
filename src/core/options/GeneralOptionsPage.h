#pragma once

#include "options/FormOptionsPage.h"

#include <functional>

class TConfig;
struct Session;
class TDM;
class UserPrompt;

// The "General" page: the window's behaviour, the font, the visible pull-down lists and the security switch with
// the options that only mean something while security is on.
class GeneralOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    GeneralOptionsPage(TConfig& config, const Session& session, TDM& dm, UserPrompt& prompt);

    QString name() const override { return QStringLiteral("General"); }
    bool needsDatabase() const override { return true; }
    void load() override;
    std::optional<OptionsFailure> validate() override { return std::nullopt; }
    // Stores the boxes and the font; a switched-off security is logged before the switch is written to the
    // database (throws ChvError when the database refuses); the auto-start entry follows "Load on start".
    void store() override;
    std::vector<OptionsField> fields() override;
    void fieldChanged(const QString& name) override;
    void execute(const QString& name) override;

    // The font dialog's choice; the size is that of the options window's own font.
    void fontChosen(const QString& fontName);
    void setDialogFontSize(int size) { m_fontSize = size; }
    // A stored font this desktop does not have (the "Segoe UI" of an installation elsewhere) is shown as the
    // font the windows use instead, desktopFamily; the stored name stays until the user chooses a font.
    void setDesktopFont(const QString& desktopFamily, const std::function<bool(const QString&)>& installed);

    Command chkMinimizeToTray, chkAlwaysOnTop, chkLoadOnStart, chkStartMinimized, chkShowSplash, chkAutoFill,
        chkIDsInFirstColumn, chkAllowManualTimeEdits, chkAllowDateChange, chkShowTips, chkShowAllTasksIfUnassigned;
    TextField edtFont;
    Command btnFont;
    Command chkClientVis, chkTaskVis, chkItemVis;
    Command chkSecurity, chkLimitToWkgrp, chkDataReadOnly, chkForceLogin, chkUsersViewReports;

signals:
    // The view shows the font dialog and answers with fontChosen.
    void fontRequested();

private:
    void applySecurityEnabling();

    TConfig& m_config;
    const Session& m_session;
    TDM& m_dm;
    UserPrompt& m_prompt;
    int m_fontSize = 8;
    bool m_fontShownInstead = false;
    bool m_adminAtOpening = false; // security on and level "A" when the dialog opened
};

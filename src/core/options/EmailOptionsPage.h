#pragma once

#include "options/FormOptionsPage.h"

struct Session;
class TConfig;
class TMail;
class UserPrompt;
class WindowFactory;

// The "Email" page: the notice on near project completion and the SMTP settings of the mail component, with a
// test message and a look at the mail log.
class EmailOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    EmailOptionsPage(TConfig& config, const Session& session, TMail& mail, UserPrompt& prompt, WindowFactory& windows);

    QString name() const override { return QStringLiteral("Email"); }
    bool needsDatabase() const override { return true; }
    void load() override;
    // An empty port becomes 25 on the way.
    std::optional<OptionsFailure> validate() override;
    void store() override;
    std::vector<OptionsField> fields() override;
    void fieldChanged(const QString& name) override;
    void fieldLeft(const QString& name) override;
    void execute(const QString& name) override;

    // Sends "Test please ignore" to an address the user types, with the settings on the page.
    void TestEmail();
    // Opens the mail log in the program's log window; without a log it says so.
    void ViewLog();

    // A typed sender address that looks like an address (checked when the user leaves the field).
    static bool isPlausibleAddress(const QString& text);
    // The stricter address rule of OK: letters, digits, "-", "." and "_" around one "@" and a dotted domain.
    static bool isValidAddress(const QString& text);

    Command chkNotifyOnNearProjectCompletion, chkUseMAPI, chkAuthentication;
    TextField edtSMTPHost, edtSMTPPort, edtEMailLoginID, edtEMailPassword, edtDefaultFromEMailAddress, edtDomain;
    Command btnTestEmail, btnViewLog;

private:
    void applyEnabling();

    TConfig& m_config;
    const Session& m_session;
    TMail& m_mail;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    QString m_loadedHost;
};

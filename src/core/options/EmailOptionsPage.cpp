/*
 * Runs the Email options page over the mail settings in TConfig. load copies them into the page's
 * check boxes and text fields. applyEnabling greys out whatever the checked boxes make irrelevant.
 * validate checks the host, port and addresses, and store writes everything back. The generic view
 * calls fields, fieldChanged, fieldLeft and execute, and execute runs TestEmail (which lends the
 * page's values to the shared TMail and then restores it) or ViewLog. Both edtSMTPHost and
 * edtDomain load from HostAddress, and m_loadedHost decides in validate and store which of the two
 * counts; with enabled false, validate and store do nothing.
 */
#include "EmailOptionsPage.h"

#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WindowFactory.h"
#include "comm/TMail.h"
#include "options/OptionsText.h"
#include "security/TSecure.h"

#include <QFileInfo>

namespace {

// The name set here is what fieldChanged and execute compare against; every other member of
// Command keeps its default.
Command box(const char* name, const char* caption) {
    Command command;
    command.name = QString::fromLatin1(name);
    command.caption = QString::fromLatin1(caption);
    return command;
}

// Only ASCII letters, digits, '-', '.' and '_' pass, so isValidAddress refuses addresses
// containing '+', '@' in the domain, or any non-ASCII letter.
bool isAddressChar(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char('_');
}

// What the test message borrows from the mail component, so that Cancel leaves it as it was.
struct BorrowedMail {
    MailServerSettings server;
    QString from, too, cc, bcc, subject, body, attachment;

    // Copies the server settings and every message field, so TestEmail can overwrite them freely
    // and put all of them back with applyTo.
    static BorrowedMail of(const TMail& mail) {
        return {mail.settings(), mail.From, mail.Too, mail.CC, mail.BCC, mail.Subject, mail.Body, mail.Attachment};
    }
    void applyTo(TMail& mail) const {
        mail.settings() = server;
        mail.From = from;
        mail.Too = too;
        mail.CC = cc;
        mail.BCC = bcc;
        mail.Subject = subject;
        mail.Body = body;
        mail.Attachment = attachment;
    }
};

} // namespace

// The five components are held by reference and must outlive the page; the text fields start with
// their defaults until load runs.
EmailOptionsPage::EmailOptionsPage(TConfig& config, const Session& session, TMail& mail, UserPrompt& prompt,
                                   WindowFactory& windows)
    : chkNotifyOnNearProjectCompletion(box("chkNotifyOnNearProjectCompletion", "Notify on near project completion"))
    // The setting keeps its stored name; on this desktop it hands the message to the desktop's mail program.
    , chkUseMAPI(box("chkUseMAPI", "Send through the desktop mail program"))
    , chkAuthentication(box("chkAuthentication", "Enable authentication"))
    , btnTestEmail(box("btnTestEmail", "Test Email"))
    , btnViewLog(box("btnViewLog", "View Log"))
    , m_config(config)
    , m_session(session)
    , m_mail(mail)
    , m_prompt(prompt)
    , m_windows(windows) {}

void EmailOptionsPage::load() {
    const MailServerSettings& mail = m_config.MailServer;
    chkNotifyOnNearProjectCompletion.checked = m_config.NotifyOnNearProjectCompletion;
    chkUseMAPI.checked = mail.UseMAPI;
    chkAuthentication.checked = mail.Authentication;
    edtSMTPHost.text = mail.HostAddress;
    edtSMTPPort.text = QString::number(mail.SMTPPort);
    edtEMailLoginID.text = mail.EMailLoginID;
    edtEMailPassword.text = mail.EMailPassword;
    edtDefaultFromEMailAddress.text = m_config.DefaultFromEMailAddress;
    // edtDomain shows the same HostAddress as edtSMTPHost; m_loadedHost keeps the loaded value so
    // validate and store can tell whether the user edited the domain.
    edtDomain.text = mail.HostAddress;
    m_loadedHost = mail.HostAddress;
    // The firm's mail account is the administrator's to set.
    enabled = !m_config.Security || m_session.IsAdmin();
    // Runs after the check states are set, because the enabling is derived from them.
    applyEnabling();
}

// Builds a chain: notify enables the desktop-mail box and the sender; SMTP fields need notify and
// no desktop mail; login and password also need authentication. Example: notify on, desktop mail
// on gives host, port, authentication, login and password all disabled. edtDomain is never
// disabled here, and the page-wide enabled flag is separate.
void EmailOptionsPage::applyEnabling() {
    const bool notify = chkNotifyOnNearProjectCompletion.checked;
    chkUseMAPI.enabled = notify;
    edtDefaultFromEMailAddress.enabled = notify;
    const bool smtp = notify && !chkUseMAPI.checked;
    edtSMTPHost.enabled = smtp;
    edtSMTPPort.enabled = smtp;
    chkAuthentication.enabled = smtp;
    edtEMailLoginID.enabled = smtp && chkAuthentication.checked;
    edtEMailPassword.enabled = smtp && chkAuthentication.checked;
}

// Each field points into this page's members, so the list is valid only while the page lives; the
// order of the calls is the order shown.
std::vector<OptionsField> EmailOptionsPage::fields() {
    std::vector<OptionsField> list;
    const auto check = [&list](Command& command) {
        OptionsField field;
        field.kind = OptionsField::Kind::Check;
        field.name = command.name;
        field.caption = command.caption;
        field.command = &command;
        list.push_back(field);
    };
    const auto line = [&list](const char* name, const char* caption, TextField& text,
                              OptionsField::Kind kind = OptionsField::Kind::Line) {
        OptionsField field;
        field.kind = kind;
        field.name = QString::fromLatin1(name);
        field.caption = QString::fromLatin1(caption);
        field.text = &text;
        list.push_back(field);
    };
    const auto button = [&list](Command& command) {
        OptionsField field;
        field.kind = OptionsField::Kind::Button;
        field.name = command.name;
        field.caption = command.caption;
        field.command = &command;
        list.push_back(field);
    };
    check(chkNotifyOnNearProjectCompletion);
    check(chkUseMAPI);
    line("edtSMTPHost", "SMTP mail host:", edtSMTPHost);
    line("edtSMTPPort", "SMTP port:", edtSMTPPort);
    check(chkAuthentication);
    line("edtEMailLoginID", "Login ID:", edtEMailLoginID);
    line("edtEMailPassword", "Password:", edtEMailPassword, OptionsField::Kind::Password);
    line("edtDefaultFromEMailAddress", "Default from e-mail:", edtDefaultFromEMailAddress);
    line("edtDomain", "Domain:", edtDomain);
    button(btnTestEmail);
    button(btnViewLog);
    return list;
}

// Only the three check boxes affect enabling, so only they re-apply it and emit changed; text
// edits are not reported from here.
void EmailOptionsPage::fieldChanged(const QString& fieldName) {
    if (fieldName == chkNotifyOnNearProjectCompletion.name || fieldName == chkUseMAPI.name ||
        fieldName == chkAuthentication.name) {
        applyEnabling();
        emit changed();
    }
}

// Leaving the sender field only warns and the text stays; an empty sender is allowed, and the
// stricter isValidAddress in validate is what blocks OK.
void EmailOptionsPage::fieldLeft(const QString& fieldName) {
    if (fieldName == QLatin1String("edtDefaultFromEMailAddress") && !edtDefaultFromEMailAddress.text.isEmpty() &&
        !isPlausibleAddress(edtDefaultFromEMailAddress.text))
        ShowMessageBox(m_prompt, QStringLiteral("This is not a valid email address."), MessageIcon::Warning);
}

void EmailOptionsPage::execute(const QString& fieldName) {
    if (fieldName == btnTestEmail.name)
        TestEmail();
    else if (fieldName == btnViewLog.name)
        ViewLog();
}

bool EmailOptionsPage::isPlausibleAddress(const QString& text) {
    const QString lower = text.toLower();
    for (const char* refused : {" ", "[", "]", "(", ")", ":", ".."}) {
        if (lower.contains(QLatin1String(refused)))
            return false;
    }
    // Checked after toLower, so upper-case umlauts are refused too.
    for (const char16_t refused : {u'ä', u'ö', u'ü', u'ß'}) {
        if (lower.contains(QChar(refused)))
            return false;
    }
    if (lower.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype at = lower.indexOf(QLatin1Char('@'));
    if (at == 0 || at == lower.size() - 1)
        return false;
    const QString domain = lower.mid(at + 1);
    if (domain.size() < 2)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot != 0 && dot != domain.size() - 1;
}

// Splits at the first '@': the local part must be non-empty, the domain at least four characters
// with a '.', and both sides only isAddressChar characters, so a second '@' fails.
bool EmailOptionsPage::isValidAddress(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0 || text.contains(QLatin1String("..")))
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    if (local.isEmpty() || domain.size() < 4 || !domain.contains(QLatin1Char('.')))
        return false;
    // At least two characters must follow the first dot of the domain. Example: "ab.c" has dot 2,
    // 3 > 2, refused; "a.bc" has dot 1, 2 > 2 is false, accepted.
    if (domain.indexOf(QLatin1Char('.')) + 1 > domain.size() - 2)
        return false;
    return std::all_of(local.cbegin(), local.cend(), isAddressChar) &&
           std::all_of(domain.cbegin(), domain.cend(), isAddressChar);
}

std::optional<OptionsFailure> EmailOptionsPage::validate() {
    if (!enabled)
        return std::nullopt; // the firm's mail account, read-only for this login
    const auto failure = [this](const QString& message, const char* field) {
        return OptionsFailure{message, name(), QString::fromLatin1(field)};
    };
    if (chkNotifyOnNearProjectCompletion.checked && !chkUseMAPI.checked && edtSMTPHost.text.isEmpty())
        return failure(Translate(QStringLiteral("You must enter an SMTP mail host.")), "edtSMTPHost");
    if (edtSMTPPort.text.isEmpty()) {
        edtSMTPPort.text = QStringLiteral("25");
        emit changed();
    }
    // A port is 16 bits: a larger number would be stored as another port.
    if (!IsAllDigits(edtSMTPPort.text) || edtSMTPPort.text.toUInt() > 65535)
        return failure(OptionsText::invalid(edtSMTPPort.text, QStringLiteral("is not a valid SMTP port.")),
                       "edtSMTPPort");
    if (!edtDefaultFromEMailAddress.text.isEmpty() && !isValidAddress(edtDefaultFromEMailAddress.text))
        return failure(Translate(QStringLiteral("The entered default email address is not a valid email address.")),
                       "edtDefaultFromEMailAddress");
    // The domain field starts out as the mail host; only a domain the user typed is checked as one.
    if (!edtDomain.text.isEmpty() && edtDomain.text != m_loadedHost &&
        !isValidAddress(QStringLiteral("test") + edtDomain.text))
        return failure(Translate(QStringLiteral("The entered email domain name is not valid.")), "edtDomain");
    return std::nullopt;
}

void EmailOptionsPage::store() {
    if (!enabled)
        return;
    MailServerSettings& mail = m_config.MailServer;
    // Example: loaded "smtp.a", the user types host "smtp.b" and leaves the domain at "smtp.a":
    // HostAddress becomes "smtp.b" and the domain check below does not overwrite it.
    mail.HostAddress = edtSMTPHost.text;
    // After a passing validate the text is digits no larger than 65535, so the cast keeps the
    // number.
    mail.SMTPPort = static_cast<quint16>(edtSMTPPort.text.toUInt());
    m_config.NotifyOnNearProjectCompletion = chkNotifyOnNearProjectCompletion.checked;
    mail.UseMAPI = chkUseMAPI.checked;
    mail.Authentication = chkAuthentication.checked;
    mail.EMailLoginID = edtEMailLoginID.text;
    mail.EMailPassword = edtEMailPassword.text;
    m_config.DefaultFromEMailAddress = edtDefaultFromEMailAddress.text;
    // Both fields show the same setting; the domain wins only when it was changed, so that a new SMTP host is
    // not overwritten by the old one.
    if (edtDomain.text != m_loadedHost)
        mail.HostAddress = edtDomain.text;
}

// Takes the page's values as they stand, validated or not, with an empty port treated as 25 just
// as validate does.
void EmailOptionsPage::TestEmail() {
    TMail& mail = m_mail;
    // Saved before anything is changed, so the restore at the end brings back the component's own
    // settings and message.
    const BorrowedMail saved = BorrowedMail::of(mail);
    mail.settings().HostAddress = edtSMTPHost.text;
    mail.settings().SMTPPort = static_cast<quint16>(edtSMTPPort.text.isEmpty() ? 25 : edtSMTPPort.text.toUInt());
    mail.settings().UseMAPI = chkUseMAPI.checked;
    mail.settings().Authentication = chkAuthentication.checked;
    mail.settings().EMailLoginID = edtEMailLoginID.text;
    mail.settings().EMailPassword = edtEMailPassword.text;
    mail.From = edtDefaultFromEMailAddress.text;
    const std::optional<QString> recipient =
        m_prompt.inputText(QStringLiteral("Email test"), Translate(QStringLiteral("Enter recipient email address")));
    // A cancelled prompt or a blank answer sends nothing, but the borrowed settings are still
    // restored below.
    if (recipient && !recipient->trimmed().isEmpty()) {
        mail.Too = recipient->trimmed();
        mail.CC.clear();
        mail.BCC.clear();
        mail.Attachment.clear();
        mail.Subject = QStringLiteral("Test please ignore");
        mail.Body = QStringLiteral("Testing Chronvale email setup, please ignore");
        // On failure the component's LastError text is shown as the warning.
        if (mail.SendEmail())
            ShowMessageBox(m_prompt, QStringLiteral("Test email sent."), MessageIcon::Information);
        else
            ShowMessageBox(m_prompt, mail.LastError(), MessageIcon::Warning);
    }
    // What the page shows reaches the settings only with OK.
    saved.applyTo(mail);
}

// Checks that the log file exists first, so the viewer is never opened on a missing file.
void EmailOptionsPage::ViewLog() {
    const QString log = m_mail.LogFile();
    if (!QFileInfo::exists(log)) {
        ShowMessageBox(m_prompt, QStringLiteral("No e-mail has been sent yet: the mail log is empty."),
                       MessageIcon::Information);
        return;
    }
    m_windows.openLogViewer(log, QStringLiteral("Mail Log"));
}

#pragma once

#include "app/MailServerSettings.h"

#include <QString>
#include <functional>
#include <memory>

class ChvError;
class DesktopMailClient;
class MailTransport;
struct MailMessage;
struct MailServer;

// The mail component: sends with the firm's mail settings (kept in the settings object, read at each send) the
// message being composed. Owned by the composition root. Callers fill the message fields and either send
// directly (SendEmail) or open the mail window, which starts from these fields. Sending never throws: a failure
// leaves LastError() and an entry in the component's log.
class TMail {
public:
    explicit TMail(MailServerSettings& settings);
    ~TMail();
    TMail(const TMail&) = delete;
    TMail& operator=(const TMail&) = delete;

    // The settings it sends with; the options' mail test changes them for one message.
    MailServerSettings& settings() { return m_settings; }
    const MailServerSettings& settings() const { return m_settings; }

    QString MachineDataPath; // folder of the mail log

    // The message. The address fields take one or more addresses (see MailAddress::parseList).
    QString Too;
    QString CC;
    QString BCC;
    QString From;
    QString Subject;
    QString Body;
    QString Attachment; // path of one file; empty for none

    // Translates the texts the component shows; set by its owner.
    std::function<QString(const QString&)> translate;

    // Checks that a host and a sender are set, then sends through the desktop mail program (UseMAPI, copy
    // recipients included) or SMTP;
    // logs "E-Mail sent: <subject> <recipients>" on success. Returns whether the message was sent; blocks
    // while it sends (the transport's time-outs keep that short).
    bool SendEmail();
    // Sends the message over SMTP with the component's settings. On failure sets LastError(), logs it and
    // returns false.
    bool SendMailMessage();
    // Opens the message in the desktop mail program; returns 0 or the mail program's error code. Recipient and
    // sender names are optional; the sender only informs, since the mail program sends from its own account.
    int SendViaMapi(const QString& subject, const QString& body, const QString& file, const QString& recipientAddress,
                    const QString& recipientName, const QString& senderAddress, const QString& senderName);

    // The text of the last failure; empty after a success.
    const QString& LastError() const { return m_lastError; }
    // The component's log file: "TVMail.log" in MachineDataPath.
    QString LogFile() const;
    // The server settings and the message as a transport takes them.
    MailServer server() const;
    MailMessage composed() const;

    // The transports in use; tests put in their own.
    void setTransport(std::unique_ptr<MailTransport> transport);
    void setDesktopClient(std::unique_ptr<DesktopMailClient> client);

    // "Error sending mail (n)." for a desktop mail program's result code.
    static QString MapiErrorText(int code);
    // The text a caller shows for a transport failure: the translated message with what the server said.
    static QString ErrorText(const ChvError& error, const std::function<QString(const QString&)>& translate);

private:
    QString tr(const QString& text) const;
    void fail(const QString& error);

    MailServerSettings& m_settings;
    std::unique_ptr<MailTransport> m_transport;
    std::unique_ptr<DesktopMailClient> m_desktop;
    QString m_lastError;
};

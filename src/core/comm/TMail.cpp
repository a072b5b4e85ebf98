/*
 * Sends the mail held in TMail's public fields, through the SMTP transport or by opening it in the
 * desktop mail program, as m_settings.UseMAPI chooses. SendEmail checks the host and sender
 * settings, builds a MailMessage with composed(), and after success appends "E-Mail sent:" with
 * subject and recipients to the log under MachineDataPath. SMTP failures are stored in m_lastError
 * and logged through fail(); desktop failures are only stored. setTransport and setDesktopClient
 * replace the real implementations created by the constructor.
 */
#include "TMail.h"

#include "CurlMailTransport.h"
#include "DesktopMailClient.h"
#include "MailLog.h"
#include "app/ChvError.h"

TMail::TMail(MailServerSettings& settings)
    : m_settings(settings)
    , m_transport(std::make_unique<CurlMailTransport>())
    , m_desktop(std::make_unique<DesktopMailClient>()) {}

TMail::~TMail() = default;

// Without a translate function texts stay in English.
QString TMail::tr(const QString& text) const {
    return translate ? translate(text) : text;
}

void TMail::fail(const QString& error) {
    m_lastError = error;
    MailLog::append(LogFile(), error);
}

QString TMail::LogFile() const {
    return MailLog::fileIn(MachineDataPath);
}

MailServer TMail::server() const {
    // Built afresh at each send, so changed settings apply to the next message.
    MailServer settings;
    settings.host = m_settings.HostAddress;
    settings.port = m_settings.SMTPPort;
    settings.authentication = m_settings.Authentication;
    settings.loginId = m_settings.EMailLoginID;
    settings.password = m_settings.EMailPassword;
    return settings;
}

void TMail::setTransport(std::unique_ptr<MailTransport> transport) {
    m_transport = std::move(transport);
}

void TMail::setDesktopClient(std::unique_ptr<DesktopMailClient> client) {
    m_desktop = std::move(client);
}

QString TMail::MapiErrorText(int code) {
    return QStringLiteral("Error sending mail (%1).").arg(code);
}

// A message ending in ":" takes the detail after a space, any other takes it in parentheses:
// "Invalid e-mail address:" with "x" gives "Invalid e-mail address: x", "Could not connect" with
// "timeout" gives "Could not connect (timeout)". Only the message is translated, never the detail.
QString TMail::ErrorText(const ChvError& error, const std::function<QString(const QString&)>& translate) {
    const QString message = translate ? translate(error.message()) : error.message();
    if (error.detail().isEmpty())
        return message;
    if (message.endsWith(QLatin1Char(':')))
        return message + QLatin1Char(' ') + error.detail();
    return message + QStringLiteral(" (") + error.detail() + QLatin1Char(')');
}

bool TMail::SendEmail() {
    // Cleared first so a call never reports an error left from an earlier one.
    m_lastError.clear();
    if (m_settings.HostAddress.isEmpty() || From.isEmpty()) {
        // With both settings missing, only the missing host is reported.
        fail(tr(m_settings.HostAddress.isEmpty() ? QStringLiteral("No SMTP Mail Host setting entered.")
                                                 : QStringLiteral("No Default From Address setting entered.")));
        return false;
    }
    bool sent = false;
    if (m_settings.UseMAPI) {
        // The copy recipients go along as well: the mail program would otherwise drop them without a word.
        const MailMessage message = composed();
        const int code = m_desktop->compose(message);
        sent = code == DesktopMailClient::Success;
        if (!sent)
            m_lastError = tr(MapiErrorText(code));
    } else {
        sent = SendMailMessage();
    }
    if (sent)
        MailLog::append(LogFile(),
                        tr(QStringLiteral("E-Mail sent:")) + QLatin1Char(' ') + Subject + QLatin1Char(' ') + Too);
    return sent;
}

MailMessage TMail::composed() const {
    MailMessage message;
    message.from = From;
    message.to = Too;
    message.cc = CC;
    message.bcc = BCC;
    message.subject = Subject;
    message.body = Body;
    message.attachment = Attachment;
    return message;
}

bool TMail::SendMailMessage() {
    try {
        // composed() leaves mailAgent empty and readReceipt at its default, so no X-Mailer header
        // is sent and a read receipt is always requested.
        m_transport->send(server(), composed());
    } catch (const ChvError& error) {
        fail(ErrorText(error, translate));
        return false;
    }
    m_lastError.clear();
    return true;
}

int TMail::SendViaMapi(const QString& subject, const QString& body, const QString& file,
                       const QString& recipientAddress, const QString& recipientName, const QString& senderAddress,
                       const QString& senderName) {
    Q_UNUSED(senderAddress);
    Q_UNUSED(senderName);
    MailMessage message;
    message.subject = subject;
    message.body = body;
    message.attachment = file;
    // A name goes with a single address only; a list keeps the names its entries carry.
    message.to = recipientName.isEmpty() || recipientAddress.isEmpty()
                     ? recipientAddress
                     : MailAddress(recipientAddress.trimmed(), recipientName).displayText();
    return m_desktop->compose(message);
}

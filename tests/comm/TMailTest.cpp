#include "comm/TMail.h"
#include "comm/CurlMailTransport.h"

#include "FakeDesktopMailClient.h"
#include "MailSink.h"
#include "TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Turns a JSON array into strings. A missing or non-array value gives an empty list.
QStringList strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// The sink stores each header as an array of values under its lower-case name. The values are
// joined with a bar, and an absent header gives an empty string.
QString header(const QJsonObject& message, const char* name) {
    return strings(message.value(QStringLiteral("headers")).toObject().value(QLatin1String(name)))
        .join(QLatin1Char('|'));
}

// Normalizes CRLF line ends to LF so that bodies compare with the text as typed.
QString bodyOf(const QJsonObject& message) {
    return message.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class TMailTest : public ::testing::Test {
protected:
    // UnusableFieldsFailBeforeAnyConnection also calls this between cases, so it resets every
    // field a case may change, including clearing CC, BCC and Attachment. The token stays the same
    // across those calls.
    void SetUp() override {
        mail.MachineDataPath = home.path() + QLatin1Char('/');
        settings.HostAddress = QStringLiteral("127.0.0.1");
        settings.SMTPPort = MailSink::plainPort();
        mail.From = QStringLiteral("Chronvale Office <office@chronvale.test>");
        mail.Too = QStringLiteral("ann@client.test");
        mail.Subject = QStringLiteral("Test ") + token;
        mail.Body = QStringLiteral("Body");
        mail.CC.clear();
        mail.BCC.clear();
        mail.Attachment.clear();
        settings.Authentication = false;
    }

    // The STARTTLS sink, with its certificate trusted.
    void useTlsSink() {
        // Trusts the sink's CA file through a new CurlMailTransport and switches to the STARTTLS
        // port. Without this the transport meets the sink's certificate with no trust for it, as
        // RefusedLoginAndUntrustedCertificateAreReported relies on.
        CurlMailTransport::Options options;
        options.caFile = MailSink::caFile();
        mail.setTransport(std::make_unique<CurlMailTransport>(options));
        settings.SMTPPort = MailSink::tlsPort();
    }

    QString log() const { return MailSink::readUtf16Log(mail.LogFile()); }

    // Members are built in declaration order, so settings exists before mail is constructed from
    // it.
    TempHome home;
    MailServerSettings settings;
    TMail mail{settings};
    const QString token = MailSink::token();
};

TEST_F(TMailTest, DeliversRecipientsSubjectBodyAndAttachment) {
    SKIP_WITHOUT_MAIL_SINK();
    // Repeats every byte value 0 to 255 three hundred times, giving 76800 bytes, so NUL and high
    // bytes must survive the attachment encoding.
    QByteArray bytes;
    for (int i = 0; i < 300 * 256; ++i)
        bytes += static_cast<char>(i % 256);
    const QString file = home.path() + QStringLiteral("/report.pdf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    mail.Too = QStringLiteral("Ann Lee <ann@client.test>, bob@client.test");
    mail.CC = QStringLiteral("carol@client.test");
    mail.BCC = QStringLiteral("dave@client.test");
    mail.Body = QStringLiteral("Line one\nLine two");
    mail.Attachment = file;

    ASSERT_TRUE(mail.SendEmail()) << mail.LastError().toStdString();
    EXPECT_TRUE(mail.LastError().isEmpty());

    const QJsonObject message = MailSink::message(token);
    ASSERT_FALSE(message.isEmpty());
    // The envelope sender is the bare address taken from the display-name form in From.
    EXPECT_EQ(message.value(QStringLiteral("mail_from")).toString(), QStringLiteral("office@chronvale.test"));
    // Envelope recipients list To, then CC, then BCC, while the bcc header itself stays absent
    // from the message.
    EXPECT_EQ(strings(message.value(QStringLiteral("rcpt_tos"))),
              QStringList({QStringLiteral("ann@client.test"), QStringLiteral("bob@client.test"),
                           QStringLiteral("carol@client.test"), QStringLiteral("dave@client.test")}));
    EXPECT_EQ(header(message, "to"), QStringLiteral("Ann Lee <ann@client.test>, bob@client.test"));
    EXPECT_EQ(header(message, "cc"), QStringLiteral("carol@client.test"));
    EXPECT_EQ(header(message, "bcc"), QString());
    EXPECT_EQ(header(message, "subject"), mail.Subject);
    // A read receipt is requested with the full From text, display name included.
    EXPECT_EQ(header(message, "disposition-notification-to"),
              QStringLiteral("Chronvale Office <office@chronvale.test>"));
    EXPECT_TRUE(QDateTime::fromString(header(message, "date"), Qt::RFC2822Date).isValid())
        << header(message, "date").toStdString();
    // The message id ends with the sender's domain.
    EXPECT_TRUE(header(message, "message-id").endsWith(QStringLiteral("@chronvale.test>")));
    EXPECT_EQ(bodyOf(message), QStringLiteral("Line one\nLine two"));
    const QJsonObject attachment = message.value(QStringLiteral("attachments")).toArray().at(0).toObject();
    EXPECT_EQ(attachment.value(QStringLiteral("filename")).toString(), QStringLiteral("report.pdf"));
    EXPECT_EQ(attachment.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(MailSink::attachmentData(message), bytes);

    // A successful send logs one line: the subject followed by the To text as typed.
    EXPECT_EQ(log(),
              QStringLiteral("E-Mail sent: ") + mail.Subject + QLatin1Char(' ') + mail.Too + QStringLiteral("\r\n"));
}

TEST_F(TMailTest, TextOutsideAsciiArrivesIntactAndLineBreaksCannotAddHeaders) {
    SKIP_WITHOUT_MAIL_SINK();
    // The subject mixes in non-ASCII text and is long enough to need more than one encoded word.
    // It ends with a CRLF followed by a Bcc line that must not become a header or a recipient.
    mail.Subject = QStringLiteral("Größe ✓ %1 – a subject long enough to need more than one encoded word, ünïcödé\r\n"
                                  "Bcc: eve@evil.test")
                       .arg(token);
    // A line starting with a dot, a lone dot and trailing blanks check that the body arrives
    // exactly as typed after SMTP transfer.
    mail.Body = QStringLiteral("Grüße – 10 €\n.a line that starts with a dot\n.\nends with blanks   \n");

    ASSERT_TRUE(mail.SendEmail()) << mail.LastError().toStdString();

    const QJsonObject message = MailSink::message(token);
    ASSERT_FALSE(message.isEmpty());
    // Each CRLF in the subject becomes two spaces, as encodeHeaderText does.
    EXPECT_EQ(message.value(QStringLiteral("subject")).toString(),
              QString(mail.Subject).replace(QStringLiteral("\r\n"), QStringLiteral("  ")));
    // Only the To recipient appears; the text after the line break added no recipient.
    EXPECT_EQ(strings(message.value(QStringLiteral("rcpt_tos"))), QStringList{QStringLiteral("ann@client.test")});
    EXPECT_EQ(header(message, "bcc"), QString());
    EXPECT_EQ(bodyOf(message), mail.Body);
}

TEST_F(TMailTest, StartTlsIsUsedWhenOfferedAndTheLoginFollowsIt) {
    SKIP_WITHOUT_MAIL_SINK();
    useTlsSink();
    // Runs without and then with a login over the same transport. Login names and subjects include
    // the flag so the two rounds are read back apart.
    for (const bool authentication : {false, true}) {
        SCOPED_TRACE(authentication);
        const QString login = QStringLiteral("user-%1-%2").arg(token).arg(authentication);
        settings.Authentication = authentication;
        settings.EMailLoginID = login;
        settings.EMailPassword = QStringLiteral("pw-") + login;
        mail.Subject = QStringLiteral("%1 %2").arg(token).arg(authentication);

        ASSERT_TRUE(mail.SendEmail()) << mail.LastError().toStdString();
        const QJsonObject message = MailSink::message(mail.Subject);
        ASSERT_FALSE(message.isEmpty());
        EXPECT_TRUE(message.value(QStringLiteral("tls")).toBool());
        // The sink records a login on the message only in the round with authentication on.
        EXPECT_EQ(message.value(QStringLiteral("login")).toString(), authentication ? login : QString());
        const QList<QJsonObject> logins = MailSink::logins(login);
        // Exactly one login attempt is recorded, and it was made after TLS was up.
        ASSERT_EQ(logins.size(), authentication ? 1 : 0);
        if (authentication) {
            EXPECT_TRUE(logins.first().value(QStringLiteral("tls")).toBool());
        }
    }
}

TEST_F(TMailTest, PasswordIsNeverSentOverAnUnencryptedLink) {
    SKIP_WITHOUT_MAIL_SINK();
    // The plain sink offers AUTH without STARTTLS: exactly where a careless client would log in.
    const QString login = QStringLiteral("plain-") + token;
    settings.Authentication = true;
    settings.EMailLoginID = login;
    settings.EMailPassword = QStringLiteral("pw-") + login;

    // With authentication on and no STARTTLS offered, SendEmail fails without logging in or
    // sending anything. The error text must begin with the explanation, and it is also the log
    // line.
    EXPECT_FALSE(mail.SendEmail());
    EXPECT_TRUE(mail.LastError().startsWith(
        QStringLiteral("The SMTP server offers no encrypted connection (STARTTLS), so the password was not sent.")))
        << mail.LastError().toStdString();
    EXPECT_TRUE(MailSink::logins(login).isEmpty());
    EXPECT_TRUE(MailSink::messages(token).isEmpty());
    // Failures log just the error text plus CRLF.
    EXPECT_EQ(log(), mail.LastError() + QStringLiteral("\r\n"));
}

TEST_F(TMailTest, RefusedLoginAndUntrustedCertificateAreReported) {
    SKIP_WITHOUT_MAIL_SINK();
    // The fixture's default transport, built without the sink's CA, meets the TLS port first.
    settings.SMTPPort = MailSink::tlsPort();
    settings.Authentication = true;
    settings.EMailLoginID = QStringLiteral("user-") + token;
    settings.EMailPassword = QStringLiteral("wrong");
    // The system's certificate store does not know the sink's certificate: no fallback to plain text.
    EXPECT_FALSE(mail.SendEmail());
    EXPECT_TRUE(mail.LastError().startsWith(
        QStringLiteral("Could not set up a trusted encrypted connection with the SMTP server.")))
        << mail.LastError().toStdString();
    // No login attempt was recorded, so the password never crossed the untrusted link.
    EXPECT_TRUE(MailSink::logins(settings.EMailLoginID).isEmpty());

    // Now the certificate is trusted, so the wrong password reaches the server and is refused, and
    // no message arrives.
    useTlsSink();
    EXPECT_FALSE(mail.SendEmail());
    EXPECT_TRUE(mail.LastError().startsWith(QStringLiteral("The SMTP server refused the login name or password.")))
        << mail.LastError().toStdString();
    EXPECT_TRUE(MailSink::messages(token).isEmpty());
}

TEST_F(TMailTest, MissingHostOrSenderIsReportedAndLogged) {
    // An empty host is reported before an empty sender, so the case with both empty gets the host
    // message. Each message is the whole of LastError and the only log line.
    const struct {
        const char* host;
        const char* from;
        const char* error;
    } cases[] = {
        {"", "office@chronvale.test", "No SMTP Mail Host setting entered."},
        {"", "", "No SMTP Mail Host setting entered."},
        {"mail", "", "No Default From Address setting entered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Removing the log first makes each case's log hold only its own line.
        QFile::remove(mail.LogFile());
        settings.HostAddress = QString::fromUtf8(c.host);
        mail.From = QString::fromUtf8(c.from);
        EXPECT_FALSE(mail.SendEmail());
        EXPECT_EQ(mail.LastError(), QString::fromUtf8(c.error));
        EXPECT_EQ(log(), QString::fromUtf8(c.error) + QStringLiteral("\r\n"));
    }
}

// The listening server catches any connection attempt. After each case waitForNewConnection must
// time out, which shows the check happened before connecting.
TEST_F(TMailTest, UnusableFieldsFailBeforeAnyConnection) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Invalid addresses and hosts append the offending text after a colon, the attachment path
    // goes in parentheses, and an empty To has its own message.
    const struct {
        const char* field;
        const char* value;
        const char* error;
    } cases[] = {
        {"to", "ann@client.test bob@client.test", "Invalid e-mail address: ann@client.test bob@client.test"},
        {"to", "", "No recipient e-mail address entered."},
        {"from", "Office <office at chronvale.test>", "Invalid e-mail address: Office <office at chronvale.test>"},
        {"host", "mail.test/evil?x", "Invalid SMTP host: mail.test/evil?x"},
        {"attachment", "/no/such/file.pdf", "The attachment could not be read. (/no/such/file.pdf)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // SetUp resets the fields the previous case changed, then the port is pointed at the local
        // server.
        SetUp();
        settings.SMTPPort = server.serverPort();
        const QString value = QString::fromUtf8(c.value);
        const QString field = QString::fromUtf8(c.field);
        if (field == QLatin1String("to"))
            mail.Too = value;
        else if (field == QLatin1String("from"))
            mail.From = value;
        else if (field == QLatin1String("host"))
            settings.HostAddress = value;
        else
            mail.Attachment = value;
        EXPECT_FALSE(mail.SendEmail());
        EXPECT_EQ(mail.LastError(), QString::fromUtf8(c.error));
        EXPECT_FALSE(server.waitForNewConnection(50));
    }
}

TEST_F(TMailTest, UnreachableOrSilentServerFailsWithinSeconds) {
    // Nobody listens: refused at once.
    settings.SMTPPort = MailSink::closedPort();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(mail.SendEmail());
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(mail.LastError().startsWith(QStringLiteral("Could not connect to the SMTP server.")))
        << mail.LastError().toStdString();
    EXPECT_EQ(log(), mail.LastError() + QStringLiteral("\r\n"));

    // Connection accepted, but the server never greets.
    QTcpServer silent;
    // This listener accepts the connection but never greets, so only the client's own timeout ends
    // the send, within 15 seconds.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    settings.SMTPPort = silent.serverPort();
    timer.restart();
    EXPECT_FALSE(mail.SendEmail());
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_TRUE(mail.LastError().startsWith(QStringLiteral("The SMTP server did not answer in time.")))
        << mail.LastError().toStdString();
}

TEST_F(TMailTest, DesktopMailProgramReceivesTheMessage) {
    // A reference to the fake is kept before ownership moves into TMail, so the messages it
    // recorded can be read afterwards.
    auto desktop = std::make_unique<FakeDesktopMailClient>();
    FakeDesktopMailClient& fake = *desktop;
    mail.setDesktopClient(std::move(desktop));
    // UseMAPI routes the send to the desktop client instead of SMTP. The fields pass through
    // unchanged, the attachment path is not opened, and a success logs the same line as an SMTP
    // send.
    settings.UseMAPI = true;
    mail.CC = QStringLiteral("carol@client.test");
    mail.Attachment = QStringLiteral("/tmp/report.pdf");

    EXPECT_TRUE(mail.SendEmail());
    ASSERT_EQ(fake.composed.size(), 1);
    EXPECT_EQ(fake.composed.first().to, mail.Too);
    EXPECT_EQ(fake.composed.first().cc, mail.CC);
    EXPECT_EQ(fake.composed.first().subject, mail.Subject);
    EXPECT_EQ(fake.composed.first().body, mail.Body);
    EXPECT_EQ(fake.composed.first().attachment, mail.Attachment);
    EXPECT_EQ(log(),
              QStringLiteral("E-Mail sent: ") + mail.Subject + QLatin1Char(' ') + mail.Too + QStringLiteral("\r\n"));

    // A non-success code becomes "Error sending mail (n).", with NoMailProgram showing as -1.
    fake.result = DesktopMailClient::NoMailProgram;
    EXPECT_FALSE(mail.SendEmail());
    EXPECT_EQ(mail.LastError(), QStringLiteral("Error sending mail (-1)."));
}

TEST(DesktopMailClient, EveryValueFollowsItsOption) {
    MailMessage message;
    message.to = QStringLiteral("ann@client.test, \"Lee, Bob\" <bob@client.test>");
    message.cc = QStringLiteral("carol@client.test");
    message.bcc = QStringLiteral("dave@client.test");
    message.subject = QStringLiteral("--attach");
    message.body = QStringLiteral("-x\nline two");
    message.attachment = QStringLiteral("/tmp/report.pdf");
    // arguments puts --utf8 first, then each option followed by its value, with one --to per
    // parsed recipient. Values that look like options, such as "--attach" as subject or "-x" as
    // body start, stay in value position. A message with no fields gives only --utf8.
    EXPECT_EQ(
        DesktopMailClient::arguments(message),
        QStringList({QStringLiteral("--utf8"), QStringLiteral("--to"), QStringLiteral("ann@client.test"),
                     QStringLiteral("--to"), QStringLiteral("\"Lee, Bob\" <bob@client.test>"), QStringLiteral("--cc"),
                     QStringLiteral("carol@client.test"), QStringLiteral("--bcc"), QStringLiteral("dave@client.test"),
                     QStringLiteral("--subject"), QStringLiteral("--attach"), QStringLiteral("--body"),
                     QStringLiteral("-x\nline two"), QStringLiteral("--attach"), QStringLiteral("/tmp/report.pdf")}));

    // No recipient: the mail program asks the user for one.
    EXPECT_EQ(DesktopMailClient::arguments(MailMessage()), QStringList{QStringLiteral("--utf8")});

    // compose on the real client checks its input: "-h" as the recipient gives UnknownRecipient,
    // and a missing attachment file gives AttachmentNotFound.
    DesktopMailClient client;
    message.to = QStringLiteral("-h");
    message.attachment.clear();
    EXPECT_EQ(client.compose(message), DesktopMailClient::UnknownRecipient);
    message.to = QStringLiteral("ann@client.test");
    message.attachment = QStringLiteral("/no/such/file.pdf");
    EXPECT_EQ(client.compose(message), DesktopMailClient::AttachmentNotFound);
}

} // namespace

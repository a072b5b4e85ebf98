/*
 * Exercises the mail window: how showing it fills its fields, and how Send wraps the body and
 * hands it to the SMTP transport or to the desktop client. It also checks what the window writes
 * to its status list, prompt and transcript file. The fixture builds config, TMail, transport and
 * fake desktop client before the form, which is constructed on them. FormShow runs in SetUp, so
 * every test starts from the filled form. An SMTP send runs on the event loop: sending() reports
 * it in progress and sendFinished carries the result, which finishSend waits for.
 */
#include "comm/TfrmMail.h"
#include "app/TConfig.h"
#include "comm/CurlMailTransport.h"
#include "comm/TMail.h"

#include "FakeClock.h"
#include "FakeDesktopMailClient.h"
#include "MailSink.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TfrmMailTest : public ::testing::Test {
protected:
    // To holds a line break and CC is set, showing that the form keeps To but starts with CC
    // empty.
    void SetUp() override {
        config.MailServer.HostAddress = QStringLiteral("127.0.0.1");
        config.MailServer.SMTPPort = MailSink::plainPort();
        mail.From = QStringLiteral("office@chronvale.test");
        mail.Too = QStringLiteral("ann@client.test,\nbob@client.test");
        mail.CC = QStringLiteral("left@over.test");
        mail.Subject = QStringLiteral("Report ") + token;
        mail.Body = QStringLiteral("Find attached a project report.");
        form.FormShow();
    }

    // Runs the event loop until the send started by Send() has finished; returns whether it was sent.
    bool finishSend() {
        // Returns false at once when Send started no asynchronous send, as after a failed check or
        // a desktop hand-off.
        if (!form.sending())
            return false;
        bool sent = false;
        QEventLoop loop;
        QObject::connect(&form, &TfrmMail::sendFinished, &loop, [&](bool result) {
            sent = result;
            loop.quit();
        });
        // A 30-second cap ends a hung send instead of blocking the test; sent then stays false.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(form.sending());
        return sent;
    }

    QString transcript() const { return MailSink::readUtf16Log(form.LogFile()); }

    // Construction follows this order: config before mail, which takes config.MailServer, and
    // every collaborator before form.
    const QString token = MailSink::token();
    TempHome home;
    ScriptedPrompt prompt;
    FakeClock clock;
    TConfig config{prompt, clock};
    TMail mail{config.MailServer};
    CurlMailTransport transport;
    FakeDesktopMailClient desktop;
    TfrmMail form{config, mail, prompt, transport, desktop};
};

TEST_F(TfrmMailTest, ShowingFillsTheFieldsFromTheMailComponent) {
    // The line break in To becomes a space in the caption.
    EXPECT_EQ(form.Caption, QStringLiteral("E-mail - ann@client.test, bob@client.test"));
    EXPECT_EQ(form.edtTo.text, mail.Too);
    EXPECT_EQ(form.edtSubject.text, mail.Subject);
    EXPECT_EQ(form.memBody.text, mail.Body);
    EXPECT_TRUE(form.edtCC.text.isEmpty());
    EXPECT_TRUE(form.edtBCC.text.isEmpty());
    EXPECT_EQ(form.edtFile.text, mail.Attachment);

    prompt.files.enqueue(QStringLiteral("/tmp/report.zip"));
    form.Browse();
    EXPECT_EQ(form.edtFile.text, QStringLiteral("/tmp/report.zip"));
    // Bar-separated description and pattern pairs become Qt's filter form. Each extension pattern
    // is listed in lower, upper and original case, and *.* becomes *.
    EXPECT_EQ(TfrmMail::FileDialogFilter(QStringLiteral("Zip Files|*.Zip|Executable Files|*.Exe|All Files|*.*")),
              QStringLiteral("Zip Files (*.zip *.ZIP *.Zip);;Executable Files (*.exe *.EXE *.Exe);;All Files (*)"));
}

TEST_F(TfrmMailTest, SendsWrappedBodyAndAttachmentAndWritesTheTranscript) {
    SKIP_WITHOUT_MAIL_SINK();
    // Forty "word " repeats make a 200-character line that breaks between words into 75, 75 and 50
    // characters. The 200 x's have no break and are cut hard into 75, 75 and 50.
    const QString words = QStringLiteral("word ").repeated(40); // 200 characters
    const QString solid = QString(200, QLatin1Char('x'));
    const QString file = home.path() + QStringLiteral("/hours.zip");
    // The explicit size keeps the NUL bytes in the data instead of stopping at the first one.
    const QByteArray bytes("PK\x03\x04 zip bytes \x00\xff", 18);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    form.edtCC.text = QStringLiteral("carol@client.test");
    form.edtBCC.text = QStringLiteral("dave@client.test");
    form.edtFile.text = file;
    form.memBody.text = QStringLiteral("Hello,\n") + words + QLatin1Char('\n') + solid;

    form.Send();
    ASSERT_TRUE(finishSend()) << form.lbStatus.join(QLatin1Char('\n')).toStdString();

    const QStringList wrapped{QStringLiteral("Hello,"),
                              QStringLiteral("word ").repeated(15),
                              QStringLiteral("word ").repeated(15),
                              QStringLiteral("word ").repeated(10),
                              QString(75, QLatin1Char('x')),
                              QString(75, QLatin1Char('x')),
                              QString(50, QLatin1Char('x'))};
    // Send rewrites the body field in place with the wrapped text.
    EXPECT_EQ(form.memBody.text, wrapped.join(QLatin1Char('\n')));

    const QJsonObject message = MailSink::message(token);
    ASSERT_FALSE(message.isEmpty());
    QStringList recipients;
    for (const QJsonValue& value : message.value(QStringLiteral("rcpt_tos")).toArray())
        recipients << value.toString();
    EXPECT_EQ(recipients, QStringList({QStringLiteral("ann@client.test"), QStringLiteral("bob@client.test"),
                                       QStringLiteral("carol@client.test"), QStringLiteral("dave@client.test")}));
    EXPECT_EQ(message.value(QStringLiteral("subject")).toString(), mail.Subject);
    // The body arrives with the wrapped lines joined by CRLF.
    EXPECT_EQ(message.value(QStringLiteral("body")).toString().split(QStringLiteral("\r\n")), wrapped);
    EXPECT_EQ(MailSink::attachmentData(message), bytes);
    const QJsonObject headers = message.value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(headers.value(QStringLiteral("x-mailer")).toArray().at(0).toString(), TfrmMail::MailAgent);
    EXPECT_EQ(headers.value(QStringLiteral("disposition-notification-to")).toArray().at(0).toString(),
              QStringLiteral("office@chronvale.test"));

    // The status list records each step from connecting to the sent message.
    for (const char* step : {"Connecting to 127.0.0.1.", "Connected.", "Sending the message.", "Message sent."})
        EXPECT_TRUE(form.lbStatus.contains(QString::fromLatin1(step))) << step;
    EXPECT_TRUE(prompt.messages.isEmpty());

    // An entry holds the head block twice, then the body, the attachment line and a dashed
    // separator. The line break in To is written as CRLF.
    const QString head = QStringLiteral("To: ann@client.test,\r\nbob@client.test\r\nCC: carol@client.test\r\n"
                                        "BCC: dave@client.test\r\nSubject: Report %1\r\n\r\n")
                             .arg(token);
    const QString entry = head + head + wrapped.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nAttachments: ") +
                          file + QStringLiteral("\r\n-------------------------------------\r\n\r\n");
    EXPECT_EQ(transcript(), entry);

    // A second message is appended in the same form.
    form.Send();
    // A second send appends an identical entry rather than replacing the file.
    ASSERT_TRUE(finishSend());
    EXPECT_EQ(transcript(), QString(entry + entry));
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.lastText().toStdString();
}

TEST_F(TfrmMailTest, UnreachableHostWarnsAndLogsNothing) {
    // A closed port makes the connection fail. btnSend is disabled while the send runs.
    config.MailServer.SMTPPort = MailSink::closedPort();
    form.Send();
    EXPECT_FALSE(form.btnSend.enabled);
    EXPECT_FALSE(finishSend());

    // The failure shows one Warning prompt with a general host message, and the transport's detail
    // goes to the last status line. btnSend is enabled again, and no transcript is written.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.first().text, QStringLiteral("Could not send mail, you may have an invalid SMTP host."));
    EXPECT_EQ(prompt.messages.first().caption, QStringLiteral("Warning"));
    ASSERT_FALSE(form.lbStatus.isEmpty());
    EXPECT_TRUE(form.lbStatus.last().startsWith(QStringLiteral("Could not connect to the SMTP server.")))
        << form.lbStatus.last().toStdString();
    EXPECT_TRUE(form.btnSend.enabled);
    EXPECT_FALSE(QFile::exists(form.LogFile()));
}

TEST_F(TfrmMailTest, MissingHostOrSenderStopsBeforeSending) {
    const struct {
        const char* host;
        const char* from;
        const char* warning;
    } cases[] = {
        {"", "office@chronvale.test", "No SMTP Mail Host setting entered."},
        {"", "", "No SMTP Mail Host setting entered."},
        {"mail", "", "No Default From Address setting entered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        prompt.messages.clear();
        // UseMAPI is set too, showing that the host and sender checks run before the desktop path.
        // No send starts and the fake client receives nothing.
        config.MailServer.HostAddress = QString::fromUtf8(c.host);
        mail.From = QString::fromUtf8(c.from);
        config.MailServer.UseMAPI = true;
        form.Send();
        EXPECT_FALSE(form.sending());
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages.first().text, QString::fromUtf8(c.warning));
        EXPECT_EQ(prompt.messages.first().icon, MessageIcon::Warning);
        EXPECT_TRUE(desktop.composed.isEmpty());
    }
}

TEST_F(TfrmMailTest, DesktopMailProgramGetsTheWindowsFields) {
    // The desktop path completes within Send, so sending() is already false. The body is wrapped
    // to 75 characters as on the SMTP path, and no transcript is written.
    config.MailServer.UseMAPI = true;
    form.edtCC.text = QStringLiteral("carol@client.test");
    form.memBody.text = QString(100, QLatin1Char('y'));
    form.Send();
    EXPECT_FALSE(form.sending());
    ASSERT_EQ(desktop.composed.size(), 1);
    EXPECT_EQ(desktop.composed.first().to, form.edtTo.text);
    EXPECT_EQ(desktop.composed.first().cc, QStringLiteral("carol@client.test"));
    EXPECT_EQ(desktop.composed.first().body,
              QString(75, QLatin1Char('y')) + QLatin1Char('\n') + QString(25, QLatin1Char('y')));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(form.LogFile()));

    // A failing code is shown in a Stop prompt with the code in its text.
    desktop.result = DesktopMailClient::NoMailProgram;
    form.Send();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.first().text, QStringLiteral("Error sending mail (-1)."));
    EXPECT_EQ(prompt.messages.first().caption, QStringLiteral("Stop"));
}

TEST(TfrmMailClose, ClosingDuringASendStopsItPromptly) {
    TempHome home;
    ScriptedPrompt prompt;
    FakeClock clock;
    TConfig config(prompt, clock);
    TMail mail(config.MailServer);
    // The silent server keeps the send waiting. Leaving the block destroys the form mid-send,
    // which must return within three seconds and raise no prompt.
    QTcpServer silent; // accepts the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    config.MailServer.HostAddress = QStringLiteral("127.0.0.1");
    config.MailServer.SMTPPort = silent.serverPort();
    mail.From = QStringLiteral("office@chronvale.test");
    mail.Too = QStringLiteral("ann@client.test");
    CurlMailTransport transport;
    FakeDesktopMailClient desktop;
    QElapsedTimer timer;
    {
        TfrmMail form(config, mail, prompt, transport, desktop);
        form.FormShow();
        form.Send();
        ASSERT_TRUE(form.sending());
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
        // Timing starts just before the form is destroyed at the closing brace.
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

} // namespace

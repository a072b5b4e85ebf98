/*
 * Exercises CheckForNewVersion and TfrmDownloadDialog against a local HTTP server. Each test
 * points the config's version and installer URLs at the server, publishes a versions.ini body or
 * leaves the path unanswered, and reads the outcome from the prompt's messages, the launcher's
 * recorded URLs and the config. Prompt answers are queued before check() so a confirmation gets
 * Yes or No. Members are built in declaration order, so the server is already listening when SetUp
 * asks it for URLs.
 */
#include "update/VersionCheck.h"
#include "app/ShellHelpers.h"
#include "app/TConfig.h"
#include "update/TfrmDownloadDialog.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A web server on 127.0.0.1 that answers each path with a fixed status and body, and keeps the user agents
// it was sent.
class LocalWebServer {
public:
    // A canned reply; reason is the text after the status code on the status line.
    struct Answer {
        int status;
        QByteArray reason;
        QByteArray body;
    };
    LocalWebServer() {
        // No port is given, so the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    QHash<QByteArray, Answer> answers;
    QByteArrayList userAgents;

private:
    void answer(QTcpSocket* socket) {
        // A request may arrive in pieces, so bytes pile up until the blank line that ends the
        // headers.
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n"))
            return;
        // The path is the request line's second word, e.g. "GET /versions.ini HTTP/1.1" gives
        // "/versions.ini".
        const QByteArray path = m_request.split(' ').value(1);
        for (const QByteArray& line : m_request.split('\n'))
            if (line.toLower().startsWith("user-agent:"))
                userAgents << line.mid(11).trimmed();
        // The buffer is shared by all sockets, so it is cleared before replying to let the next
        // request start fresh.
        m_request.clear();
        // Unanswered paths get 404 "Not Found", the text the missing-file test expects in the
        // prompt.
        const Answer reply = answers.value(path, Answer{404, "Not Found", "missing"});
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason +
                      "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
    QByteArray m_request;
};

class RecordingLauncher : public ShellLauncher {
public:
    // Records each URL instead of opening it and reports success.
    bool openUrl(const QUrl& url) override {
        urls << url.toString();
        return true;
    }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    QString defaultDesktopEntry(const QString&) override { return QString(); }
    QStringList urls;
};

class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The downloaded versions.ini is expected in this folder, so it must exist first.
        QDir().mkpath(config.AllUsersCommonDataPath);
        config.VersionInfoURL = server.url(QStringLiteral("/versions.ini"));
        config.InstallerURL1 = server.url(QStringLiteral("/setup1"));
        config.InstallerURL2 = server.url(QStringLiteral("/setup2"));
    }
    void publish(const QByteArray& version) {
        // The body is an ini file with a Version key under [Chronvale], with CRLF line ends.
        server.answers.insert("/versions.ini", {200, "OK", "[Chronvale]\r\nVersion=" + version + "\r\n"});
    }
    bool check() { return CheckForNewVersion(config, prompt, download, launcher); }

    TempHome home;
    ScriptedPrompt prompt;
    FakeClock clock;
    TConfig config{prompt, clock};
    LocalWebServer server;
    RecordingLauncher launcher;
    TfrmDownloadDialog download{prompt};
};

} // namespace

TEST_F(VersionCheckTest, SameVersionIsUpToDate) {
    publish("10.13");
    // The user agent shows the running version is 10.13, so publishing the same gives an
    // up-to-date notice and false.
    EXPECT_FALSE(check());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Your version is up to date."));
    EXPECT_EQ(prompt.messages[0].caption, QStringLiteral("Information"));
    EXPECT_TRUE(QFile::exists(QDir(config.AllUsersCommonDataPath).filePath(QStringLiteral("versions.ini"))));
    ASSERT_FALSE(server.userAgents.isEmpty());
    EXPECT_EQ(server.userAgents.last(), QByteArray("Chronvale/10.13"));
}

TEST_F(VersionCheckTest, NewerMinorVersionIsOfferedAndOpensTheInstallers) {
    publish("10.2"); // 10.2 > 10.13 as a number
    prompt.answers.enqueue(PromptButton::Yes);
    // With Yes, both installer URLs open in order and the offered version is stored as
    // LastVersionCheck.
    EXPECT_TRUE(check());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("Chronvale version 10.2 is now available. Would you like to update now?"));
    EXPECT_EQ(prompt.messages[0].caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(launcher.urls, (QStringList{config.InstallerURL1, config.InstallerURL2}));
    EXPECT_DOUBLE_EQ(config.LastVersionCheck, 10.2);

    prompt.messages.clear();
    launcher.urls.clear();
    // Resetting LastVersionCheck shows that a No answer leaves it untouched.
    config.LastVersionCheck = 1.0;
    prompt.answers.enqueue(PromptButton::No);
    EXPECT_FALSE(check());
    EXPECT_TRUE(launcher.urls.isEmpty());
    EXPECT_DOUBLE_EQ(config.LastVersionCheck, 1.0);
}

TEST_F(VersionCheckTest, NewMajorVersionIsOnlyAnnounced) {
    // A new major number is only announced, shown as "11" rather than "11.0", and no installer is
    // opened.
    publish("11.0");
    EXPECT_FALSE(check());
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Chronvale version 11 is now available.")});
    EXPECT_TRUE(launcher.urls.isEmpty());
}

TEST_F(VersionCheckTest, MissingFileShowsTheServersStatusTextOnly) {
    // Nothing is published, so the server's 404 reason comes back as a warning.
    EXPECT_FALSE(check());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Not Found"));
    EXPECT_EQ(prompt.messages[0].caption, QStringLiteral("Warning"));
}

TEST_F(VersionCheckTest, ProgressFollowsTheTransfer) {
    server.answers.insert("/big", {200, "OK", QByteArray(200000, 'x')});
    QStringList statuses;
    QObject::connect(&download, &TfrmDownloadDialog::changed, [&] {
        // Only changes of Status are kept, since changed may fire without a new text.
        if (statuses.isEmpty() || statuses.last() != download.Status)
            statuses << download.Status;
    });
    const QString file = QDir(config.AllUsersCommonDataPath).filePath(QStringLiteral("big"));
    EXPECT_TRUE(download.DownloadFile(server.url(QStringLiteral("/big")), file));
    EXPECT_EQ(QFile(file).size(), 200000);
    EXPECT_EQ(statuses.first(), QStringLiteral("Loading"));
    EXPECT_TRUE(statuses.contains(QStringLiteral("200000 bytes of 200000 bytes.")));
    EXPECT_EQ(statuses.last(), QStringLiteral("Done"));
    EXPECT_FALSE(download.Visible);
}

/*
 * Tests the e-mail window against a fake transport, so no network is used. init builds a temporary
 * home, a prompt, a fake clock, the configuration, a TMail carrying the message fields, the
 * transport and the desktop client. It then builds the TfrmMail model on them and shows its view.
 * Each test clicks the widgets, then waits with QTRY_VERIFY until the model's sending() turns
 * false before reading what the transport got and what the status list shows. Success must leave a
 * log file behind; a refusal warns through the prompt and leaves none.
 */
#include "comm/TfrmMailView.h"
#include "app/ChvError.h"
#include "app/TConfig.h"
#include "comm/DesktopMailClient.h"
#include "comm/MailTransport.h"
#include "comm/TMail.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"
#include "WindowConventions.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Accepts or refuses every message without a network, reporting progress as the real transport does.
class FakeTransport : public MailTransport {
public:
    // "Connected." is reported before the refusal check, so a refused send still shows it in the
    // status list ahead of the error.
    void send(const MailServer& server, const MailMessage& message, const StatusCallback& status,
              const std::atomic_bool*) override {
        if (status)
            status(QStringLiteral("Connected."));
        if (refuse)
            throw ChvError(QStringLiteral("Could not connect to the SMTP server."), QStringLiteral("refused"));
        // The recorded server and message are written under the mutex.
        QMutexLocker lock(&mutex);
        lastServer = server;
        sent << message;
        if (status)
            status(QStringLiteral("Message sent."));
    }

    // When set, every send throws ChvError with a message and a detail.
    bool refuse = false;
    QMutex mutex;
    MailServer lastServer;
    QList<MailMessage> sent;
};

// Collects the status list's lines in their displayed order.
QStringList statusTexts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TfrmMailViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheMessageAndSendsWhatTheUserTyped();
    void failedSendWarnsAndKeepsTheWindowOpen();
    void browseAndCancel();
    void keepsTheKeyboardRules();

private:
    // A missing widget ends the process instead of returning null.
    template <typename Widget> Widget* widget(const char* name) {
        auto* found = m_view->findChild<Widget*>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<FakeTransport> m_transport;
    std::unique_ptr<DesktopMailClient> m_desktop;
    std::unique_ptr<TMail> m_mail;
    std::unique_ptr<TfrmMail> m_model;
    std::unique_ptr<TfrmMailView> m_view;
};

void TfrmMailViewTest::init() {
    m_home = std::make_unique<TempHome>();
    m_prompt = std::make_unique<ScriptedPrompt>();
    m_clock = std::make_unique<FakeClock>();
    m_config = std::make_unique<TConfig>(*m_prompt, *m_clock);
    // TMail is built on the configuration's server settings, and the host is set afterwards. The
    // sent server still carries that host.
    m_mail = std::make_unique<TMail>(m_config->MailServer);
    TMail& mail = *m_mail;
    m_config->MailServer.HostAddress = QStringLiteral("mail.chronvale.test");
    mail.From = QStringLiteral("office@chronvale.test");
    mail.Too = QStringLiteral("ann@client.test");
    mail.Subject = QStringLiteral("Project nearing completion notice");
    mail.Body = QStringLiteral("Project Alpha is 80.00 % complete.");
    m_transport = std::make_unique<FakeTransport>();
    m_desktop = std::make_unique<DesktopMailClient>();
    m_model = std::make_unique<TfrmMail>(*m_config, *m_mail, *m_prompt, *m_transport, *m_desktop);
    m_view = std::make_unique<TfrmMailView>(*m_model);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TfrmMailViewTest::cleanup() {
    // The view goes before the model it was built on, and the model before the transport and
    // configuration it uses.
    m_view.reset();
    m_model.reset();
    m_transport.reset();
    m_config.reset();
    m_home.reset();
}

void TfrmMailViewTest::showsTheMessageAndSendsWhatTheUserTyped() {
    QCOMPARE(m_view->windowTitle(), QStringLiteral("E-mail - ann@client.test"));
    QCOMPARE(widget<QLineEdit>("edtSubject")->text(), QStringLiteral("Project nearing completion notice"));
    QCOMPARE(widget<QPlainTextEdit>("memBody")->toPlainText(), QStringLiteral("Project Alpha is 80.00 % complete."));
    QVERIFY(widget<QLineEdit>("edtCC")->text().isEmpty());

    widget<QPlainTextEdit>("edtTo")->setPlainText(QStringLiteral("ann@client.test\nbob@client.test"));
    widget<QLineEdit>("edtCC")->setText(QStringLiteral("carol@client.test"));
    widget<QLineEdit>("edtSubject")->setText(QStringLiteral("Hours"));
    // 33 repeats of the 6-character "hours " make 198 characters, plus 5 gives 203. Lines of at
    // most 75 characters split that into 75, 75 and 53, which is three lines.
    const QString line = QStringLiteral("hours ").repeated(33) + QStringLiteral("total"); // 203 characters
    widget<QPlainTextEdit>("memBody")->setPlainText(line);
    QTest::mouseClick(widget<QPushButton>("btnSend"), Qt::LeftButton);

    // QTRY_VERIFY keeps the event loop running until sending ends or the default timeout passes.
    QTRY_VERIFY(!m_model->sending());
    QCOMPARE(m_transport->sent.size(), 1);
    const MailMessage message = m_transport->sent.first();
    QCOMPARE(message.to, QStringLiteral("ann@client.test\nbob@client.test"));
    QCOMPARE(message.cc, QStringLiteral("carol@client.test"));
    QCOMPARE(message.subject, QStringLiteral("Hours"));
    QCOMPARE(message.from, QStringLiteral("office@chronvale.test"));
    QCOMPARE(message.mailAgent, TfrmMail::MailAgent);
    const QStringList lines = message.body.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    for (const QString& piece : lines)
        QVERIFY(piece.size() <= 75);
    // Joining the pieces gives back the typed line, so the wrapping only inserts line breaks.
    QCOMPARE(lines.join(QString()), line);
    QCOMPARE(m_transport->lastServer.host, QStringLiteral("mail.chronvale.test"));

    // The wrapped body is written back into the editor.
    QCOMPARE(widget<QPlainTextEdit>("memBody")->toPlainText(), message.body);
    QCOMPARE(statusTexts(widget<QListWidget>("lbStatus")),
             QStringList({QStringLiteral("Connected."), QStringLiteral("Message sent.")}));
    QVERIFY(widget<QPushButton>("btnSend")->isEnabled());
    QVERIFY(m_view->isVisible());
    QVERIFY(m_prompt->messages.isEmpty());
    QVERIFY(QFile::exists(m_model->LogFile()));
}

void TfrmMailViewTest::failedSendWarnsAndKeepsTheWindowOpen() {
    m_transport->refuse = true;
    QTest::mouseClick(widget<QPushButton>("btnSend"), Qt::LeftButton);
    QTRY_VERIFY(!m_model->sending());
    QCOMPARE(m_prompt->messages.size(), 1);
    // The user sees a general warning, while the status list carries the error text followed by
    // its detail in parentheses.
    QCOMPARE(m_prompt->lastText(), QStringLiteral("Could not send mail, you may have an invalid SMTP host."));
    QCOMPARE(statusTexts(widget<QListWidget>("lbStatus")).last(),
             QStringLiteral("Could not connect to the SMTP server. (refused)"));
    QVERIFY(m_view->isVisible());
    QVERIFY(widget<QPushButton>("btnSend")->isEnabled());
    QVERIFY(!QFile::exists(m_model->LogFile()));
}

void TfrmMailViewTest::browseAndCancel() {
    // The queued file is the answer the prompt gives to the Browse button's file question.
    m_prompt->files.enqueue(QStringLiteral("/tmp/hours.zip"));
    QTest::mouseClick(widget<QPushButton>("btnBrowse"), Qt::LeftButton);
    QCOMPARE(widget<QLineEdit>("edtFile")->text(), QStringLiteral("/tmp/hours.zip"));
    QCOMPARE(m_model->edtFile.text, QStringLiteral("/tmp/hours.zip"));

    QTest::mouseClick(widget<QPushButton>("btnCancel"), Qt::LeftButton);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_view->result(), int(QDialog::Rejected));
    // Cancel rejects the dialog without sending anything.
    QVERIFY(m_transport->sent.isEmpty());
}

void TfrmMailViewTest::keepsTheKeyboardRules() {
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
}

QTEST_MAIN(TfrmMailViewTest)
#include "TfrmMailViewTest.moc"

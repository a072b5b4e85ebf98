/*
 * Runs the reports window's e-mail command end to end against the SMTP sink on the SQLite store.
 * Shipped report definitions are installed into a temporary folder and one record is added. The
 * window's request to open the mail window is then answered by filling in a recipient and sending
 * through the same TMail the window was given.
 */
#include "DataStoreFixture.h"
#include "MailSink.h"

#include "comm/TMail.h"
#include "reports/window/ShippedReports.h"
#include "reports/window/TfrmReports.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

class ReportEMailTest : public DataStoreTest {};
INSTANTIATE_TEST_SUITE_P(Sqlite, ReportEMailTest, ::testing::Values(QStringLiteral("sqlite")), engineName);

} // namespace

// "EMail Report": the report as a PDF attachment of the mail window's message, which reaches the server when the
// user sends it there.
TEST_P(ReportEMailTest, TheReportReachesTheServerAsPdfThroughTheMailWindow) {
    SKIP_WITHOUT_MAIL_SINK();
    QTemporaryDir reports;
    m_config->ReportsPath = reports.path() + QLatin1Char('/');
    ShippedReports::installInto(m_config->ReportsPath);
    addRecord(QStringLiteral("alice"), QStringLiteral("P1"), at(3, 9, 0), at(3, 11, 15));
    m_config->MailServer.HostAddress = QStringLiteral("127.0.0.1");
    m_config->MailServer.SMTPPort = MailSink::plainPort();
    m_config->DefaultFromEMailAddress = QStringLiteral("office@chronvale.test");
    TMail mail(m_config->MailServer);
    mail.MachineDataPath = m_home.path() + QLatin1Char('/');
    const QString token = MailSink::token();
    // The mail window: the user fills in the recipient and sends.
    m_windows.onOpen = [&](const QString& window, const QVariantMap&) {
        // The handler stands in for the user, and sending happens inside the open call. The token
        // is appended to the subject the report already set, so MailSink::message can find this
        // mail afterwards.
        if (window == QLatin1String("openMail")) {
            mail.Too = QStringLiteral("ann@client.test");
            mail.Subject += QLatin1Char(' ') + token;
            EXPECT_TRUE(mail.SendEmail()) << mail.LastError().toStdString();
        }
        return true;
    };
    TfrmReports window(*m_config, *m_dm, m_prompt, m_windows, m_clock, mail);
    window.SelectNode({window.RootNode, QStringLiteral("Summary by Project")});
    window.Execute(QStringLiteral("EMailReport1"));
    // No prompt may have appeared anywhere in the flow, including a send failure.
    EXPECT_EQ(m_prompt.texts(), QStringList());

    const QJsonObject message = MailSink::message(token);
    ASSERT_FALSE(message.isEmpty());
    EXPECT_TRUE(message.value(QStringLiteral("body"))
                    .toString()
                    .contains(QStringLiteral("Find attached a project report in PDF format for your review.")));
    // A PDF file begins with the bytes %PDF, so this shows that the rendered report, not some
    // other file, was attached.
    EXPECT_TRUE(MailSink::attachmentData(message).startsWith("%PDF"));
}

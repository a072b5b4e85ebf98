/*
 * Drives the widget-free mail window. FormShow copies the mail component's message into the
 * fields, Browse fills the attachment, and Send checks the settings and builds a MailMessage from
 * the fields. Send then either hands the message to the desktop mail program or starts a worker
 * thread on the SMTP transport. The worker reports progress and its outcome through queued calls
 * back onto this object's thread, where finishSend joins it and then either writes the transcript
 * or shows the error. m_sending and the disabled Send command allow one send at a time. m_cancel
 * is handed to the transport so the destructor can stop a running send.
 */
#include "TfrmMail.h"

#include "DesktopMailClient.h"
#include "MailLog.h"
#include "MailTransport.h"
#include "TMail.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"

namespace {

// Ends each transcript entry, so entries in the log are divided by a line of dashes.
const QString kSeparatorLine = QString(37, QLatin1Char('-'));

QString lineOf(const QString& label, const QString& value) {
    return label + QLatin1Char(' ') + value;
}

} // namespace

TfrmMail::TfrmMail(TConfig& config, TMail& mail, UserPrompt& prompt, MailTransport& transport,
                   DesktopMailClient& desktop, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_mail(mail)
    , m_prompt(prompt)
    , m_transport(transport)
    , m_desktop(desktop) {
    Caption = QStringLiteral("E-mail");
    lbStatusHint = QStringLiteral("This memo shows info messages");
    btnBrowse = Command{QStringLiteral("btnBrowse"), QStringLiteral("..."), {}, {}, true, true, false};
    btnSend = Command{QStringLiteral("btnSend"), QStringLiteral("&Send"), {}, {}, true, true, false};
    btnCancel = Command{QStringLiteral("btnCancel"), QStringLiteral("Cancel"), {}, {}, true, true, false};
}

TfrmMail::~TfrmMail() {
    stopWorker();
}

// The flag is set before the join because the transport holds a pointer to it; joining without it
// would wait for a running send to end on its own.
void TfrmMail::stopWorker() {
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

QString TfrmMail::LogFile() const {
    return MailLog::fileIn(m_config.DataPath);
}

void TfrmMail::FormShow(const QString& windowCaption) {
    const TMail& mail = m_mail;
    // The recipients may span lines; the title bar shows them on one.
    Caption = windowCaption + QStringLiteral(" - ") + mail.Too.simplified();
    edtTo.text = mail.Too;
    edtSubject.text = mail.Subject;
    memBody.text = mail.Body;
    // CC and BCC start empty rather than from the component's CC and BCC fields.
    edtCC.text.clear();
    edtBCC.text.clear();
    edtFile.text = mail.Attachment;
    emit changed();
}

// Reads the string as name/pattern pairs and drops a trailing name that has no patterns. Each
// pattern is listed in lower, upper and given case, without duplicates. For example, "Zip
// Files|*.Zip|All Files|*.*" gives "Zip Files (*.zip *.ZIP *.Zip);;All Files (*)".
QString TfrmMail::FileDialogFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (pattern.trimmed() == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            for (const QString& form : {pattern.trimmed().toLower(), pattern.trimmed().toUpper(), pattern.trimmed()}) {
                if (!patterns.contains(form))
                    patterns << form;
            }
        }
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void TfrmMail::Browse() {
    const QString filter =
        FileDialogFilter(Translate(QStringLiteral("Zip Files|*.Zip|Executable Files|*.Exe|All Files|*.*")));
    const QString file = m_prompt.chooseOpenFile(QString(), QString(), filter);
    // An empty result leaves the current attachment unchanged.
    if (file.isEmpty())
        return;
    edtFile.text = file;
    emit changed();
}

// The trailing empty element makes the head block end in a blank line. Body line ends are first
// folded to LF and then widened to CRLF, so CRLF and a lone LF both come out as a single CRLF
// rather than CR CR LF.
QString TfrmMail::TranscriptEntry(const MailMessage& message) {
    const QStringList head{lineOf(QStringLiteral("To:"), message.to), lineOf(QStringLiteral("CC:"), message.cc),
                           lineOf(QStringLiteral("BCC:"), message.bcc),
                           lineOf(QStringLiteral("Subject:"), message.subject), QString()};
    const QString block = head.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QString body = message.body;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return block + block + body + QStringLiteral("\r\n\r\n") +
           lineOf(QStringLiteral("Attachments:"), message.attachment) + QStringLiteral("\r\n") + kSeparatorLine +
           QStringLiteral("\r\n");
}

void TfrmMail::addStatus(const QString& text) {
    lbStatus << text;
    emit changed();
}

void TfrmMail::Send() {
    // A second Send while the worker is still running is ignored.
    if (m_sending)
        return;
    const TMail& mail = m_mail;
    if (mail.settings().HostAddress.isEmpty()) {
        ShowMessageBox(m_prompt, QStringLiteral("No SMTP Mail Host setting entered."), MessageIcon::Warning);
        return;
    }
    if (mail.From.isEmpty()) {
        ShowMessageBox(m_prompt, QStringLiteral("No Default From Address setting entered."), MessageIcon::Warning);
        return;
    }

    // Folding CRLF and lone CR to LF gives WrapLines whole lines. The wrapped text is written back
    // into memBody, so the window shows the same body that is sent.
    QString body = memBody.text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memBody.text = WrapLines(body.split(QLatin1Char('\n'))).join(QLatin1Char('\n'));

    MailMessage message;
    // The sender comes from the component, not from a window field.
    message.from = mail.From;
    message.to = edtTo.text;
    message.cc = edtCC.text;
    message.bcc = edtBCC.text;
    message.subject = edtSubject.text;
    message.body = memBody.text;
    message.attachment = edtFile.text;
    message.mailAgent = MailAgent;

    if (mail.settings().UseMAPI) {
        // The desktop mail program takes over; it sends, or not, on the user's word, so nothing is logged here.
        const int code = m_desktop.compose(message);
        if (code != DesktopMailClient::Success)
            ShowMessageBox(m_prompt, TMail::MapiErrorText(code), MessageIcon::Stop);
        emit changed();
        return;
    }

    // m_worker must not be joinable when it is reassigned below, because assigning to a joinable
    // std::thread terminates the program.
    if (m_worker.joinable())
        m_worker.join();
    // Cleared so that a stop request left over from earlier does not cancel this send.
    m_cancel = false;
    m_sending = true;
    btnSend.enabled = false;
    emit changed();

    // The server settings and the message are captured by value, so the thread never reads the
    // component or the window fields while the user keeps editing.
    const MailServer server = mail.server();
    // Progress and the outcome are handed back to this object's thread; events still queued when the window
    // is destroyed are dropped with it.
    m_worker = std::thread([this, server, message]() {
        auto status = [this](const QString& text) {
            QMetaObject::invokeMethod(
                this, [this, text]() { addStatus(Translate(text)); }, Qt::QueuedConnection);
        };
        bool sent = true;
        ChvError failure{QString()};
        try {
            m_transport.send(server, message, status, &m_cancel);
        } catch (const ChvError& error) {
            sent = false;
            failure = error;
        } catch (const std::exception& error) {
            sent = false;
            failure = ChvError(QStringLiteral("The SMTP server did not accept the message."),
                               QString::fromLocal8Bit(error.what()));
        }
        // Posting the outcome is the worker's last step; ErrorText and Translate then run on this
        // object's thread, not on the worker.
        QMetaObject::invokeMethod(
            this,
            [this, sent, failure, message]() {
                finishSend(sent, sent ? QString() : TMail::ErrorText(failure, Translate), message);
            },
            Qt::QueuedConnection);
    });
}

void TfrmMail::finishSend(bool sent, const QString& error, const MailMessage& message) {
    // The queued call was the worker's last act, so this join only waits for the thread to return.
    if (m_worker.joinable())
        m_worker.join();
    m_sending = false;
    btnSend.enabled = true;
    // Only successful SMTP sends reach the transcript; a failure gets a general warning box, and
    // its detail goes into the status list.
    if (sent) {
        MailLog::append(LogFile(), TranscriptEntry(message), &m_prompt);
    } else {
        ShowMessageBox(m_prompt, QStringLiteral("Could not send mail, you may have an invalid SMTP host."),
                       MessageIcon::Warning);
        lbStatus << error;
    }
    emit changed();
    emit sendFinished(sent);
}

#pragma once

#include "MailMessage.h"
#include "app/ViewTypes.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <thread>

class DesktopMailClient;
class MailTransport;
class TConfig;
class TMail;
class UserPrompt;

// The mail window ("E-mail") without widgets: the message fields filled from the mail component, the status
// list and the commands. Sending runs on a worker thread so that the window keeps painting; its progress
// arrives in the status list and the outcome through sendFinished(). Sent messages are written to the
// transcript "TVMail.log" in the data folder.
class TfrmMail : public QObject {
    Q_OBJECT
public:
    // The mail agent named in every message sent from this window.
    static inline const QString MailAgent = QStringLiteral("Chronvale Enterprise Mailer");

    // The transport and the desktop mail client must outlive the window.
    TfrmMail(TConfig& config, TMail& mail, UserPrompt& prompt, MailTransport& transport, DesktopMailClient& desktop,
             QObject* parent = nullptr);
    // Cancels a send that is still running and waits (about a second at most) for it to stop.
    ~TfrmMail() override;

    QString Caption;
    TextField edtTo; // "E-Mail:", several lines allowed
    TextField edtCC;
    TextField edtBCC;
    TextField edtSubject;
    TextField edtFile;
    TextField memBody;
    QStringList lbStatus; // read-only progress and error texts
    QString lbStatusHint;
    Command btnBrowse;
    Command btnSend;
    Command btnCancel;

    // Fills the fields from the mail component; the caption is the window's (translated) caption followed by
    // " - " and the recipients.
    void FormShow(const QString& windowCaption = QStringLiteral("E-mail"));
    // Lets the user pick the file to attach.
    void Browse();
    // Checks the settings, re-wraps the body and starts sending (SMTP) or opens the desktop mail program
    // (UseMAPI). Returns at once; an SMTP send ends with sendFinished().
    void Send();
    bool sending() const { return m_sending; }

    TConfig& config() { return m_config; }
    // The transcript: "TVMail.log" in the data folder.
    QString LogFile() const;

    // The transcript entry of one sent message.
    static QString TranscriptEntry(const MailMessage& message);
    // A file chooser filter ("Name|pattern|...") in the form the prompt takes ("Name (patterns);;..."), with the
    // patterns matching any letter case and "*.*" matching every file.
    static QString FileDialogFilter(const QString& pairs);

signals:
    void changed();
    void sendFinished(bool sent);

private:
    void addStatus(const QString& text);
    void finishSend(bool sent, const QString& error, const MailMessage& message);
    void stopWorker();

    TConfig& m_config;
    TMail& m_mail;
    UserPrompt& m_prompt;
    MailTransport& m_transport;
    DesktopMailClient& m_desktop;
    std::thread m_worker;
    std::atomic_bool m_cancel{false};
    bool m_sending = false;
};

#pragma once

#include "MailMessage.h"

#include <QString>
#include <atomic>
#include <functional>

// Where and how a message is handed over: the firm's SMTP settings.
struct MailServer {
    QString host;
    quint16 port = 25;
    bool authentication = false; // log in; only ever over an encrypted link
    QString loginId;
    QString password;
};

// Hands messages to an SMTP server. The mail component and the mail window use it; tests replace it. send()
// may run on a worker thread, so an implementation keeps no state between calls that is not its own.
class MailTransport {
public:
    // Receives short progress texts in English ("Connected.", ...); never a password or message text.
    using StatusCallback = std::function<void(const QString& text)>;

    virtual ~MailTransport() = default;

    // Delivers the message and returns when the server has accepted it. Throws ChvError on any failure: the
    // message is a fixed English text the caller translates, the detail what the server or the network said.
    // Setting *cancel makes a running send give up within about a second.
    virtual void send(const MailServer& server, const MailMessage& message, const StatusCallback& status = {},
                      const std::atomic_bool* cancel = nullptr) = 0;
};

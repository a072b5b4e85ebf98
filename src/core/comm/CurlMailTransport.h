#pragma once

#include "MailTransport.h"

// The SMTP transport of the program, on libcurl. Encryption is switched on with STARTTLS whenever the server
// offers it (port 465 speaks TLS from the start); with authentication it is required, so a password never
// crosses an unencrypted link. Time-outs are short so that a server that does not answer is reported within
// seconds.
class CurlMailTransport : public MailTransport {
public:
    struct Options {
        int connectTimeoutSeconds = 10;
        int responseTimeoutSeconds = 10; // for each reply of the server
        QString caFile;                  // trusted certificates; empty for the system's store
    };

    CurlMailTransport();
    explicit CurlMailTransport(Options options);

    void send(const MailServer& server, const MailMessage& message, const StatusCallback& status = {},
              const std::atomic_bool* cancel = nullptr) override;

    // "smtp://host:port" for the server. Throws ChvError when the host is not a plain host name or address, so
    // that no setting can smuggle a path, a login or another protocol into the address.
    static QString serverUrl(const MailServer& server);

private:
    Options m_options;
};

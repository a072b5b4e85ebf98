#pragma once

#include <QString>
#include <QtGlobal>

// How the firm sends mail, kept in the shared settings (section "MailOptions"). The mail component reads it when
// it sends.
struct MailServerSettings {
    QString HostAddress = QStringLiteral("mail");
    quint16 SMTPPort = 25;
    bool UseMAPI = false;
    bool Authentication = false;
    QString EMailLoginID;
    QString EMailPassword;
};

#pragma once

#include <QString>
#include <functional>

// The mail component: the SMTP settings of the firm and the message being composed. Owned by the settings
// object, which loads and stores its settings with the shared settings.
class TMail {
public:
    QString HostAddress = QStringLiteral("mail");
    quint16 SMTPPort = 25;
    bool UseMAPI = false;
    bool Authentication = false;
    QString EMailLoginID;
    QString EMailPassword;
    QString MachineDataPath; // folder of the mail log

    // Translates the texts the component shows; set by the settings object.
    std::function<QString(const QString&)> translate;
};

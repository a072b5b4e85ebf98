#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

// What the test SMTP sink (scripts/servers/smtp.sh) received. Tests skip when the sink is not running.
namespace MailSink {

bool available();
quint16 plainPort();
quint16 tlsPort();
QString caFile();

// The message whose subject contains the token; an empty object when none arrived.
QJsonObject message(const QString& token);
// Every message whose subject contains the token.
QList<QJsonObject> messages(const QString& token);
// The login attempts made with that login name.
QList<QJsonObject> logins(const QString& login);
// A unique token for one test's messages.
QString token();
// The attachment bytes of a received message.
QByteArray attachmentData(const QJsonObject& message, int index = 0);
// A port on 127.0.0.1 where nothing listens.
quint16 closedPort();
// The contents of a text log written as UTF-16 with byte-order mark; "" when absent, "<bad encoding>" when the
// file is not in that form.
QString readUtf16Log(const QString& fileName);

} // namespace MailSink

#define SKIP_WITHOUT_MAIL_SINK()                                                                                       \
    do {                                                                                                               \
        if (!MailSink::available())                                                                                    \
            GTEST_SKIP() << "the SMTP sink is not running (CHV_TEST_SMTP_PORT unset; scripts/test starts it)";         \
    } while (false)

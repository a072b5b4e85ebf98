/*
 * Reads what the test SMTP sink left behind. Its ports, CA file and spool directory come from
 * environment variables, and each received message or login attempt is a JSON file in the spool
 * that records() parses. Lookups filter those records by a token in the subject or by login name,
 * so tests sharing one spool see only their own mail.
 */
#include "MailSink.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QTcpServer>
#include <QUuid>

namespace {

QString spool() {
    return qEnvironmentVariable("CHV_TEST_SMTP_SPOOL");
}

// Files that cannot be opened are skipped, and a file whose text is not a JSON object yields an
// empty object.
QList<QJsonObject> records(const QString& pattern) {
    QList<QJsonObject> list;
    const QDir dir(spool());
    for (const QString& name : dir.entryList({pattern}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            list << QJsonDocument::fromJson(file.readAll()).object();
    }
    return list;
}

} // namespace

namespace MailSink {

// The sink counts as running only when both the plain port and the spool directory are set.
bool available() {
    return !qEnvironmentVariable("CHV_TEST_SMTP_PORT").isEmpty() && !spool().isEmpty();
}

quint16 plainPort() {
    return static_cast<quint16>(qEnvironmentVariableIntValue("CHV_TEST_SMTP_PORT"));
}

quint16 tlsPort() {
    return static_cast<quint16>(qEnvironmentVariableIntValue("CHV_TEST_SMTPTLS_PORT"));
}

QString caFile() {
    return qEnvironmentVariable("CHV_TEST_SMTP_CA");
}

QList<QJsonObject> messages(const QString& token) {
    QList<QJsonObject> found;
    for (const QJsonObject& record : records(QStringLiteral("msg-*.json"))) {
        if (record.value(QStringLiteral("subject")).toString().contains(token))
            found << record;
    }
    return found;
}

QJsonObject message(const QString& token) {
    const QList<QJsonObject> found = messages(token);
    return found.isEmpty() ? QJsonObject() : found.first();
}

QList<QJsonObject> logins(const QString& login) {
    QList<QJsonObject> found;
    for (const QJsonObject& record : records(QStringLiteral("auth-*.json"))) {
        if (record.value(QStringLiteral("login")).toString() == login)
            found << record;
    }
    return found;
}

// Takes the first 12 hex digits of a random UUID, enough to tell one test's messages apart in the
// shared spool.
QString token() {
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Attachments are stored as base64 in their "data" field. An index at or past the end gives empty
// bytes.
QByteArray attachmentData(const QJsonObject& message, int index) {
    const QJsonArray attachments = message.value(QStringLiteral("attachments")).toArray();
    if (index >= attachments.size())
        return QByteArray();
    return QByteArray::fromBase64(attachments.at(index).toObject().value(QStringLiteral("data")).toString().toLatin1());
}

// Binds a free localhost port and releases it, so a later connection there is refused as long as
// nothing else takes the port in between.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Requires the little-endian byte-order mark FF FE and decodes the bytes after it as UTF-16LE.
QString readUtf16Log(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("<bad encoding>");
    QStringDecoder decoder(QStringConverter::Utf16LE);
    return decoder(bytes.mid(2));
}

} // namespace MailSink

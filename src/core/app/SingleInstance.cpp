/*
 * Keeps one running program per user and session over a local socket named by a key. claim first
 * connects as a client and listens only when nobody answers; from then on onNewConnection hands
 * each client to onReadyRead. onReadyRead reads newline-terminated messages: the activation line
 * raises activationRequested, and a JSON command goes to the command handler, whose Reply is
 * written back as one JSON line. forwardCommand is the client side of that exchange, for a start
 * that wants a result instead of the window.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {

// The messages are one line each: "activate", or a JSON object {"command": [arguments]} answered by a JSON object
// {"exit": code, "out": text, "err": text}.
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QString kCommandKey = QStringLiteral("command");
// Bounds connecting and writing; the wait for a command's reply uses the caller's timeout instead.
constexpr int kTimeoutMs = 500;
// A command line longer than this is no command of the program's: the connection is dropped.
constexpr qsizetype kMaxMessageBytes = 64 * 1024;

} // namespace

QString SingleInstance::defaultKey() {
    // The desktop session is told apart by its display; CHRONVALE_HOME keeps test and demo runs apart.
    QString session = qEnvironmentVariable("WAYLAND_DISPLAY") + QLatin1Char('|') + qEnvironmentVariable("DISPLAY") +
                      QLatin1Char('|') + qEnvironmentVariable("XDG_SESSION_ID") + QLatin1Char('|');
    const QString home = qEnvironmentVariable("CHRONVALE_HOME");
    if (!home.isEmpty())
        session += QDir(home).absolutePath();
    // The user id is kept readable and the session part is hashed to 12 hex characters, giving
    // names such as ChronvaleEnterprise-1000- followed by the hash.
    const QByteArray hash = QCryptographicHash::hash(session.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("ChronvaleEnterprise-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent)
    , m_key(key) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
}

bool SingleInstance::notifyRunningInstance() const {
    QLocalSocket socket;
    socket.connectToServer(m_key);
    // No server under the key, or none accepting within the timeout, counts as no instance
    // running.
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::claim() {
    // Connecting before listening makes a second start bring the first to the front instead of
    // taking over its socket name.
    if (notifyRunningInstance())
        return false;
    m_server = new QLocalServer(this);
    // Only the same user may connect to the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_key)) {
        // Either another start won the race a moment ago, or a crashed run left its socket file behind.
        if (notifyRunningInstance())
            return false;
        // Reaching here, nobody answered under the name, so a leftover socket file is removed
        // before listening again.
        QLocalServer::removeServer(m_key);
        m_server->listen(m_key);
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // deleteLater on disconnect frees each client socket once the other side has gone.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket) {
    // Only whole lines are handled; a partial line stays buffered until the rest arrives.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line == kActivate.trimmed()) {
            emit activationRequested();
            continue;
        }
        const QJsonDocument request = QJsonDocument::fromJson(line);
        // Lines that are neither the activation nor an object with a "command" array are skipped
        // without an answer.
        if (!request.isObject() || !request.object().value(kCommandKey).isArray())
            continue;
        QStringList arguments;
        for (const QJsonValue& argument : request.object().value(kCommandKey).toArray())
            arguments << argument.toString();
        // The answer when no handler is set: exit code -1 and an explanation in err.
        Reply reply{-1, QString(), QStringLiteral("The running program does not take commands.\n")};
        if (m_commandHandler)
            reply = m_commandHandler(arguments);
        const QJsonObject answer{{QStringLiteral("exit"), reply.exitCode},
                                 {QStringLiteral("out"), reply.out},
                                 {QStringLiteral("err"), reply.err}};
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
        socket->flush();
    }
    // A buffered remainder over kMaxMessageBytes still without a line end is not a command, so the
    // client is dropped instead of letting the buffer grow.
    if (socket->bytesAvailable() > kMaxMessageBytes)
        socket->abort();
}

std::optional<SingleInstance::Reply> SingleInstance::forwardCommand(const QString& key, const QStringList& arguments,
                                                                    int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(kTimeoutMs))
        return std::nullopt;
    const QJsonObject request{{kCommandKey, QJsonArray::fromStringList(arguments)}};
    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    socket.waitForBytesWritten(kTimeoutMs);
    // The wait is clamped to at least 1 ms, so waitForReadyRead never gets 0 or the -1 that would
    // wait forever.
    const QDeadlineTimer deadline(timeoutMs);
    // The loop also stops when the running instance closes the connection.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    if (!socket.canReadLine())
        return Reply{-1, QString(), QStringLiteral("The running program did not answer.\n")};
    // A line that is not a JSON object gives an empty object, so the fields below fall back to -1
    // and empty texts.
    const QJsonObject answer = QJsonDocument::fromJson(socket.readLine()).object();
    socket.disconnectFromServer();
    return Reply{answer.value(QStringLiteral("exit")).toInt(-1), answer.value(QStringLiteral("out")).toString(),
                 answer.value(QStringLiteral("err")).toString()};
}

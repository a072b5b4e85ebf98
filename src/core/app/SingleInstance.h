#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running program per user and desktop session. The first start listens on a local socket; a second start
// finds it, asks it to come to the front and ends. A command-line start hands its command to the running
// instance instead and gets the result back.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // What the running instance made of a forwarded command: the process exit code and the text for standard
    // output and standard error.
    struct Reply {
        int exitCode = 0;
        QString out;
        QString err;
    };
    using CommandHandler = std::function<Reply(const QStringList& arguments)>;

    // The socket name for this user, desktop session and CHRONVALE_HOME.
    static QString defaultKey();

    explicit SingleInstance(const QString& key = defaultKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running instance, or, when another one runs, tells it to come to the front and returns false.
    bool claim();

    // The running instance's handler of forwarded commands; without one they are answered as not handled.
    void setCommandHandler(CommandHandler handler) { m_commandHandler = std::move(handler); }

    // Hands the command's arguments to the instance running under the key and waits up to timeoutMs for its reply.
    // Nothing when no instance runs; a reply with exit code -1 and a message in err when it runs but did not
    // answer in time.
    static std::optional<Reply> forwardCommand(const QString& key, const QStringList& arguments, int timeoutMs);

signals:
    // Another start asked this instance to come to the front.
    void activationRequested();

private:
    bool notifyRunningInstance() const;
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_key;
    QLocalServer* m_server = nullptr;
    CommandHandler m_commandHandler;
};

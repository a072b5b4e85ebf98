#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user and desktop session. The first start listens on a local socket; a second start
// finds it, asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket name for this user, desktop session and CHRONVALE_HOME.
    static QString defaultKey();

    explicit SingleInstance(const QString& key = defaultKey(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running instance, or, when another one runs, tells it to come to the front and returns false.
    bool claim();

signals:
    // Another start asked this instance to come to the front.
    void activationRequested();

private:
    bool notifyRunningInstance() const;
    void onNewConnection();

    QString m_key;
    QLocalServer* m_server = nullptr;
};

#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class UserPrompt;

// The "Downloading..." progress window without widgets: the status line and the progress bar of one download.
// DownloadFile waits for the transfer on a local event loop, so the window keeps painting and can be cancelled.
class TfrmDownloadDialog : public QObject {
    Q_OBJECT
public:
    explicit TfrmDownloadDialog(UserPrompt& prompt, QObject* parent = nullptr);
    ~TfrmDownloadDialog() override;

    const QString Caption = QStringLiteral("Downloading...");
    QString Status;
    bool ProgressVisible = false;
    qint64 ProgressMax = 0;
    qint64 ProgressValue = 0;
    bool Visible = false;

    // Fetches the address into the file (created or emptied). True when the server answered with status 200; any
    // other status shows the server's status text in a warning; a transfer error or Cancel returns false quietly.
    // The file keeps what arrived.
    bool DownloadFile(const QString& url, const QString& fileName);
    // The user closed the window: the transfer stops.
    void Cancel();

    // The user agent sent with every request: this program and its version.
    static QString UserAgent();

signals:
    void changed();

private:
    void setStatus(const QString& text);

    UserPrompt& m_prompt;
    QNetworkAccessManager* m_network;
    bool m_cancelled = false;
};

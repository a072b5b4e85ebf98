/*
 * Runs one HTTP download at a time into a file and publishes its progress as plain fields plus the
 * changed signal for a view to show. DownloadFile resets the fields, sends the request and waits
 * on a local event loop. While it waits, readyRead appends data to the file and downloadProgress
 * updates the status; Cancel sets a flag and emits changed, which aborts the reply. When the reply
 * finishes, the HTTP status decides between true, a warning or a quiet false, and the fields are
 * reset to hidden.
 */
#include "TfrmDownloadDialog.h"

#include "app/Messages.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

TfrmDownloadDialog::TfrmDownloadDialog(UserPrompt& prompt, QObject* parent)
    : QObject(parent)
    , m_prompt(prompt)
    , m_network(new QNetworkAccessManager(this)) {
    setObjectName(QStringLiteral("frmDownloadDialog"));
    // The jar is parented to the access manager, so it is deleted with it, and cookies are kept
    // across this dialog's requests.
    m_network->setCookieJar(new QNetworkCookieJar(m_network));
}

TfrmDownloadDialog::~TfrmDownloadDialog() = default;

QString TfrmDownloadDialog::UserAgent() {
    return QStringLiteral("Chronvale/") + QStringLiteral(CHV_VERSION_TEXT);
}

bool TfrmDownloadDialog::DownloadFile(const QString& url, const QString& fileName) {
    m_cancelled = false;
    Visible = true;
    ProgressVisible = true;
    ProgressMax = ProgressValue = 0;
    // This emits changed before the cancel connection below exists, so a view sees the reset
    // fields without anything being aborted.
    setStatus(QStringLiteral("Loading"));

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Visible = false;
        emit changed();
        return false;
    }
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    // Redirects are followed except those that go from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    bool started = false;
    connect(reply, &QNetworkReply::readyRead, this, [&] { file.write(reply->readAll()); });
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64 total) {
        if (!started) {
            started = true;
            ProgressValue = 0;
            // The total is -1 while the server sends no length, so the bar keeps a maximum of 0
            // and the status below shows received bytes only.
            ProgressMax = total > 0 ? total : 0;
            if (total > 0)
                setStatus(QStringLiteral("Transfering: ") + QString::number(total));
        }
        ProgressValue = received;
        if (total > 0)
            setStatus(QStringLiteral("%1 bytes of %2 bytes.").arg(received).arg(total));
        else
            setStatus(QStringLiteral("%1 bytes.").arg(received));
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the context object, so this connection ends when the loop is destroyed at
    // return. A Cancel during the wait aborts the reply, which emits finished and quits the loop.
    connect(this, &TfrmDownloadDialog::changed, &loop, [&] {
        if (m_cancelled)
            reply->abort();
    });
    // A reply that has already finished will not emit finished again, and the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec();
    // Writes whatever arrived after the last readyRead, so the file is complete before it is
    // closed.
    file.write(reply->readAll());
    file.close();

    // Status is 0 when no HTTP answer arrived, such as after a connection failure. That case
    // matches neither branch below and returns false without a message.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool fetched = false;
    if (m_cancelled) {
        // stopped by the user: nothing to report
    } else if (status != 0 && status != 200) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        ShowMessageBox(m_prompt, reason.isEmpty() ? QString::number(status) : reason, MessageIcon::Warning);
    } else if (reply->error() == QNetworkReply::NoError && status == 200) {
        fetched = true;
    }
    // deleteLater frees the reply once control is back in the event loop.
    reply->deleteLater();
    ProgressValue = ProgressMax = 0;
    Visible = false;
    setStatus(QStringLiteral("Done"));
    return fetched;
}

void TfrmDownloadDialog::Cancel() {
    m_cancelled = true;
    emit changed();
}

void TfrmDownloadDialog::setStatus(const QString& text) {
    Status = text;
    emit changed();
}

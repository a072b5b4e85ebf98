#include "update/TfrmDownloadDialogView.h"
#include "update/TfrmDownloadDialog.h"

#include "ScriptedPrompt.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// The "Downloading..." window follows a real transfer from a server on 127.0.0.1 and closes when it ends.
class TfrmDownloadDialogViewTest : public QObject {
    Q_OBJECT
private slots:
    void showsProgressWhileDownloading();
};

void TfrmDownloadDialogViewTest::showsProgressWhileDownloading() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QByteArray body(300000, 'v');
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // The server replies only after the request has arrived; readAll throws the request away.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, &body] {
            socket->readAll();
            // Content-Length and Connection: close let the client tell where the body ends.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    });
    ScriptedPrompt prompt;
    TfrmDownloadDialog model(prompt);
    TfrmDownloadDialogView view(model);
    auto* status = view.findChild<QLabel*>(QStringLiteral("lblStatus"));
    auto* bar = view.findChild<QProgressBar*>(QStringLiteral("pbDownload"));
    QVERIFY(status && bar);
    bool seenVisible = false;
    int highestBar = 0;
    QStringList statuses;
    // The samples are taken during the download because afterwards the window is hidden and only
    // the final status is left.
    connect(&model, &TfrmDownloadDialog::changed, this, [&] {
        seenVisible = seenVisible || view.isVisible();
        highestBar = std::max(highestBar, bar->value());
        statuses << status->text();
    });
    QTemporaryDir dir;
    QVERIFY(model.DownloadFile(QStringLiteral("http://127.0.0.1:%1/versions.ini").arg(server.serverPort()),
                               QDir(dir.path()).filePath(QStringLiteral("versions.ini"))));
    QVERIFY(seenVisible);
    QCOMPARE(view.windowTitle(), QStringLiteral("Downloading..."));
    QVERIFY(statuses.contains(QStringLiteral("300000 bytes of 300000 bytes.")));
    // The bar tops out at 1000 once all 300000 bytes have arrived, so its range does not follow
    // the byte count.
    QCOMPARE(highestBar, 1000);
    QCOMPARE(status->text(), QStringLiteral("Done"));
    QVERIFY(!view.isVisible());
    QVERIFY(prompt.messages.isEmpty());
}

QTEST_MAIN(TfrmDownloadDialogViewTest)
#include "TfrmDownloadDialogViewTest.moc"

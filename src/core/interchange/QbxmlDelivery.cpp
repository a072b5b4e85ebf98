/*
 * Runs the delivery program synchronously on a request file and reports its exit code and standard
 * error. When the program cannot start or outlives the time limit, this becomes a ChvError, and a
 * program that ran too long is killed before the throw.
 */
#include "interchange/QbxmlDelivery.h"

#include "app/ChvError.h"

#include <QProcess>

QbxmlDeliveryResult DeliverQbxmlRequest(const QString& program, const QString& requestFile, const QString& companyFile,
                                        int timeoutMs) {
    QStringList arguments{requestFile};
    if (!companyFile.isEmpty())
        arguments.append(companyFile);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted())
        throw ChvError(
            QStringLiteral("The delivery command %1 could not be started: %2").arg(program, process.errorString()));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw ChvError(QStringLiteral("The delivery command %1 did not end in time.").arg(program));
    }
    QbxmlDeliveryResult result;
    // A crash has no meaningful exit code, so it is reported as -1 and succeeded() is false.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

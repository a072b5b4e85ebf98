#pragma once

#include <QString>

// What the delivery command did with a request file.
struct QbxmlDeliveryResult {
    int exitCode = 0;
    QString errorOutput;
    bool succeeded() const { return exitCode == 0; }
};

// Hands the written request file to the configured delivery command: the program runs with the file's path as
// its first argument and, when one is set, the company file as its second, as an argument list (no shell reads
// the names). Waits for it to end. Throws ChvError when the program cannot be started or does not end within the
// time limit.
QbxmlDeliveryResult DeliverQbxmlRequest(const QString& program, const QString& requestFile, const QString& companyFile,
                                        int timeoutMs = 120000);

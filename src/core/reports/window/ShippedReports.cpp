/*
 * Lists, reads and installs the report templates held in the program's resources under
 * ":/reports". installInto copies each name from names(), with its content(), into an empty folder
 * and creates files only where none exists yet.
 */
#include "reports/window/ShippedReports.h"

#include <QDir>
#include <QFile>

namespace {
const QString kResourceFolder = QStringLiteral(":/reports");
}

QStringList ShippedReports::names() {
    return QDir(kResourceFolder).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
}

QByteArray ShippedReports::content(const QString& name) {
    QFile file(kResourceFolder + QLatin1Char('/') + name);
    // A name holding "/" is refused before any file is opened, so only files lying directly in the
    // resource folder can be read.
    if (name.contains(QLatin1Char('/')) || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

int ShippedReports::installInto(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return 0;
    // Hidden and system entries count too, so any entry at all leaves the folder untouched.
    if (!dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        return 0;
    int installed = 0;
    for (const QString& name : names()) {
        QFile target(dir.filePath(name));
        // NewOnly: a file that appeared meanwhile is left alone.
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        const QByteArray text = content(name);
        // A template counts only when all its bytes were written and flushed.
        if (target.write(text) == text.size() && target.flush())
            ++installed;
        target.close();
    }
    return installed;
}

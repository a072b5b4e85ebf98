/*
 * Turns the process list into the running-programs list and answers whether a watched name appears
 * in it.
 */
#include "RunningPrograms.h"

#include "ProcessList.h"

#include <QFileInfo>
#include <algorithm>

QStringList RefreshPrograms(const ProcessList& processes) {
    QStringList paths = processes.executablePaths();
    // The case-insensitive sort puts paths that differ only in case next to each other, which
    // std::unique needs in order to keep only the first; /usr/bin/Foo and /usr/bin/foo leave one.
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    paths.erase(std::unique(paths.begin(), paths.end(),
                            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                paths.end());
    QStringList names;
    names.reserve(paths.size());
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

bool IsProgramRunning(const QStringList& running, const QString& name) {
    // A blank name would match the line break after every entry: it names no program.
    if (name.trimmed().isEmpty())
        return false;
    // Every entry ends in CRLF, so the search matches a name only where an entry ends with it.
    const QString lineBreak = QStringLiteral("\r\n");
    QString text;
    for (const QString& entry : running)
        text += entry + lineBreak;
    return text.contains(name + lineBreak, Qt::CaseSensitive);
}

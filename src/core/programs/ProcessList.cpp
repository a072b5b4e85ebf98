#include "ProcessList.h"

#include <QDir>
#include <QFile>

QStringList ProcProcessList::executablePaths() const {
    QStringList paths;
    const QDir proc(m_procRoot);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        // An unreadable link (or a process gone meanwhile) gives an empty target.
        const QString target = QFile::symLinkTarget(proc.filePath(entry) + QStringLiteral("/exe"));
        if (!target.isEmpty())
            paths << target;
    }
    return paths;
}

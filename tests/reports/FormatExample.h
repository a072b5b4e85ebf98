#pragma once

#include <QFile>
#include <QString>

// The complete example of the format description, as a report author would copy it; empty when the page or its
// example cannot be found.
inline QString FormatExample() {
    QFile file(QStringLiteral(CHV_SOURCE_DIR "/reports/FORMAT.md"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString page = QString::fromUtf8(file.readAll());
    const qsizetype section = page.indexOf(QStringLiteral("## Complete example"));
    const qsizetype start = page.indexOf(QStringLiteral("```xml\n"), section) + 7;
    const qsizetype end = page.indexOf(QStringLiteral("\n```"), start);
    return section < 0 || end < 0 ? QString() : page.mid(start, end - start + 1);
}

/*
 * Validates picture file names and loads a picture's image. Embedded bytes take precedence over a
 * file. A file is read only when its name passes isSafeFileName and its resolved path lies under
 * the template's folder. Every other outcome ends in a ChvError naming the picture.
 */
#include "reports/ReportPictureObject.h"

#include "app/ChvError.h"

#include <QDir>
#include <QFileInfo>

bool ReportPictureObject::isSafeFileName(const QString& file) {
    if (file.isEmpty() || QDir::isAbsolutePath(file) || file.startsWith(QLatin1Char('/')) ||
        file.startsWith(QLatin1Char('\\')) || file.contains(QLatin1Char(':')))
        return false;
    // Backslashes count as separators too, so "a\..\b" is refused. Only whole ".." parts are
    // refused; "a..b" passes.
    const QStringList parts = QString(file).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

QImage ReportPictureObject::image(const QString& templateFolder) const {
    QImage loaded;
    if (!embedded.isEmpty()) {
        loaded.loadFromData(embedded);
    } else if (file.isEmpty()) {
        throw ChvError(QStringLiteral("The picture \"%1\" has no image").arg(name));
    } else if (!isSafeFileName(file)) {
        throw ChvError(QStringLiteral("The picture \"%1\" names a file outside the report folder: %2").arg(name, file));
    } else {
        // A link inside the folder may still lead out of it: the resolved path must stay inside.
        const QString folder = QFileInfo(templateFolder).canonicalFilePath();
        const QString path =
            QFileInfo(QDir(templateFolder).filePath(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))))
                .canonicalFilePath();
        // canonicalFilePath is empty when a path does not exist, so a missing folder or file
        // leaves the image null and the error below is thrown. The trailing "/" stops a sibling
        // folder whose name merely begins with the folder's name from matching.
        if (!folder.isEmpty() && path.startsWith(folder + QLatin1Char('/')))
            loaded.load(path);
    }
    if (loaded.isNull())
        throw ChvError(QStringLiteral("The picture \"%1\" could not be loaded").arg(name));
    return loaded;
}

/*
 * Picks the folders of the shipped language files and user guide: the installed share layout when
 * that folder exists beside the program's folder, otherwise the program's own folder.
 */
#include "ShippedFiles.h"

#include "AppFolders.h"

#include <QDir>
#include <QFileInfo>

ShippedFiles ShippedFiles::locate(const QString& programFolder) {
    const QString program = AppFolders::withSeparator(QDir::cleanPath(QDir(programFolder).absolutePath()));
    // For a program in /usr/bin/ this is /usr/bin/../share/chronvale, which cleanPath folds into
    // /usr/share/chronvale.
    const QString installed = QDir::cleanPath(program + QStringLiteral("../share/chronvale"));
    ShippedFiles files;
    if (QFileInfo(installed).isDir()) {
        const QString shared = AppFolders::withSeparator(installed);
        files.languages = shared + QStringLiteral("languages/");
        files.help = shared + QStringLiteral("help/");
    } else {
        files.languages = program;
        files.help = program + QStringLiteral("help/");
    }
    return files;
}

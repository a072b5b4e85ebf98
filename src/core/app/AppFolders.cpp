/*
 * Works out the three folders of AppFolders. With CHRONVALE_HOME set, all three are built under
 * that one folder and none is checked or created. Otherwise the documents, generic data and
 * generic config locations of QStandardPaths are used, and the shared folder is /var/lib/Tolvane/
 * only when it can be created and written. Every path ends in "/", so callers append file names
 * directly.
 */
#include "AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kSubfolder = QStringLiteral("Tolvane");

// mkpath creates the folder and its parents as a side effect, so probing a folder can leave it
// behind even when the answer is false.
bool isWritableFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

// "/tmp/x" gives "/tmp/x/", and "/tmp/x/" is returned unchanged.
QString AppFolders::withSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

AppFolders AppFolders::resolve() {
    AppFolders folders;
    // An empty variable counts as unset; absolutePath resolves a relative folder against the
    // current directory.
    const QString home = qEnvironmentVariable("CHRONVALE_HOME");
    if (!home.isEmpty()) {
        const QString base = withSeparator(QDir(home).absolutePath());
        folders.userData = base + QStringLiteral("Documents/") + kSubfolder + QLatin1Char('/');
        folders.commonData = base + QStringLiteral("Common/") + kSubfolder + QLatin1Char('/');
        folders.oldUserData = base + QStringLiteral("AppData/") + kSubfolder + QLatin1Char('/');
        return folders;
    }
    folders.userData = withSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) + kSubfolder +
                       QLatin1Char('/');
    const QString system = QStringLiteral("/var/lib/") + kSubfolder + QLatin1Char('/');
    // The system folder is probed, and possibly created, on every call to resolve.
    folders.commonData = isWritableFolder(system)
                             ? system
                             : withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
                                   kSubfolder + QLatin1Char('/');
    folders.oldUserData = withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
                          kSubfolder + QLatin1Char('/');
    return folders;
}

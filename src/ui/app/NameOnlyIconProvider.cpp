/*
 * Gives the file dialogs icons and type names without opening the listed files. Icons only tell
 * folders from files, and types come from the name's extension.
 */
#include "NameOnlyIconProvider.h"

#include <QFileInfo>
#include <QMimeDatabase>

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isDir())
        return icon(QAbstractFileIconProvider::Folder);
    return icon(QAbstractFileIconProvider::File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (!info.isFile())
        return QFileIconProvider::type(info); // folders, drives and links: no file is read for them
    // MatchExtension decides from the name alone; isDefault means no extension matched.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (mime.isDefault())
        return QStringLiteral("File");
    // A type without a description falls back to its MIME name.
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

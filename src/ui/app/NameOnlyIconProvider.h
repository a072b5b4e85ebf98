#pragma once

#include <QFileIconProvider>

// Icons and type names for the file dialogs taken from a file's name and kind alone. Qt's own provider reads the
// start of every file it lists to guess its type; a process that opens and closes a descriptor of the SQLite
// database or of its -wal and -shm files loses every lock it holds on them, and another program then takes
// itself for the database's last user and deletes the write-ahead log under the open connection.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    // The type by the name's extension; "File" when the extension names none.
    QString type(const QFileInfo& info) const override;
};

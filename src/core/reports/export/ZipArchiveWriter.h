#pragma once

#include <QByteArray>
#include <QString>

// A ZIP archive made in memory, as the OpenDocument formats want it: entries in the order added, each stored or
// deflated. Without ZIP64, so for archives below 4 GiB.
class ZipArchiveWriter {
public:
    enum class Method { Stored, Deflated };

    // Adds an entry; the name uses "/" between folders.
    void add(const QString& name, const QByteArray& data, Method method = Method::Deflated);
    // The archive: the entries and the central directory.
    QByteArray finish();

private:
    QByteArray m_entries;
    QByteArray m_directory;
    int m_count = 0;
};

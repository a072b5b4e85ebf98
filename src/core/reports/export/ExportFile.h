#pragma once

#include <QByteArray>
#include <QString>

// Writing an export file whole or not at all.
namespace ExportFile {

// Replaces the file with the bytes only once they are all written; an existing file stays as it was when that
// fails. Throws ChvError naming the file (and kind, e.g. "CSV") when it cannot be written.
void write(const QString& fileName, const QByteArray& bytes, const QString& kind);

} // namespace ExportFile

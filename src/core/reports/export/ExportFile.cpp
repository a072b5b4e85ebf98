/*
 * Writes an export through QSaveFile, which replaces the target only on commit; each failed step
 * throws with the error text QSaveFile reports at that moment.
 */
#include "reports/export/ExportFile.h"

#include "app/ChvError.h"

#include <QSaveFile>

void ExportFile::write(const QString& fileName, const QByteArray& bytes, const QString& kind) {
    QSaveFile file(fileName);
    const auto fail = [&] {
        throw ChvError(QStringLiteral("Could not write the %1 file %2: %3").arg(kind, fileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (file.write(bytes) != bytes.size())
        fail();
    if (!file.commit())
        fail();
}

/*
 * Brings the "chv.sec" version record up to date on start, writes the security switch into the
 * shared settings, and appends to the log of who turned security off. The record is read into
 * m_record, overlaid on what it held before, and then rewritten whole through a save file whenever
 * its version is not current.
 */
#include "TSecure.h"

#include "app/ChvError.h"
#include "app/FileHelpers.h"
#include "app/IniFile.h"
#include "app/Messages.h"
#include "app/OwnerOnlyFiles.h"
#include "app/SharedSettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Section and key of the security switch in the shared settings.
const QString kOptions = QStringLiteral("Options");
const QString kSecurity = QStringLiteral("Security");

void showError(UserPrompt& prompt, const QString& text) {
    ShowMessageBox(prompt, text, MessageIcon::Warning);
}

} // namespace

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failure leaves
// the old record in place.
bool TSecure::writeRecord(const QString& path, UserPrompt& prompt) const {
    // Written whole or not at all: a half-written record would read as an unknown version next time.
    QSaveFile file(path);
    bool opened = false;
    {
        // The guard is scoped to the open call alone, since that is when the file is created and
        // gets its permissions.
        const OwnerOnlyFiles ownerOnly; // a new file is readable by its owner only
        opened = file.open(QIODevice::WriteOnly);
    }
    if (!opened) {
        showError(prompt, Translate(QStringLiteral("An Error Occurred: could not access ")) + path);
        return false;
    }
    // A short write or a failed commit both count as failure; after a failed write, commit
    // discards the temporary file.
    if (file.write(m_record.bytes()) != SecurityFile::RecordSize || !file.commit()) {
        showError(prompt, Translate(QStringLiteral("An Error Occurred: could not write to file: ")) + path);
        return false;
    }
    return true;
}

// Every path ends in a warning or in silence; nothing here throws to the caller.
void TSecure::CheckSecurityFile(const QString& dataPath, UserPrompt& prompt) {
    const QString path = dataPath + SecurityFile::FileName;
    try {
        if (!QFileInfo::exists(path)) {
            // Resetting to zeros first means the new file's filler is all zeros, not whatever an
            // earlier read left behind.
            m_record = SecurityFile();
            m_record.setVersion(SecurityFile::CurrentVersion);
            // The result is not needed here: writeRecord has already told the user about any
            // failure.
            writeRecord(path, prompt);
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            showError(prompt, Translate(QStringLiteral("An Error Occurred: could not access ")) + path);
            return;
        }
        // A file shorter than 54 bytes changes only the bytes it covers; the rest of m_record
        // keeps its earlier contents.
        m_record.overlay(file.read(SecurityFile::RecordSize));
        file.close();

        const QString version = m_record.version();
        // An empty version (length byte 0) also counts as unknown and takes this branch.
        if (version != SecurityFile::OlderVersion && version != SecurityFile::CurrentVersion) {
            showError(prompt, Translate(QStringLiteral(
                                  "The storage of password information has changed in the new version of Chronvale.  "
                                  "Because of this your passwords have been reset to the default values.  We "
                                  "apologize for any inconvenience.")));
            m_record.setVersion(SecurityFile::CurrentVersion);
            writeRecord(path, prompt);
        } else if (version < SecurityFile::CurrentVersion) {
            m_record.setVersion(SecurityFile::CurrentVersion);
            writeRecord(path, prompt);
        }
    } catch (const ChvError& error) {
        showError(prompt, error.message());
    }
}

void TSecure::UpdateSecurity(bool on, IniFile& sharedSettings, SharedSettingsStore& store) {
    // The switch is set in the in-memory settings first, and the whole settings text is then
    // stored, so any other pending changes in sharedSettings are saved too.
    sharedSettings.writeBool(kOptions, kSecurity, on);
    store.WriteSharedSettings(sharedSettings.text());
}

bool TSecure::LogSecurityDisabled(UserPrompt& prompt, const QString& dataPath, const QString& when,
                                  const QString& loginId) {
    // With time text T and login clerk, the appended line is T,"clerk".
    return AppendLine(prompt, dataPath + QStringLiteral("security_disabled.log"),
                      when + QStringLiteral(",\"") + loginId + QLatin1Char('"'), false);
}

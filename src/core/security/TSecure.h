#pragma once

#include "SecurityFile.h"

#include <QString>

class IniFile;
class SharedSettingsStore;
class UserPrompt;

// The security file and the writing of the security switch (TConfig::Security). Owned by the composition root,
// which has the settings check the file whenever they load. With the switch off nobody logs in and every rule
// that depends on security being on is simply false.
class TSecure {
public:
    // Checks "chv.sec" in the data folder and brings it to the current storage version: a missing file is
    // created, an older known version is upgraded silently, an unknown one is reported to the user and
    // replaced. Problems with the file are shown as warnings and never stop the start.
    void CheckSecurityFile(const QString& dataPath, UserPrompt& prompt);

    // Writes the switch into the shared settings and stores their whole text in the database. Throws ChvError
    // when the database refuses.
    static void UpdateSecurity(bool on, IniFile& sharedSettings, SharedSettingsStore& store);

    // Records who turned security off: appends the time (the workstation's date and time format), a comma and
    // the login in double quotes to "security_disabled.log" in the data folder. False when it cannot be written
    // (the user was told).
    static bool LogSecurityDisabled(UserPrompt& prompt, const QString& dataPath, const QString& when,
                                    const QString& loginId);

private:
    bool writeRecord(const QString& path, UserPrompt& prompt) const;

    // The record as last read; zeros until then, and what a short file does not cover stays as it was.
    SecurityFile m_record;
};

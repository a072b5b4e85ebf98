#pragma once

#include "SecurityFile.h"

#include <QString>

class IniFile;
class SharedSettingsStore;
class UserPrompt;

// The security switch and the security file. Owned by the settings object. With the switch off nobody logs in
// and every rule that depends on security being on is simply false.
class TSecure {
public:
    // Whether logins and access levels are enforced; kept in the shared settings, section "Options".
    bool Security = false;

    // Reads the security switch from the shared settings text that was just loaded (default off).
    void ReadSecurityFlag(const IniFile& sharedSettings);

    // Checks "chv.sec" in the data folder and brings it to the current storage version: a missing file is
    // created, an older known version is upgraded silently, an unknown one is reported to the user and
    // replaced. Problems with the file are shown as warnings and never stop the start.
    void CheckSecurityFile(const QString& dataPath, UserPrompt& prompt);

    // Writes the switch into the shared settings and stores their whole text in the database. Throws ChvError
    // when the database refuses.
    void UpdateSecurity(IniFile& sharedSettings, SharedSettingsStore& store) const;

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

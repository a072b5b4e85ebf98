#pragma once

class IniFile;

// Logins and access levels. Owned by the settings object.
class TSecure {
public:
    // Whether logins and access levels are enforced; kept in the shared settings, section "Options".
    bool Security = false;

    // Reads the security switch from the shared settings text that was just loaded.
    void ReadSecurityFlag(const IniFile& sharedSettings);
};

#pragma once

#include <QString>

// The database side of the shared settings: the single row of table Config. The data module implements it.
class SharedSettingsStore {
public:
    virtual ~SharedSettingsStore() = default;
    // True when the connection is open and the tables exist.
    virtual bool isConnected() const = 0;
    // The stored settings text; empty when there is no row. Throws ChvError on a database error.
    virtual QString ReadSharedSettings() = 0;
    // Replaces the stored row with this text. Throws ChvError on a database error.
    virtual void WriteSharedSettings(const QString& text) = 0;
};

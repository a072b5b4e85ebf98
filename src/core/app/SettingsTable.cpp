/*
 * Reads and writes a table of setting rows through an IniFile, one store at a time. Each row holds
 * a std::variant of typed field accessors; read and write visit it, and overloaded
 * readValue/writeValue helpers pick the IniFile call that matches the field's type. readSettings
 * and writeSettings walk the table in order, so a keepWhenMissing row sees what earlier rows put
 * into the config.
 */
#include "SettingsTable.h"

#include "IniFile.h"

namespace {

bool readValue(const IniFile& ini, const QString& section, const QString& key, bool fallback) {
    return ini.readBool(section, key, fallback);
}
int readValue(const IniFile& ini, const QString& section, const QString& key, int fallback) {
    return ini.readInt(section, key, fallback);
}
quint16 readValue(const IniFile& ini, const QString& section, const QString& key, quint16 fallback) {
    // The stored int is cast to 16 bits, so a value outside 0 to 65535 wraps (65536 reads as 0).
    return static_cast<quint16>(ini.readInt(section, key, fallback));
}
double readValue(const IniFile& ini, const QString& section, const QString& key, double fallback) {
    return ini.readReal(section, key, fallback);
}
QString readValue(const IniFile& ini, const QString& section, const QString& key, const QString& fallback) {
    return ini.readString(section, key, fallback);
}
QChar readValue(const IniFile& ini, const QString& section, const QString& key, QChar fallback) {
    const QString text = ini.readString(section, key, QString(fallback));
    // Used for an older key's value: an empty text keeps the fallback, and a longer text gives
    // only its first character.
    return text.isEmpty() ? fallback : text.at(0);
}

void writeValue(IniFile& ini, const QString& section, const QString& key, bool value) {
    ini.writeBool(section, key, value);
}
void writeValue(IniFile& ini, const QString& section, const QString& key, int value) {
    ini.writeInt(section, key, value);
}
void writeValue(IniFile& ini, const QString& section, const QString& key, quint16 value) {
    ini.writeInt(section, key, value);
}
void writeValue(IniFile& ini, const QString& section, const QString& key, double value) {
    ini.writeReal(section, key, value);
}
void writeValue(IniFile& ini, const QString& section, const QString& key, const QString& value) {
    ini.writeString(section, key, value);
}
void writeValue(IniFile& ini, const QString& section, const QString& key, QChar value) {
    ini.writeString(section, key, QString(value));
}

} // namespace

SettingRules SettingRules::neverWritten() {
    SettingRules rules;
    rules.isNeverWritten = true;
    return rules;
}

SettingRules SettingRules::neverRead() {
    SettingRules rules;
    rules.isNeverRead = true;
    return rules;
}

SettingRules SettingRules::keepWhenMissing() {
    SettingRules rules;
    rules.keepsWhenMissing = true;
    return rules;
}

SettingRules SettingRules::emptyMeansDefault() {
    SettingRules rules;
    rules.readsEmptyAsDefault = true;
    return rules;
}

SettingRules SettingRules::defaultFrom(const QString& olderKey) {
    SettingRules rules;
    rules.olderKey = olderKey;
    return rules;
}

SettingRules SettingRules::storedAs(const StoredForm& form) {
    SettingRules rules;
    rules.form = &form;
    return rules;
}

void SettingRow::read(const IniFile& ini, TConfig& config) const {
    if (m_rules.isNeverRead)
        return;
    std::visit(
        [&](const auto& bound) {
            using Type = std::decay_t<decltype(bound.fallback)>;
            Type& field = bound.field(config);
            // The value a missing key falls back to is the field's current value under
            // keepWhenMissing, else the row's default. With an older key, that value is first
            // replaced by the older key's value. Example: Rate missing and OldRate = 5 gives 5;
            // both missing gives the default.
            Type fallback = m_rules.keepsWhenMissing ? field : bound.fallback;
            if (!m_rules.olderKey.isEmpty())
                fallback = readValue(ini, m_section, m_rules.olderKey, fallback);
            if constexpr (std::is_same_v<Type, QString>) {
                QString stored = readValue(ini, m_section, m_key, fallback);
                // Only text fields honour emptyMeansDefault, and the substitute is the row's
                // default, not the older key's value or the kept field value; the stored form then
                // converts it like any other stored text.
                if (m_rules.readsEmptyAsDefault && stored.isEmpty())
                    stored = bound.fallback;
                field = m_rules.form ? m_rules.form->fromStored(config, stored) : stored;
            } else if constexpr (std::is_same_v<Type, QChar>) {
                // A present but empty value leaves the character as it was: a separator is never empty.
                if (const QString text = ini.readString(m_section, m_key, QString(fallback)); !text.isEmpty())
                    field = text.at(0);
            } else {
                field = readValue(ini, m_section, m_key, fallback);
            }
        },
        m_field);
}

void SettingRow::write(IniFile& ini, TConfig& config) const {
    if (m_rules.isNeverWritten)
        return;
    std::visit(
        [&](const auto& bound) {
            const auto& value = bound.field(config);
            // Only text fields pass through the stored form; every other type, and text without a
            // form, falls through to the plain write.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
                if (m_rules.form) {
                    writeValue(ini, m_section, m_key, m_rules.form->toStored(config, value));
                    return;
                }
            }
            writeValue(ini, m_section, m_key, value);
        },
        m_field);
}

void readSettings(std::span<const SettingRow> table, SettingsStore store, const IniFile& ini, TConfig& config) {
    for (const SettingRow& row : table) {
        // Rows of other stores are skipped, so one table can list the machine, user and shared
        // settings together.
        if (row.store() == store)
            row.read(ini, config);
    }
}

void writeSettings(std::span<const SettingRow> table, SettingsStore store, IniFile& ini, TConfig& config) {
    for (const SettingRow& row : table) {
        if (row.store() == store)
            row.write(ini, config);
    }
}

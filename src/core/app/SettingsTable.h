#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <span>
#include <type_traits>
#include <variant>

class IniFile;
class TConfig;

// Where a setting is kept.
enum class SettingsStore {
    Machine, // the machine settings file, one per workstation
    User,    // the user settings file, one per user
    Shared,  // the shared settings text in table Config, one per firm
};

// A text setting kept in another form than its field holds: a scrambled password, a folder stored relative to
// the data folder. Both conversions may look at the other settings.
struct StoredForm {
    QString (*fromStored)(const TConfig& config, const QString& stored);
    QString (*toStored)(const TConfig& config, const QString& value);
};

// What a setting does beyond reading its key (the default standing in for a missing key) and writing its field.
// A row takes one of the rules made by the functions below, or none.
struct SettingRules {
    // Read only: an older key, or a value no save of this program changes.
    static SettingRules neverWritten();
    // Written only: another row reads the field.
    static SettingRules neverRead();
    // A missing key leaves the field as an earlier row of the table set it.
    static SettingRules keepWhenMissing();
    // Text: a present but empty value reads as the default.
    static SettingRules emptyMeansDefault();
    // A missing key takes the value of this older key of the same section.
    static SettingRules defaultFrom(const QString& olderKey);
    // Text kept in this form; the default is in the stored form too.
    static SettingRules storedAs(const StoredForm& form);

    bool isNeverWritten = false;
    bool isNeverRead = false;
    bool keepsWhenMissing = false;
    bool readsEmptyAsDefault = false;
    QString olderKey;
    const StoredForm* form = nullptr;
};

// The field a setting fills, reached from the settings object, and its default.
template <class T> struct SettingField {
    T& (*field)(TConfig& config);
    T fallback;
};

// One setting: its store, section and key, the field it fills with its type and default, and its rules. The
// field's type says how the value is stored: bool as 0/1, int and quint16 as whole numbers, double with the
// workstation's decimal separator, QString as it is, QChar as one character (a present but empty value leaves
// the field as it was: a separator is never empty).
class SettingRow {
public:
    using Field = std::variant<SettingField<bool>, SettingField<int>, SettingField<quint16>, SettingField<double>,
                               SettingField<QString>, SettingField<QChar>>;

    template <class T>
    SettingRow(SettingsStore store, QString section, QString key, T& (*field)(TConfig&),
               std::type_identity_t<T> fallback, SettingRules rules = {})
        : m_store(store)
        , m_section(std::move(section))
        , m_key(std::move(key))
        , m_field(SettingField<T>{field, std::move(fallback)})
        , m_rules(std::move(rules)) {}

    SettingsStore store() const { return m_store; }
    const QString& section() const { return m_section; }
    const QString& key() const { return m_key; }

    void read(const IniFile& ini, TConfig& config) const;
    void write(IniFile& ini, TConfig& config) const;

private:
    SettingsStore m_store;
    QString m_section;
    QString m_key;
    Field m_field;
    SettingRules m_rules;
};

// Read or write the rows of one store, in the table's order (the order of the keys in the stored text).
void readSettings(std::span<const SettingRow> table, SettingsStore store, const IniFile& ini, TConfig& config);
void writeSettings(std::span<const SettingRow> table, SettingsStore store, IniFile& ini, TConfig& config);

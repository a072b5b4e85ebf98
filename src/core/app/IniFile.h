#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// One settings text in the INI format: "[Section]" lines and "Key=Value" lines. Section and key names compare
// without regard to case. Writing a key changes it in place or appends it to its section, so keys of other
// sections, comments and keys this program does not know survive a save untouched.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& fileName)
        : m_fileName(fileName) {}

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // Reads the file; a missing file gives an empty text. Throws ChvError when the file exists but cannot be
    // read, or when its text is neither valid UTF-8 nor marked by a byte-order mark as another Unicode form.
    void load();
    // Reads a file that must hold settings. Throws ChvError, naming the file, when it is missing or cannot be
    // read, or when its text does not read as settings (isSettingsText).
    void loadSettingsFile();
    // Writes the file (created readable by its owner only). Throws ChvError on failure.
    void save() const;

    void setText(const QString& text);
    // Whether a text reads as settings: no binary content (control characters other than tab, form feed and
    // line breaks) and at least one "[Section]" line. Unknown keys, comments and stray lines are no reason to
    // doubt a text; an empty one holds no settings.
    static bool isSettingsText(const QString& text);
    QString text() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString readString(const QString& section, const QString& key, const QString& fallback = QString()) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    int readInt(const QString& section, const QString& key, int fallback) const;
    // Reals use the workstation's decimal separator.
    double readReal(const QString& section, const QString& key, double fallback) const;
    // Date-times are stored as reals: days since 1899-12-30, the fraction being the time of day.
    QDateTime readDateTime(const QString& section, const QString& key, const QDateTime& fallback) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInt(const QString& section, const QString& key, int value);
    void writeReal(const QString& section, const QString& key, double value);
    void writeDateTime(const QString& section, const QString& key, const QDateTime& value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Conversions between date-times and the day numbers the settings and reports store.
    static double toDayNumber(const QDateTime& value);
    static QDateTime fromDayNumber(double days);

private:
    struct Line {
        QString key; // empty for comments and blank lines
        QString raw; // the line as read, or the value for key lines
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
        // A section of many lines also keeps the first line of each key (case-folded) by its position, so that
        // reading it and looking keys up stay linear; a small one is searched in order, which costs less.
        bool indexed = false;
        QHash<QString, size_t> keyIndex;
        void indexKeys();
        void append(Line line);
        const Line* find(const QString& key) const;
    };

    const Section* findSection(const QString& name) const;
    // The first section of each name (case-folded) by its position in m_sections.
    void indexSections();
    Section& sectionFor(const QString& name);
    const Line* findLine(const QString& section, const QString& key) const;

    QString m_fileName;
    std::vector<Section> m_sections; // the first one, with an empty name, holds lines before any header
    QHash<QString, size_t> m_sectionIndex;
};

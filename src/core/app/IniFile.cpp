/*
 * Keeps an INI file in memory as sections of lines, keeping comments, blank lines and order, so
 * that save writes back what was read plus the changes. setText parses text into m_sections, whose
 * first entry is a nameless section for the lines before any header; text() turns them back into
 * text. Lookups ignore case and find the first section and the first key of a name through
 * m_sectionIndex and, in sections of 32 lines or more, a key index per section; each change to
 * sections or lines rebuilds or extends these indexes. Reals are written with the workstation's
 * decimal separator, and date-times as day numbers counted from 1899-12-30.
 */
#include "IniFile.h"

#include "ChvError.h"
#include "DateTimeText.h"
#include "OwnerOnlyFiles.h"
#include "WorkstationLocale.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace {

const QDateTime& dayZero() {
    // Day number 0 is midnight of this date; 1.5 is noon of the next day.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

QString readFileText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ChvError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    // A byte-order mark chooses the encoding when one is found; otherwise the bytes are read as
    // UTF-8.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder(bytes);
    // A file saved in a legacy code page would otherwise read with replacement characters in its names (a
    // database name among them) and be taken at its word.
    if (decoder.hasError())
        throw ChvError(
            QStringLiteral("Cannot read file \"%1\". Its text is not valid UTF-8; save it as UTF-8 and start again.")
                .arg(fileName));
    return text;
}

QString folded(const QString& name) {
    // Case folding makes "Database" and "DATABASE" one index key, matching the case-insensitive
    // compares used elsewhere.
    return name.toCaseFolded();
}

// From this many lines on a section keeps an index of its keys.
constexpr size_t IndexedSectionLines = 32;

// Names the position of the first entry of a name; a later one of the same name is not the one read.
void indexFirst(QHash<QString, size_t>& index, const QString& name, size_t at) {
    // A name already present keeps its position, so the index always points at the first section
    // or key of that name.
    if (!index.contains(name))
        index.insert(name, at);
}

} // namespace

void IniFile::load() {
    m_sections.clear();
    // A missing file gives an empty document, while loadSettingsFile fails on it through
    // readFileText.
    if (!QFile::exists(m_fileName))
        return;
    setText(readFileText(m_fileName));
}

void IniFile::loadSettingsFile() {
    m_sections.clear();
    const QString text = readFileText(m_fileName);
    if (!isSettingsText(text))
        throw ChvError(QStringLiteral("The file \"%1\" holds no settings: it is empty, binary or without any "
                                      "[Section] line.")
                           .arg(m_fileName));
    setText(text);
}

bool IniFile::isSettingsText(const QString& text) {
    const auto isBinary = [](QChar c) {
        // Any control character below the blank other than tab, LF, CR and form feed marks the
        // text as binary.
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
               c != QLatin1Char('\f');
    };
    if (std::any_of(text.cbegin(), text.cend(), isBinary))
        return false;
    const auto isSectionLine = [](QStringView line) {
        const QStringView trimmed = line.trimmed();
        // "[]" and "[  ]" are not section lines; "[A]" is.
        return trimmed.size() > 2 && trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')) &&
               !trimmed.mid(1, trimmed.size() - 2).trimmed().isEmpty();
    };
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    return std::any_of(lines.cbegin(), lines.cend(), isSectionLine);
}

void IniFile::save() const {
    QSaveFile file(m_fileName);
    {
        // A new file is owner-only (it may hold the scrambled database password); an existing one keeps its mode.
        const OwnerOnlyFiles ownerOnly;
        // Text mode lets the platform write its own line end for each "\n" that text() produces.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            throw ChvError(QStringLiteral("Cannot create file \"%1\". %2").arg(m_fileName, file.errorString()));
    }
    file.write(text().toUtf8());
    if (!file.commit())
        throw ChvError(QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, file.errorString()));
}

void IniFile::setText(const QString& text) {
    m_sections.clear();
    m_sectionIndex.clear();
    // The first, nameless section takes the lines before any header, so each line has a section to
    // go to.
    m_sections.push_back(Section{});
    QString normalized = text;
    // Only CR LF becomes LF; a lone CR stays inside its line and is removed only by trimming.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Views into the one text, so that a large file costs no copy per line.
    const QList<QStringView> lines = QStringView(normalized).split(QLatin1Char('\n'));
    // Where keys of the current section are checked for repeats: the first section of that name, which is the
    // one the reader finds.
    const Section* firstOfName = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView rawLine = lines.at(i);
        // "a=1\n" splits into "a=1" and an empty tail, which is no line; "a=1\n\n" still keeps one
        // blank line.
        if (i == lines.size() - 1 && rawLine.isEmpty())
            break; // the newline that ends the last line
        const QStringView line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[ Main ]" gives the name "Main". "[]" starts a nameless section that is never
            // indexed, so findSection never finds it.
            m_sections.push_back(Section{line.mid(1, line.size() - 2).trimmed().toString(), {}, false, {}});
            firstOfName = nullptr;
            if (!m_sections.back().name.isEmpty()) {
                const QString name = folded(m_sections.back().name);
                indexFirst(m_sectionIndex, name, m_sections.size() - 1);
                // The first section of the name may lie earlier than the one just added: keys of a
                // repeated [A] are checked against the first [A].
                firstOfName = &m_sections[m_sectionIndex.value(name)];
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals > 0 needs a key before '='. A line that starts with '=' or ';' is kept as raw
        // text.
        if (equals > 0 && !line.startsWith(QLatin1Char(';'))) {
            const QString key = line.left(equals).trimmed().toString();
            // A repeated key keeps its first value, as the reader would find it first.
            if (!firstOfName || !firstOfName->find(key))
                m_sections.back().append(Line{key, line.mid(equals + 1).trimmed().toString()});
            continue;
        }
        // Any other line keeps its untrimmed text and no key, and is written back as it was.
        m_sections.back().append(Line{QString(), rawLine.toString()});
    }
}

QString IniFile::text() const {
    QString out;
    for (const Section& section : m_sections) {
        if (!section.name.isEmpty() || !section.lines.empty()) {
            // The nameless first section writes no header; a named one writes its header even when
            // it has no lines.
            if (!section.name.isEmpty())
                out += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        }
        for (const Line& line : section.lines) {
            if (line.key.isEmpty())
                out += line.raw + QLatin1Char('\n');
            else
                out += line.key + QLatin1Char('=') + line.raw + QLatin1Char('\n');
        }
    }
    return out;
}

void IniFile::Section::indexKeys() {
    keyIndex.clear();
    // The index is rebuilt from scratch, so a section that shrinks below 32 lines returns to a
    // linear search.
    indexed = lines.size() >= IndexedSectionLines;
    if (!indexed)
        return;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].key.isEmpty())
            indexFirst(keyIndex, folded(lines[i].key), i);
    }
}

void IniFile::Section::append(Line line) {
    lines.push_back(std::move(line));
    // Once a section is indexed each new key is added; the line that brings it to 32 builds the
    // whole index at once.
    if (indexed && !lines.back().key.isEmpty())
        indexFirst(keyIndex, folded(lines.back().key), lines.size() - 1);
    else if (!indexed && lines.size() >= IndexedSectionLines)
        indexKeys();
}

const IniFile::Line* IniFile::Section::find(const QString& key) const {
    if (indexed) {
        const auto found = keyIndex.constFind(folded(key));
        // The index holds positions in lines, so an insert or erase must rebuild it, as
        // writeString and deleteKey do.
        return found == keyIndex.cend() ? nullptr : &lines[*found];
    }
    for (const Line& line : lines) {
        // The linear search returns the first key that matches without regard to case, the same
        // line the index would give.
        if (!line.key.isEmpty() && line.key.compare(key, Qt::CaseInsensitive) == 0)
            return &line;
    }
    return nullptr;
}

void IniFile::indexSections() {
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (!m_sections[i].name.isEmpty())
            indexFirst(m_sectionIndex, folded(m_sections[i].name), i);
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    // Nameless sections are never indexed, so an empty name finds nothing.
    const auto found = m_sectionIndex.constFind(folded(name));
    return found == m_sectionIndex.cend() ? nullptr : &m_sections[*found];
}

IniFile::Section& IniFile::sectionFor(const QString& name) {
    if (const Section* found = findSection(name))
        return const_cast<Section&>(*found);
    if (m_sections.empty())
        m_sections.push_back(Section{});
    // Keep a blank line between sections, as people write them.
    Section& last = m_sections.back();
    // A blank line goes after the last section's content unless it already ends with one; an empty
    // last section gets none.
    if (!last.lines.empty() && !(last.lines.back().key.isEmpty() && last.lines.back().raw.trimmed().isEmpty()))
        last.lines.push_back(Line{QString(), QString()});
    m_sections.push_back(Section{name, {}, false, {}});
    // A nameless section is added but not indexed, so another call with an empty name adds yet
    // another section.
    if (!name.isEmpty())
        indexFirst(m_sectionIndex, folded(name), m_sections.size() - 1);
    return m_sections.back();
}

const IniFile::Line* IniFile::findLine(const QString& section, const QString& key) const {
    const Section* found = findSection(section);
    return found ? found->find(key) : nullptr;
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findLine(section, key) != nullptr;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& section : m_sections) {
        if (!section.name.isEmpty())
            names << section.name;
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* found = findSection(section)) {
        for (const Line& line : found->lines) {
            if (!line.key.isEmpty())
                names << line.key;
        }
    }
    return names;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const Line* line = findLine(section, key);
    return line ? line->raw : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    // Any non-zero whole number is true; text such as "true" is not a number and gives the
    // fallback.
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

int IniFile::readInt(const QString& section, const QString& key, int fallback) const {
    const Line* line = findLine(section, key);
    if (!line)
        return fallback;
    bool ok = false;
    const int value = line->raw.toInt(&ok);
    return ok ? value : fallback;
}

double IniFile::readReal(const QString& section, const QString& key, double fallback) const {
    const Line* line = findLine(section, key);
    if (!line)
        return fallback;
    QString text = line->raw;
    const QChar separator = WorkstationLocale::current().decimalSeparator;
    // With a comma separator "1.5" gives the fallback and "1,5" reads as 1.5; with a dot separator
    // the replace below changes nothing and "1,5" fails to read.
    if (text.contains(QLatin1Char('.')) && separator != QLatin1Char('.'))
        return fallback; // not the locale's format
    text.replace(separator, QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text such as "inf" or "nan" gives the fallback.
    return ok && std::isfinite(value) ? value : fallback;
}

QDateTime IniFile::readDateTime(const QString& section, const QString& key, const QDateTime& fallback) const {
    if (!hasKey(section, key))
        return fallback;
    // -1e300 stands for an unreadable value; hasKey above already returned the fallback for a
    // missing key.
    const double missing = -1e300;
    const double days = readReal(section, key, missing);
    return days == missing ? fallback : fromDayNumber(days);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // A value is one line; line breaks would split it into keys of their own.
    QString oneLine = value;
    // Each CR and LF becomes a blank: "a\r\nb" becomes "a" and "b" with two blanks between.
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (const Line* line = findLine(section, key)) {
        // Only the first key of the name changes, in place, keeping its position and its spelling.
        const_cast<Line*>(line)->raw = oneLine;
        return;
    }
    Section& target = sectionFor(section);
    // New keys go after the last key of the section, before the blank lines that close it.
    auto insertAt = target.lines.end();
    // With lines "x=1", ";c", "", "" the new key goes before the two blank lines; the comment
    // stops the walk, so the key follows it.
    while (insertAt != target.lines.begin() && std::prev(insertAt)->key.isEmpty() &&
           std::prev(insertAt)->raw.trimmed().isEmpty())
        --insertAt;
    target.lines.insert(insertAt, Line{key, oneLine});
    // The insert shifts the positions after it, so the key index is rebuilt.
    target.indexKeys();
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeReal(const QString& section, const QString& key, double value) {
    // 15 significant digits in the 'g' form; large values take an exponent, such as "1e+20", which
    // readReal reads back.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), WorkstationLocale::current().decimalSeparator);
    writeString(section, key, text);
}

void IniFile::writeDateTime(const QString& section, const QString& key, const QDateTime& value) {
    // An invalid value gives day number 0, so day zero is written.
    writeReal(section, key, toDayNumber(value));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    if (const Section* found = findSection(section)) {
        auto& lines = const_cast<Section*>(found)->lines;
        // Every key of the name goes, not only the first, but only in the first section of that
        // section name.
        std::erase_if(lines, [&](const Line& line) {
            return !line.key.isEmpty() && line.key.compare(key, Qt::CaseInsensitive) == 0;
        });
        const_cast<Section*>(found)->indexKeys();
    }
}

void IniFile::eraseSection(const QString& section) {
    // Every section of the name goes, repeats included; the positions shift, so the whole section
    // index is rebuilt.
    std::erase_if(m_sections, [&](const Section& candidate) {
        return !candidate.name.isEmpty() && candidate.name.compare(section, Qt::CaseInsensitive) == 0;
    });
    indexSections();
}

double IniFile::toDayNumber(const QDateTime& value) {
    if (!value.isValid())
        return 0.0;
    // Rebuilt from date and time alone, so the wall-clock reading counts and any zone or offset of
    // value is dropped.
    const QDateTime local(value.date(), value.time());
    const qint64 days = dayZero().date().daysTo(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the day zero the fraction counts forward from the (negative) day, as the day numbers do.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime IniFile::fromDayNumber(double days) {
    const double whole = std::trunc(days);
    const double fraction = std::abs(days - whole);
    const QDate date = dayZero().date().addDays(static_cast<qint64>(whole));
    // The fraction is below 1, so the milliseconds stay under 86,400,000 and fit in an int;
    // llround rounds to the nearest millisecond.
    const int msecs = static_cast<int>(std::llround(fraction * 86400000.0));
    return WallDayStart(date).addMSecs(msecs);
}

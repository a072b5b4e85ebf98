/*
 * Keeps the recent-accounts file. Load reads it, turns old separators and line ends into the
 * current ones, trims it to the newest MaxEntries lines and rewrites it whole. Add appends one
 * tab-joined line only when the file lacks it, creating the file first so that it starts with a
 * UTF-16 LE byte-order mark. Split turns a menu entry back into its three IDs.
 */
#include "RecentAccounts.h"

#include "app/FileHelpers.h"
#include "app/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

RecentAccounts::RecentAccounts(const QString& userDataPath)
    : m_fileName(userDataPath + QStringLiteral("RecentAccounts.csv")) {}

void RecentAccounts::write(const QStringList& lines) const {
    QFile file(m_fileName);
    // A file that cannot be opened stays as it was, and the caller is not told.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QStringEncoder encoder(QStringConverter::Utf16LE);
    file.write("\xFF\xFE", 2); // the byte-order mark, also for an empty list
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    file.write(encoder(text));
}

QStringList RecentAccounts::Load() const {
    if (!QFileInfo::exists(m_fileName))
        return {};
    QString text = ReadTextFile(m_fileName);
    // Only a file with no tab at all is taken as the older semicolon form, so a tab file keeps any
    // semicolons inside its IDs.
    if (!text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char(';'), QLatin1Char('\t'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Lines are appended at the end, so dropping from the front keeps the newest: a file of 13
    // lines keeps its last 10.
    while (lines.size() > MaxEntries)
        lines.removeFirst();
    write(lines);
    return lines;
}

QString RecentAccounts::Add(UserPrompt& prompt, const QString& clientId, const QString& projectId,
                            const QString& taskId) const {
    if (clientId.isEmpty() && projectId.isEmpty() && taskId.isEmpty())
        return QString();
    const QString line = clientId + QLatin1Char('\t') + projectId + QLatin1Char('\t') + taskId;
    if (QFileInfo::exists(m_fileName)) {
        if (ContainsLine(line, m_fileName))
            return QString();
    } else {
        write({}); // a new file starts as UTF-16 with its byte-order mark, the form it keeps
    }
    return AppendLine(prompt, m_fileName, line, false) ? line : QString();
}

QStringList RecentAccounts::Split(const QString& entry) {
    QString line = entry;
    line.remove(QLatin1Char('&'));
    return {GetField(line, QLatin1Char('\t'), 0), GetField(line, QLatin1Char('\t'), 1),
            GetField(line, QLatin1Char('\t'), 2)};
}

#pragma once

#include <QString>
#include <QStringList>

class UserPrompt;

// The recent-accounts file "RecentAccounts.csv" in the user's data folder: one account a line, the client,
// project and task IDs separated by tabs, UTF-16 LE text with a byte-order mark, at most the 10 newest lines.
class RecentAccounts {
public:
    static constexpr int MaxEntries = 10;

    explicit RecentAccounts(const QString& userDataPath);

    QString fileName() const { return m_fileName; }

    // Reads the file, turns the ";" of files from older versions into tabs, keeps the newest 10 lines and
    // writes them back. Returns the lines, oldest first.
    QStringList Load() const;

    // Adds the account unless all three IDs are empty or the file already holds it. Returns the line added, or
    // an empty text when nothing was added. A file that cannot be written shows "Could not access ...".
    QString Add(UserPrompt& prompt, const QString& clientId, const QString& projectId, const QString& taskId) const;

    // The client, project and task IDs of a menu entry (its "&" characters removed).
    static QStringList Split(const QString& entry);

private:
    void write(const QStringList& lines) const;

    QString m_fileName;
};

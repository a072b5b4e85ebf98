#pragma once

#include <QDateTime>
#include <QString>

class UserPrompt;

// The application log "Chv.log" in the data folder: one line per run, written when the main window closes:
// start date, start time, end date, end time and the login in double quotes.
class TAppLog {
public:
    explicit TAppLog(const QString& dataPath);

    // The moment the main window finished its start-up.
    void setStartTime(const QDateTime& start) { m_start = start; }
    const QDateTime& startTime() const { return m_start; }

    // Appends the line for this run. A log that cannot be written is reported as a warning; the close goes on.
    void SaveAppduration(const QDateTime& end, const QString& loginID, UserPrompt& prompt) const;

    // The line for a run, in the workstation's separators: mm/dd/yyyy and hh:mm:ss AM/PM.
    static QString FormatLine(const QDateTime& start, const QDateTime& end, const QString& loginID);
    QString fileName() const;

private:
    QString m_dataPath;
    QDateTime m_start;
};

/*
 * Appends one line per run to Chv.log in the data folder, with start and end stamps in
 * month/day/year and 12-hour form using the workstation's separators. The start time is set first;
 * SaveAppduration then builds its line with FormatLine and reports a failed open or write as a
 * warning.
 */
#include "TAppLog.h"

#include "Messages.h"
#include "OwnerOnlyFiles.h"
#include "WorkstationLocale.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString formatDate(const QDate& date, QChar separator) {
    return twoDigits(date.month()) + separator + twoDigits(date.day()) + separator +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatTime(const QTime& time, QChar separator) {
    // Hour 0 prints as 12 AM, hour 12 as 12 PM and hour 13 as 01 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(hour) + separator + twoDigits(time.minute()) + separator + twoDigits(time.second()) +
           (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

} // namespace

TAppLog::TAppLog(const QString& dataPath)
    : m_dataPath(dataPath) {}

QString TAppLog::fileName() const {
    return m_dataPath + QStringLiteral("Chv.log");
}

// With / and : as separators, a run from 09:05:07 to 17:30:00 by login ops gives
// mm/dd/yyyy,09:05:07 AM,mm/dd/yyyy,05:30:00 PM,"ops".
QString TAppLog::FormatLine(const QDateTime& start, const QDateTime& end, const QString& loginID) {
    const WorkstationLocale& locale = WorkstationLocale::current();
    return formatDate(start.date(), locale.dateSeparator) + QLatin1Char(',') +
           formatTime(start.time(), locale.timeSeparator) + QLatin1Char(',') +
           formatDate(end.date(), locale.dateSeparator) + QLatin1Char(',') +
           formatTime(end.time(), locale.timeSeparator) + QStringLiteral(",\"") + loginID + QLatin1Char('"');
}

void TAppLog::SaveAppduration(const QDateTime& end, const QString& loginID, UserPrompt& prompt) const {
    // Without the data folder nothing is written and nothing is reported.
    if (!QFileInfo(m_dataPath).isDir())
        return;
    QFile file(fileName());
    bool opened = false;
    {
        // Who worked when is no business of the workstation's other users: a new log is owner-only.
        const OwnerOnlyFiles ownerOnly;
        opened = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    // Flushing here surfaces a write error before the file closes; any failure shows QFile's error
    // text.
    if (!opened || file.write((FormatLine(m_start, end, loginID) + QLatin1Char('\n')).toUtf8()) < 0 || !file.flush()) {
        ShowMessageBox(prompt, file.errorString(), MessageIcon::Warning);
    }
}

/*
 * Exchanges time data with a handheld device through its mounted folder. Start writes the client,
 * project and task lists as CSV files in the data folder and copies them into the device's
 * exchange folder. It then deletes the old time file and starts the companion program in sync
 * mode. A single-shot timer calls lookForDeviceFile until the device writes its time file or
 * MaxLooks is reached. importLocalFile then copies the file back, checks each line and inserts all
 * records, and every path ends in finish. finish stops the timer, ends the companion and emits
 * finished. m_running keeps a second run from starting, and Status, Look and Imported are public
 * and announced through changed.
 */
#include "THandheldSync.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/TextHelpers.h"
#include "data/CsvWriter.h"
#include "data/HandheldRecords.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The companion writes this file in the exchange folder; finding it there is what ends the
// waiting.
const QString kTimeFile = QStringLiteral("timehistce.csv");
const QString kListFiles[] = {QStringLiteral("clientsce.csv"), QStringLiteral("projectsce.csv"),
                              QStringLiteral("tasksce.csv")};

// Replaces a file of the same name in the folder.
void copyReplacing(const QString& source, const QString& folder) {
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw ChvError(QStringLiteral("Cannot copy %1 to %2").arg(source, folder));
}

// A missing file is not an error; only a failed deletion throws.
void removeExisting(const QString& path) {
    if (QFile::exists(path) && !QFile::remove(path))
        throw ChvError(QStringLiteral("Cannot delete %1").arg(path));
}

} // namespace

THandheldSync::THandheldSync(TDM& dm, UserPrompt& prompt, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt) {
    // Single-shot: each look starts the next one itself, so looks never overlap and finish only
    // needs to stop the timer.
    m_lookTimer.setSingleShot(true);
    connect(&m_lookTimer, &QTimer::timeout, this, &THandheldSync::lookForDeviceFile);
}

QString THandheldSync::exchangeFolder() const {
    return QDir(m_dm.config().HandheldDeviceFolder).filePath(QStringLiteral("My Documents"));
}

QString THandheldSync::companionProgram() const {
    return QDir(m_dm.config().HandheldDeviceFolder).filePath(QStringLiteral("Program Files/Chronvale/Chronv.nsb"));
}

QString THandheldSync::dataFile(const QString& fileName) const {
    return QDir(m_dm.config().DataPath).filePath(fileName);
}

void THandheldSync::Start() {
    if (m_running)
        return;
    // Reset before the checks, so a refused start shows zero imports and zero looks.
    Imported = 0;
    Look = 0;
    const TConfig& config = m_dm.config();
    // Step 1: the device is there when its folder is.
    if (config.HandheldDeviceFolder.trimmed().isEmpty() || !QFileInfo(config.HandheldDeviceFolder).isDir()) {
        // Refusals before m_running is set emit finished directly, without finish and without
        // changed.
        ShowMessageBox(m_prompt,
                       QStringLiteral("No CE device found. Make sure your Windows Mobile device is connected."),
                       MessageIcon::Warning);
        emit finished();
        return;
    }
    // Step 2: the companion program and the command that runs it.
    if (!QFileInfo::exists(companionProgram())) {
        ShowMessageBox(m_prompt,
                       Translate(QStringLiteral("Error: could not find Chronv.nsb in")) + QLatin1Char(' ') +
                           QFileInfo(companionProgram()).absolutePath() + QLatin1Char('/'),
                       MessageIcon::Warning);
        emit finished();
        return;
    }
    const QFileInfo command(config.HandheldDeviceCommand);
    if (config.HandheldDeviceCommand.trimmed().isEmpty() || !command.isFile() || !command.isExecutable()) {
        ShowMessageBox(m_prompt,
                       Translate(QStringLiteral("Error: could not find NSBasic run-time (basic.exe) in")) +
                           QLatin1Char(' ') + config.HandheldDeviceCommand,
                       MessageIcon::Warning);
        emit finished();
        return;
    }
    // Set before the try, so that finish in the catch ends the companion and lookForDeviceFile
    // runs afterwards.
    m_running = true;
    try {
        // Step 3: the lists.
        const QString& login = m_dm.session().LoginID;
        setStatus(QStringLiteral("Writing the lists"));
        writeList(kListFiles[0], HandheldClientRows(m_dm, login));
        writeList(kListFiles[1], HandheldProjectRows(m_dm, login));
        writeList(kListFiles[2], HandheldTaskRows(m_dm, login));
        // Steps 4 and 5: onto the device; its old time file goes.
        setStatus(QStringLiteral("Copying files ..."));
        // A failed mkpath shows up as the copy error that follows.
        QDir().mkpath(exchangeFolder());
        for (const QString& file : kListFiles)
            if (QFile::exists(dataFile(file)))
                copyReplacing(dataFile(file), exchangeFolder());
        // Deleting the device's old time file means any time file found later was written by this
        // run.
        removeExisting(QDir(exchangeFolder()).filePath(kTimeFile));
        // Step 6: the companion program in its sync mode, as an argument list.
        m_companion.setProgram(config.HandheldDeviceCommand);
        // Passed as an argument list, so a login with blanks reaches the companion as one
        // argument.
        m_companion.setArguments({companionProgram(), QStringLiteral("/S"), login});
        m_companion.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_companion.start();
        if (!m_companion.waitForStarted(60000))
            throw ChvError(m_companion.errorString());
        // Step 7: the local copy of the last exchange goes.
        removeExisting(dataFile(kTimeFile));
    } catch (const ChvError& error) {
        showStepError(error.message());
        // finish also ends a companion that did start.
        finish();
        return;
    }
    // Step 8: the first look at once, the others 5 seconds apart.
    lookForDeviceFile();
}

void THandheldSync::lookForDeviceFile() {
    // Ignores a timeout that arrives after Cancel or finish.
    if (!m_running)
        return;
    ++Look;
    setStatus(Translate(QStringLiteral("Waiting for the handheld's time records")) +
              QStringLiteral(" (%1/%2)").arg(Look).arg(MaxLooks));
    const QString deviceFile = QDir(exchangeFolder()).filePath(kTimeFile);
    if (QFile::exists(deviceFile)) {
        importLocalFile();
        return;
    }
    // Look counts from 1: with MaxLooks 3, the looks come at once, after one interval and after
    // two, then the run gives up.
    if (Look >= MaxLooks) {
        ShowMessageBox(m_prompt, QStringLiteral("Error: could not create Pocket PC time history."),
                       MessageIcon::Warning);
        finish();
        return;
    }
    m_lookTimer.start(m_lookIntervalMs);
}

void THandheldSync::importLocalFile() {
    // Step 9: the copy into the data folder.
    try {
        copyReplacing(QDir(exchangeFolder()).filePath(kTimeFile), m_dm.config().DataPath);
    } catch (const ChvError& error) {
        showStepError(error.message());
        finish();
        return;
    }
    if (!QFile::exists(dataFile(kTimeFile))) {
        ShowMessageBox(m_prompt, QStringLiteral("Error: could not copy Pocket PC time history."), MessageIcon::Warning);
        finish();
        return;
    }
    // Step 10: every non-blank line is one record; the file goes in whole or not at all.
    setStatus(QStringLiteral("Importing"));
    try {
        QFile file(dataFile(kTimeFile));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw ChvError(QStringLiteral("Cannot read %1").arg(file.fileName()));
        QList<HandheldTimeRecord> records;
        // Splitting on newlines leaves a possible carriage return on each line; trimmed removes
        // it.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // With security on, a login below administrator brings in its own time only, as it edits only its own.
        const bool ownRecordsOnly = m_dm.config().SecurityOn() && !m_dm.session().IsAdmin();
        // Both sides go through StoredLoginID, so logins are compared in the form in which they
        // are stored.
        const QString ownLogin = StoredLoginID(m_dm.session().LoginID);
        // Blank lines still advance the number, so the messages give the file's real line numbers.
        for (qsizetype number = 1; number <= lines.size(); ++number) {
            const QString line = lines[number - 1].trimmed();
            if (line.isEmpty())
                continue;
            const auto field = [&line](int n) { return GetField(line, QLatin1Char(','), n); };
            const HandheldTimeRecord record{
                field(1), field(2), field(3), field(4), ParseSQLDateTime(field(5)), ParseSQLDateTime(field(6)),
                field(7)};
            // A bad line throws before InsertHandheldTimeRecords is called, so no earlier record
            // of the file is passed on.
            if (record.end < record.start)
                throw ChvError(QStringLiteral("Line %1 of %2: the end %3 is before the start %4.")
                                   .arg(number)
                                   .arg(kTimeFile, FormatSQLDateTime(record.end), FormatSQLDateTime(record.start)));
            if (ownRecordsOnly && StoredLoginID(record.loginId) != ownLogin)
                throw ChvError(QStringLiteral("Line %1 of %2 is a record of the login %3; only an administrator may "
                                              "bring in the time of another login.")
                                   .arg(number)
                                   .arg(kTimeFile, record.loginId));
            records << record;
        }
        InsertHandheldTimeRecords(m_dm, records);
        // Set only after the insert returns, so after any error the message reports zero.
        Imported = static_cast<int>(records.size());
    } catch (const ChvError& error) {
        showStepError(error.message());
    }
    // Step 11: the count of what was inserted, also after an error.
    ShowMessageBox(m_prompt,
                   QString::number(Imported) + QLatin1Char(' ') + Translate(QStringLiteral("time records imported.")),
                   MessageIcon::Warning);
    finish();
}

void THandheldSync::Cancel() {
    if (!m_running)
        return;
    setStatus(QStringLiteral("Cancelled"));
    finish();
}

void THandheldSync::showStepError(const QString& text) {
    QString message;
    // Error texts containing "violation" are shown only with the device hint.
    if (!text.contains(QStringLiteral("violation")))
        message = text + QLatin1Char('\n');
    message +=
        Translate(QStringLiteral("You must have a PocketPC device attached to this machine to use this function."));
    ShowWarning(m_prompt, message, QStringLiteral("Error"));
}

void THandheldSync::finish() {
    m_lookTimer.stop();
    // terminate asks the companion to end, and kill follows after 2 seconds; the whole stop takes
    // at most about 4 seconds.
    if (m_companion.state() != QProcess::NotRunning) {
        // A companion left running after the exchange ended would write into a device nobody reads.
        m_companion.terminate();
        if (!m_companion.waitForFinished(2000))
            m_companion.kill();
        m_companion.waitForFinished(2000);
    }
    m_running = false;
    // changed comes before finished, so listeners already see the run as stopped when finished
    // arrives.
    emit changed();
    emit finished();
}

void THandheldSync::setStatus(const QString& text) {
    Status = text;
    emit changed();
}

void THandheldSync::writeList(const QString& fileName, const QList<QStringList>& rows) const {
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // keeps the previous list.
    QSaveFile file(dataFile(fileName));
    if (!file.open(QIODevice::WriteOnly))
        throw ChvError(QStringLiteral("Cannot write %1").arg(file.fileName()));
    {
        CsvWriter writer(file);
        for (const QStringList& row : rows)
            writer.writeRecord(row);
        writer.flush();
    }
    if (!file.commit())
        throw ChvError(QStringLiteral("Cannot write %1").arg(file.fileName()));
}

/*
 * Tests the handheld exchange from start to finish, using a fake device folder and a fake
 * companion program. SetUp builds the device folder with a companion file. It points the
 * configuration at that folder and at a shell script, and it adds one client and one project so
 * the lists sent out have rows. Each test writes the script with writeCompanion, whose lines
 * decide whether a time file appears, then runs sync, which drives THandheldSync until it emits
 * finished. Results are read back from the prompt's recorded messages, the TimeHist table and the
 * files that the exchange and the script left behind.
 */
#include "DataStoreFixture.h"

#include "handheld/THandheldSync.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class HandheldSyncTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // The base SetUp can mark the test skipped, and in that case nothing else should be built.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_device.isValid());
        // The companion file must sit two folders below the device root, because the script finds
        // "My Documents" by going up two levels from its first argument.
        QDir(m_device.path()).mkpath(QStringLiteral("Program Files/Chronvale"));
        QFile companion(m_device.filePath(QStringLiteral("Program Files/Chronvale/Chronv.nsb")));
        ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
        m_config->HandheldDeviceFolder = m_device.path();
        m_config->HandheldDeviceCommand = m_tools.filePath(QStringLiteral("start-companion"));
        // The client and project give the lists written to the device something to hold, and they
        // let imported records refer to existing IDs.
        m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, Active) VALUES ('C1', 'Acme', 1)"));
        addProject(QStringLiteral("P1"), QStringLiteral("Website"), QStringLiteral("C1"));
    }

    // The fake companion command: records its arguments, then writes the time file with these lines beside the
    // lists in the device's "My Documents" (nothing when lines is empty).
    void writeCompanion(const QString& lines) {
        QFile script(m_config->HandheldDeviceCommand);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The first printf writes each argument on a line of its own, so the arguments file holds
        // the path, "/S" and the login, each ended by a newline.
        QString text = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1\"\n").arg(argumentsFile());
        // With no lines the script writes no time file, which is how the test for a time file that
        // never comes is set up.
        if (!lines.isEmpty())
            text += QStringLiteral("printf '%s' '%1' > \"$(dirname \"$1\")/../../My Documents/timehistce.csv\"\n")
                        .arg(lines);
        script.write(text.toUtf8());
        script.close();
        // The owner's execute bit is needed for the exchange to start the script as a command.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString argumentsFile() const { return m_tools.filePath(QStringLiteral("arguments")); }

    // Runs the exchange to its end.
    void sync() {
        THandheldSync handheld(*m_dm, m_prompt);
        // A 20 ms interval between looks for the time file keeps the wait short, so a missing file
        // is reported quickly.
        handheld.setLookIntervalMs(20);
        QEventLoop loop;
        QObject::connect(&handheld, &THandheldSync::finished, &loop, &QEventLoop::quit);
        // Start is queued rather than called so that it runs inside loop.exec; a finished signal
        // sent before the loop runs would be lost, and the loop would then wait for the guard
        // timer.
        QTimer::singleShot(0, &handheld, &THandheldSync::Start);
        // The 20-second timer ends the loop if finished never comes, so the running() check fails
        // instead of the test hanging.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(handheld.running());
    }
    int timeRecords() const { return m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist")).toInt(); }
    static QString readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Both folders are deleted with the test object, so each test begins with no arguments file
    // and no device files.
    QTemporaryDir m_device;
    QTemporaryDir m_tools;
};
CHV_INSTANTIATE_ENGINES(HandheldSyncTest);

} // namespace

TEST_P(HandheldSyncTest, ImportsTheDeviceRecordsAndReportsThoseInserted) {
    // Four lines give three records. The blank second line is skipped, the second record's comment
    // is a quoted field holding a comma, and the third record's start carries milliseconds.
    writeCompanion(QStringLiteral("1,alice,C1,P1,,2026-03-02 09:00:00,2026-03-02 10:30:00,Design\r\n"
                                  "\r\n"
                                  "2,alice,C1,P1,,2026-03-02 11:00:00,2026-03-02 12:00:00,\"Review, notes\"\r\n"
                                  "3,alice,C1,P1,,2026-03-03 08:00:00.250,2026-03-03 09:00:00,\r\n"));
    sync();
    EXPECT_EQ(m_prompt.texts(), QStringList{QStringLiteral("3 time records imported.")});
    EXPECT_EQ(timeRecords(), 3);
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Comments FROM TimeHist WHERE StartTime = ?"),
                           {m_dm->bindable(at(2, 11, 0))})
                  .toString(),
              QStringLiteral("Review, notes"));
    // The lists went to the device, the companion was started with its path, "/S" and the login.
    EXPECT_EQ(readAll(m_device.filePath(QStringLiteral("My Documents/projectsce.csv"))).section(QLatin1Char(','), 0, 1),
              QStringLiteral("\"P1\",\"Website\""));
    EXPECT_TRUE(readAll(m_device.filePath(QStringLiteral("My Documents/clientsce.csv")))
                    .startsWith(QStringLiteral("\"C1\",\"Acme\"")));
    // The expected text is the companion path, "/S" and the session's login, one per line, as the
    // script records them.
    EXPECT_EQ(readAll(argumentsFile()), m_device.filePath(QStringLiteral("Program Files/Chronvale/Chronv.nsb")) +
                                            QStringLiteral("\n/S\nalice\n"));
    // A copy of the device's time file is expected in the data folder after the import.
    EXPECT_TRUE(QFile::exists(m_home.dataPath() + QStringLiteral("timehistce.csv")));
}

TEST_P(HandheldSyncTest, AFailedLineLeavesNothingOfTheFile) {
    // The second record's start cannot be read as a date, so the whole file is refused and the
    // valid first record is not kept either.
    writeCompanion(QStringLiteral("1,alice,C1,P1,,2026-03-02 09:00:00,2026-03-02 10:30:00,Design\r\n"
                                  "2,alice,C1,P1,,yesterday,2026-03-02 12:00:00,\r\n"));
    sync();
    // Two messages are expected: the error, then the count, which still appears and reads zero.
    ASSERT_EQ(m_prompt.messages.size(), 2);
    EXPECT_EQ(m_prompt.messages[0].caption, QStringLiteral("Error"));
    EXPECT_TRUE(m_prompt.messages[0].text.endsWith(
        QStringLiteral("\nYou must have a PocketPC device attached to this machine to use this function.")));
    EXPECT_EQ(m_prompt.messages[1].text, QStringLiteral("0 time records imported."));
    EXPECT_EQ(timeRecords(), 0);
}

// A record that ends before it starts, or, with security on, a record of another login brought in by a login
// below administrator, refuses the file, naming the line; an administrator brings in anyone's time.
TEST_P(HandheldSyncTest, RecordsThatEndBeforeTheyStartOrBelongToAnotherLoginAreRefused) {
    const struct {
        const char* what;
        bool security;
        const char* level;
        const char* secondLine;
        const char* message; // empty: imported
    } cases[] = {
        {"end before start", false, "", "2,alice,C1,P1,,2026-03-02 12:00:00,2026-03-02 11:00:00,", "Line 2 of"},
        {"another login, user", true, "U", "2,bob,C1,P1,,2026-03-02 11:00:00,2026-03-02 12:00:00,",
         "Line 2 of timehistce.csv is a record of the login bob"},
        {"another login, manager", true, "M", "2,bob,C1,P1,,2026-03-02 11:00:00,2026-03-02 12:00:00,", "login bob"},
        {"another login, administrator", true, "A", "2,bob,C1,P1,,2026-03-02 11:00:00,2026-03-02 12:00:00,", ""},
        {"another login, security off", false, "", "2,bob,C1,P1,,2026-03-02 11:00:00,2026-03-02 12:00:00,", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case starts from an empty table and no messages, because all the cases share one
        // test and one database.
        m_dm->exec(QStringLiteral("DELETE FROM TimeHist"));
        m_prompt.messages.clear();
        m_config->Security = each.security;
        m_session.LoginID = QStringLiteral("alice");
        m_session.SecurityLevel = QString::fromLatin1(each.level);
        writeCompanion(QStringLiteral("1,alice,C1,P1,,2026-03-02 09:00:00,2026-03-02 10:30:00,\r\n") +
                       QString::fromLatin1(each.secondLine) + QStringLiteral("\r\n"));
        sync();
        const QString message = QString::fromLatin1(each.message);
        // A refused case keeps nothing, not even the valid first line; an accepted case keeps both
        // records.
        EXPECT_EQ(timeRecords(), message.isEmpty() ? 2 : 0);
        if (!message.isEmpty()) {
            ASSERT_FALSE(m_prompt.messages.isEmpty());
            EXPECT_TRUE(m_prompt.messages[0].text.contains(message)) << m_prompt.messages[0].text.toStdString();
        }
    }
    // Security is turned back off so that it does not leak into what follows on the same
    // configuration.
    m_config->Security = false;
}

TEST_P(HandheldSyncTest, NoDeviceFolderOnlyWarns) {
    // An unset folder and a path that does not exist are both treated as no device attached.
    for (const QString& folder : {QString(), m_device.filePath(QStringLiteral("unplugged"))}) {
        m_prompt.messages.clear();
        m_config->HandheldDeviceFolder = folder;
        writeCompanion(QStringLiteral("1,alice,C1,P1,,2026-03-02 09:00:00,2026-03-02 10:30:00,\r\n"));
        sync();
        EXPECT_EQ(m_prompt.texts(), QStringList{QStringLiteral(
                                        "No CE device found. Make sure your Windows Mobile device is connected.")});
        // The arguments file exists only if the script ran, so its absence shows that the
        // companion was never started.
        EXPECT_FALSE(QFile::exists(argumentsFile()));
    }
    EXPECT_EQ(timeRecords(), 0);
}

TEST_P(HandheldSyncTest, ATimeFileThatNeverComesIsReportedAfterThe13Looks) {
    // An empty string makes a script that records its arguments but never writes the time file.
    writeCompanion(QString());
    sync();
    EXPECT_EQ(m_prompt.texts(), QStringList{QStringLiteral("Error: could not create Pocket PC time history.")});
    EXPECT_TRUE(QFile::exists(argumentsFile())); // the companion was started
}

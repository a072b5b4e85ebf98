/*
 * Tests the settings object and its three stores. Machine settings live in a common Chv.ini, read
 * from the user folder's Chv.ini when the common one is absent. User settings live in the user
 * Chv.ini, and shared settings are INI text kept in the database through SharedSettingsStore, held
 * in memory here. Each test runs under a temporary home with a scripted prompt and a fake clock,
 * and the workstation locale is restored afterwards. The later tests set every field away from its
 * default and compare the complete saved texts in both directions.
 */
#include "app/TConfig.h"
#include "app/ChvError.h"
#include "app/SharedSettingsStore.h"
#include "app/WorkstationLocale.h"
#include "comm/TMail.h"
#include "security/TSecure.h"

#include "FakeClock.h"
#include "FileMode.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The database side of the shared settings, kept in memory.
class MemorySharedStore : public SharedSettingsStore {
public:
    // When false, LoadSettings keeps the shared defaults and SaveSettings writes nothing, as the
    // closed-connection test checks.
    bool connected = true;
    QString stored;
    // Counts the calls to WriteSharedSettings, so a test can prove that no save reached the store.
    int writes = 0;
    bool isConnected() const override { return connected; }
    QString ReadSharedSettings() override { return stored; }
    void WriteSharedSettings(const QString& text) override {
        stored = text;
        ++writes;
    }
};

// Creates the parent folders first, then writes the text as UTF-8.
void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Gives an empty array both for an empty file and for one that cannot be opened.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readFile(const QString& path) {
    return QString::fromUtf8(readBytes(path));
}

class TConfigTest : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompt prompt;
    FakeClock clock;
    // Taken when the fixture is built, so TearDown undoes any locale a test sets through
    // setCurrent.
    WorkstationLocale savedLocale = WorkstationLocale::current();
    void TearDown() override { WorkstationLocale::setCurrent(savedLocale); }
};

} // namespace

TEST_F(TConfigTest, MachineSettingsFallBackToTheUserFileAndAreSavedToTheCommonFileInOrder) {
    // Only the user file exists, so the machine settings are read from it, and the common file
    // stays absent until the first save.
    writeFile(home.userData() + QStringLiteral("Chv.ini"),
              QStringLiteral("[Options]\nProtocol=postgresql\nPort=5432\n[Defaults]\nDayOfWeek=9\n"));
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_EQ(config.Protocol, QStringLiteral("postgresql"));
    EXPECT_EQ(config.ServerPort, QStringLiteral("5432"));
    EXPECT_EQ(config.wrdDOW, 1) << "a first day of the week above 7 becomes Monday";
    EXPECT_FALSE(QFile::exists(config.CommonDefaultIniFile));

    // A non-ASCII password checks that the scrambled form survives the trip through the file and
    // back.
    config.DBPassword = QStringLiteral("s3cr\u00E9t");
    config.SaveMachineSettings();
    const QString saved = readFile(config.CommonDefaultIniFile);
    ASSERT_FALSE(saved.isEmpty());
    // The saved machine text lists its keys in a fixed order, beginning with these [Options] keys.
    EXPECT_TRUE(saved.startsWith(QStringLiteral("[Options]\nPort=5432\nIPAddr=127.0.0.1\nProtocol=postgresql\n"
                                                "DataBaseName=chvd\nDBUserName=root\nDBPassword=")));
    EXPECT_TRUE(saved.contains(QStringLiteral("[Defaults]\nTray=0\nStartUp=0\nStartMin=0\nOnTop=0\nAutoOut=0\n"
                                              "PunchOutOnProgramClose=0\n")));
    EXPECT_FALSE(saved.contains(QStringLiteral("s3cr"))) << "the database password is never stored in clear";

    // A second object reads the common file written by the save, so the values must come back from
    // there.
    TConfig again(prompt, clock);
    again.Initialize();
    EXPECT_EQ(again.DBPassword, QStringLiteral("s3cr\u00E9t"));
    EXPECT_EQ(again.Protocol, QStringLiteral("postgresql"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(TConfigTest, DefaultsWithoutAnyFile) {
    // With no settings file at all, the defaults apply, and Initialize creates the data folder
    // under the temporary home.
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_EQ(config.Protocol, QStringLiteral("sqlite"));
    EXPECT_EQ(config.IPAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config.ProjUpdateInterval, 60);
    EXPECT_EQ(config.LastLogin, QStringLiteral("Administrator"));
    EXPECT_EQ(config.DataPath, home.dataPath());
    EXPECT_TRUE(QDir(config.DataPath).exists());
}

// Machine settings that are there but do not read never turn into the defaults: those would open a new local
// database in place of the firm's server. The reason names the file, and the file is not written over.
TEST_F(TConfigTest, MachineSettingsThatDoNotReadAreKeptAndNamed) {
    const QString common = home.commonData() + QStringLiteral("Chv.ini");
    const QString user = home.userData() + QStringLiteral("Chv.ini");
    const auto writeBytes = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Each case makes one kind of unreadable machine settings: a folder in the file's place, a
    // dangling link, binary content, text without a section, an empty file, a value that is not
    // UTF-8, and an unreadable user file read because the common file is missing.
    const struct {
        const char* what;
        QString path;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a folder in its place (cannot be opened)", common, [](const QString& path) { QDir().mkpath(path); }},
        {"a link that leads nowhere", common,
         [&](const QString& path) { ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/gone.ini"), path)); }},
        {"binary content", common,
         [&](const QString& path) {
             // The array is built with an explicit length so the embedded zero bytes are kept;
             // subtracting one drops the literal's terminating zero.
             const char bytes[] = "SQLite format 3\0\x10\0\x01\x01[Options]\n";
             writeBytes(path, QByteArray(bytes, sizeof bytes - 1));
         }},
        {"no section at all", common,
         [&](const QString& path) { writeBytes(path, "Protocol=postgresql\nIPAddr=db.firm\n"); }},
        {"empty", common, [&](const QString& path) { writeBytes(path, QByteArray()); }},
        {"a database name in Latin-1, not UTF-8", common,
         [&](const QString& path) { writeBytes(path, "[Options]\nDataBaseName=Zeiten-M\xfcller\n"); }},
        {"the user file standing in for a missing one", user,
         [&](const QString& path) {
             // The literal is split so that the hex escape ends before the following letter, which
             // is itself a hex digit.
             const char bytes[] = "\x7f"
                                  "ELF\x02\x01\x01\0\0\0";
             writeBytes(path, QByteArray(bytes, sizeof bytes - 1));
         }},
    };
    // Each case starts with no common file and nothing at its own path, so no case leaves a file
    // behind for the next.
    for (const auto& [what, path, make] : cases) {
        SCOPED_TRACE(what);
        // removeRecursively clears the folder made in the file's place, and QFile::remove clears a
        // file or link.
        QDir(path).removeRecursively();
        QFile::remove(path);
        QFile::remove(common);
        make(path);
        const QByteArray before = readBytes(path);

        TConfig config(prompt, clock);
        config.Initialize();
        // The error must name the offending file in double quotes.
        EXPECT_TRUE(config.machineSettingsError().contains(QStringLiteral("\"") + path + QLatin1Char('"')))
            << config.machineSettingsError().toStdString();
        EXPECT_EQ(config.Protocol, QStringLiteral("sqlite")); // in memory only; the data module opens nothing

        prompt.messages.clear();
        // The save refuses to write over the unreadable file and shows exactly one message with
        // the write-error caption.
        config.SaveMachineSettings();
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages.first().caption, QStringLiteral("Machine settings write error"));
        EXPECT_EQ(readBytes(path), before) << "the file that did not read is left as it was";
        // When the user file stood in for the common one, the refused save must not create a
        // common file either.
        if (path == user) {
            EXPECT_FALSE(QFileInfo::exists(common)) << "no machine settings written on their own accord";
        }
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

TEST_F(TConfigTest, OrdinarySettingsWithUnknownKeysAndStrayLinesRead) {
    // A comment line, an unknown key and a line without '=' must not make the file count as
    // unreadable.
    writeFile(home.commonData() + QStringLiteral("Chv.ini"),
              QStringLiteral("; set up by the administrator\n[Options]\nProtocol=postgresql\nFutureKey=1\nstray\n"));
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_TRUE(config.machineSettingsError().isEmpty()) << config.machineSettingsError().toStdString();
    EXPECT_EQ(config.Protocol, QStringLiteral("postgresql"));
}

// User settings that are not UTF-8 are reported and left as they were: a save would write them back mangled.
TEST_F(TConfigTest, UserSettingsThatAreNotUtf8AreReportedAndNotWrittenOver) {
    const QString user = home.userData() + QStringLiteral("Chv.ini");
    QDir().mkpath(home.userData());
    QFile file(user);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The single high byte makes the text invalid UTF-8, so the file is reported, CurrentProject
    // stays empty, and the later save leaves the bytes as they were.
    const QByteArray latin1 = "[User Settings]\nCurrentProject=M\xfcller\n";
    file.write(latin1);
    file.close();
    TConfig config(prompt, clock);
    config.Initialize();
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.messages.first().text.contains(QStringLiteral("not valid UTF-8")))
        << prompt.messages.first().text.toStdString();
    EXPECT_TRUE(config.CurrentProject.isEmpty());
    config.SaveUserSettings();
    EXPECT_EQ(readBytes(user), latin1);
}

TEST_F(TConfigTest, UnreadableModeIsReportedLikeAnyUnreadableFile) {
    if (runsAsRoot())
        GTEST_SKIP() << "root reads a file of mode 000; the folder-in-its-place case covers the open failure";
    const QString common = home.commonData() + QStringLiteral("Chv.ini");
    writeFile(common, QStringLiteral("[Options]\nProtocol=postgresql\n"));
    // Mode 0 makes the file unopenable for a user other than root; the mode is set back at the end
    // of the test.
    ASSERT_EQ(::chmod(QFile::encodeName(common).constData(), 0), 0);
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_TRUE(config.machineSettingsError().contains(common));
    ::chmod(QFile::encodeName(common).constData(), 0600);
}

// Confirming the settings in the options dialog keeps the unreadable file beside the new one.
TEST_F(TConfigTest, AcceptedMachineSettingsKeepTheUnreadableFileAside) {
    const QString common = home.commonData() + QStringLiteral("Chv.ini");
    // A text without a section counts as unreadable, as in the case list above.
    writeFile(common, QStringLiteral("IPAddr=db.firm\n"));
    TConfig config(prompt, clock);
    config.Initialize();
    ASSERT_FALSE(config.machineSettingsError().isEmpty());
    config.Protocol = QStringLiteral("postgresql");
    // After acceptMachineSettings the save shows no message and clears the error, and the old text
    // stays in a file named with ".unreadable" appended.
    ASSERT_TRUE(config.acceptMachineSettings());
    config.SaveMachineSettings();
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(config.machineSettingsError().isEmpty());
    EXPECT_EQ(readFile(common + QStringLiteral(".unreadable")), QStringLiteral("IPAddr=db.firm\n"));

    TConfig again(prompt, clock);
    again.Initialize();
    EXPECT_TRUE(again.machineSettingsError().isEmpty());
    EXPECT_EQ(again.Protocol, QStringLiteral("postgresql"));
}

TEST_F(TConfigTest, DayOfWeekBoundaries) {
    // 0 and 7 are kept as they are, while 8 becomes 1, the same rule that turns 9 into 1 above;
    // LoadMachineSettings is called here without Initialize.
    for (const auto& [stored, loaded] : {std::pair{0, 0}, {7, 7}, {8, 1}}) {
        writeFile(home.commonData() + QStringLiteral("Chv.ini"),
                  QStringLiteral("[Defaults]\nDayOfWeek=%1\n").arg(stored));
        TConfig config(prompt, clock);
        config.LoadMachineSettings();
        EXPECT_EQ(config.wrdDOW, loaded) << stored;
    }
}

TEST_F(TConfigTest, UserSettingsRoundTripAndPunchOutJobIsOnlyADefault) {
    // PunchOutJob=1 only gives PunchOutOnNewTask its default, and the save writes the new key in
    // its place.
    writeFile(home.commonData() + QStringLiteral("Chv.ini"), QStringLiteral("[Options]\nPunchOutJob=1\n"));
    {
        TConfig config(prompt, clock);
        config.Initialize();
        EXPECT_TRUE(config.PunchOutOnNewTask);
        config.CurrentProject = QStringLiteral("P-1");
        config.LastLogin = QStringLiteral("ann");
        config.SaveUserSettings();
        config.SaveMachineSettings();
    }
    const QString machine = readFile(home.commonData() + QStringLiteral("Chv.ini"));
    EXPECT_TRUE(machine.contains(QStringLiteral("PunchOutOnNewTask=1")));
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_EQ(config.CurrentProject, QStringLiteral("P-1"));
    EXPECT_EQ(config.LastLogin, QStringLiteral("ann"));
    // The user file starts with its [Checks] group.
    EXPECT_TRUE(readFile(config.DefaultIniFile).startsWith(QStringLiteral("[Checks]\nOldStartupChecked=0\n")));
}

TEST_F(TConfigTest, ShortDatesShowTheMonthAsANumber) {
    // Initialize rewrites the workstation's short date format so that MMM and MMMM become MM,
    // while a format already numeric stays as it is.
    for (const auto& [format, expected] : {std::pair{QStringLiteral("dd-MMM-yyyy"), QStringLiteral("dd-MM-yyyy")},
                                           {QStringLiteral("MMMM d, yyyy"), QStringLiteral("MM d, yyyy")},
                                           {QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd.MM.yyyy")}}) {
        WorkstationLocale locale = savedLocale;
        locale.shortDateFormat = format;
        WorkstationLocale::setCurrent(locale);
        TConfig config(prompt, clock);
        config.Initialize();
        EXPECT_EQ(WorkstationLocale::current().shortDateFormat, expected) << format.toStdString();
    }
}

TEST_F(TConfigTest, SharedSettingsRepairRanksAndReadTheDomainLast) {
    MemorySharedStore store;
    // ClientRank 2 clashes with ProjRank 2, so the client rank becomes 1. Domain is read after
    // HostAddress, so its present but empty value replaces the host with an empty text.
    store.stored = QStringLiteral("[MailOptions]\nHostAddress=smtp.firm\nDomain=\n[Options]\nClientRank=2\n"
                                  "ProjRank=2\nTaskRank=3\nSecurity=1\nAutoNotifyAttendees=1\n");
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    EXPECT_EQ(config.MailServer.HostAddress, QString()) << "a present, empty Domain replaces the host";
    EXPECT_EQ(config.ClientRank, 1);
    EXPECT_EQ(config.ProjRank, 2);
    EXPECT_EQ(config.TaskRank, 3);
    EXPECT_TRUE(config.Security);

    // ClientRank 4 becomes 1, the rank that ProjRank 3 and TaskRank 2 leave free, and those two
    // keep their values.
    store.stored = QStringLiteral("[Options]\nClientRank=4\nProjRank=3\nTaskRank=2\n");
    config.LoadSettings(store);
    EXPECT_EQ(config.ClientRank, 1);
    EXPECT_EQ(config.ProjRank, 3);
    EXPECT_EQ(config.TaskRank, 2);
}

TEST_F(TConfigTest, SavingSharedSettingsKeepsSecurityLocksAndForeignKeys) {
    MemorySharedStore store;
    // Security, the [Locks] group and the unknown [Custom] group must survive a save of the other
    // settings.
    store.stored = QStringLiteral("[Options]\nSecurity=1\nProjectTerm=Job\n[Locks]\nConfig=\n[Custom]\nKey=v\n");
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    EXPECT_EQ(config.ProjectTerm, QStringLiteral("Job"));
    config.TaskTerm = QStringLiteral("Step");
    config.MailServer.EMailPassword = QStringLiteral("mail-pass");
    // The default reports folder is stored as an empty ReportsPath; the "x" default in the check
    // below shows that the key is present but empty.
    config.ReportsPath = config.DefaultReportsPath();
    config.SaveSettings(store);

    IniFile saved;
    saved.setText(store.stored);
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("Security")), QStringLiteral("1"));
    EXPECT_EQ(saved.readString(QStringLiteral("Custom"), QStringLiteral("Key")), QStringLiteral("v"));
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("TaskTerm")), QStringLiteral("Step"));
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("ReportsPath"), QStringLiteral("x")),
              QString());
    // Each save writes the Build key into the [Settings] group.
    EXPECT_EQ(saved.readString(QStringLiteral("Settings"), QStringLiteral("Build")), QStringLiteral("10.13"));
    // The mail password never appears in clear in the stored text, yet a second object reads it
    // back unchanged.
    EXPECT_FALSE(store.stored.contains(QStringLiteral("mail-pass")));

    TConfig other(prompt, clock);
    other.Initialize();
    other.LoadSettings(store);
    EXPECT_EQ(other.MailServer.EMailPassword, QStringLiteral("mail-pass"));
    EXPECT_EQ(other.TaskTerm, QStringLiteral("Step"));
}

TEST_F(TConfigTest, ConfigurationLockTravelsWithTheNextSave) {
    MemorySharedStore store;
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    EXPECT_FALSE(config.HasConfigLock());
    // The lock takes its time from the fake clock, so the time loaded from the saved text equals
    // clock.now().
    config.LockConfig(false, QStringLiteral("ann"));
    config.SaveSettings(store);

    TConfig other(prompt, clock);
    other.Initialize();
    other.LoadSettings(store);
    EXPECT_TRUE(other.HasConfigLock());
    EXPECT_EQ(other.ConfigLockUser, QStringLiteral("ann"));
    EXPECT_EQ(other.ConfigLockTime, clock.now());

    // A lock is stored as user;time, and a time that does not parse gives no lock at all.
    store.stored = QStringLiteral("[Locks]\nConfig=bob;not a time\n");
    other.LoadSettings(store);
    EXPECT_FALSE(other.HasConfigLock()) << "a lock whose time does not read is no lock";
}

TEST_F(TConfigTest, ClosedConnectionLeavesSharedDefaults) {
    MemorySharedStore store;
    // With the store disconnected, LoadSettings keeps the default "Project" term, and SaveSettings
    // never calls WriteSharedSettings.
    store.connected = false;
    store.stored = QStringLiteral("[Options]\nProjectTerm=Job\n");
    TConfig config(prompt, clock);
    config.LoadSettings(store);
    config.SaveSettings(store);
    EXPECT_EQ(config.ProjectTerm, QStringLiteral("Project"));
    EXPECT_EQ(store.writes, 0);
}

TEST_F(TConfigTest, ScramblersRoundTripAndKeepOneLine) {
    // An empty text, one letter, separators with quotes, and control characters with a non-Latin-1
    // sign must each round trip, never contain a newline, and differ from the clear text when it
    // is not empty.
    for (const QString& password :
         {QString(), QStringLiteral("a"), QStringLiteral("p\u00E4ss word=;\"x"), QStringLiteral("\n\r\t\u20AC")}) {
        const QString db = TConfig::ScrambleDBPassword(password);
        const QString mail = TConfig::EncipherMailPassword(password);
        EXPECT_EQ(TConfig::UnscrambleDBPassword(db), password);
        EXPECT_EQ(TConfig::DecipherMailPassword(mail), password);
        EXPECT_FALSE(db.contains(QLatin1Char('\n')) || mail.contains(QLatin1Char('\n')));
        if (!password.isEmpty()) {
            EXPECT_NE(db, password);
            EXPECT_NE(mail, password);
        }
    }
}

TEST_F(TConfigTest, AutoStartEntryFollowsLoadOnStart) {
    TConfig config(prompt, clock);
    config.LoadOnStart = true;
    config.ApplyLoadOnStart();
    // The entry lies under the temporary home; enabling writes it with an Exec line, and disabling
    // removes it.
    const QString entry = TConfig::AutoStartEntryFile();
    EXPECT_TRUE(entry.startsWith(home.path()));
    EXPECT_TRUE(readFile(entry).contains(QStringLiteral("Exec=")));
    config.LoadOnStart = false;
    config.ApplyLoadOnStart();
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(TConfigTest, FilesOfTheOldUserFolderMoveOnce) {
    // An older user folder under the home: its files move to the new user folder, but a Chv.ini
    // already there is kept and read.
    const QString old = home.path() + QStringLiteral("/AppData/Tolvane/");
    writeFile(old + QStringLiteral("RecentAccounts.csv"), QStringLiteral("old"));
    writeFile(old + QStringLiteral("Chv.ini"), QStringLiteral("[Defaults]\nLastProject=OLD\n"));
    writeFile(home.userData() + QStringLiteral("Chv.ini"), QStringLiteral("[Defaults]\nLastProject=NEW\n"));
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_TRUE(QFile::exists(home.userData() + QStringLiteral("RecentAccounts.csv")));
    EXPECT_FALSE(QFile::exists(old + QStringLiteral("RecentAccounts.csv")));
    EXPECT_EQ(config.CurrentProject, QStringLiteral("NEW")) << "an existing file is never replaced";
}

namespace {

// Every stored setting away from its default, so that a key read into or written from the wrong field, or left
// out, shows in the stored texts.
void configureEverySetting(TConfig& c, const QString& reportsFolder) {
    // The port is given as text, and it is stored as written.
    c.ServerPort = QStringLiteral("5433");
    c.IPAddress = QStringLiteral("db.firm");
    c.Protocol = QStringLiteral("postgresql");
    c.DataBaseName = QStringLiteral("ledger");
    c.DBUserName = QStringLiteral("clerk");
    c.DBPassword = QStringLiteral("pw;=x");
    c.AutoFill = false;
    c.IDsInFirstColumn = true;
    c.PunchOutOnNewTask = true;
    c.ClearFieldsOnNewProject = true;
    c.ClearFieldsOnPunchOut = true;
    c.ProjUpdateInterval = 90;
    c.PunchOutAfterXHours = 9.5;
    c.IncludeLunchInDayPunch = false;
    c.CSVFieldSeparator = QLatin1Char(';');
    c.Language = QStringLiteral("German");
    c.Rounding = false;
    c.RoundUp = true;
    c.RoundDown = true;
    c.DefaultPrevWeek = true;
    c.AllowPrintedEdits = false;
    c.ShowSplash = false;
    c.MinimizeToTray = true;
    c.LoadOnStart = true;
    c.StartMinimized = true;
    c.PunchOutOnNewProject = true;
    c.PunchOutOnProgramClose = true;
    c.PunchOutOnWindowsClose = true;
    c.PunchInOnStart = true;
    c.AlwaysOnTop = true;
    c.strExportDir = QStringLiteral("/exports");
    c.DayStart = QStringLiteral("08:00");
    c.LunchStart = QStringLiteral("12:00");
    c.LunchEnd = QStringLiteral("12:30");
    c.DayEnd = QStringLiteral("17:00");
    c.DayHours = QStringLiteral("7.5");
    c.Round = 0.25;
    // 0 is kept on load, as DayOfWeekBoundaries checks, so it differs from the default 1 in both
    // directions.
    c.wrdDOW = 0;
    c.LastVersionCheck = 10.5;
    c.IdleMinutes = 0;
    c.RemindPunchIn = false;

    c.ShowTips = false;
    c.StartingTip = 4;
    c.QRCompanyFile = QStringLiteral("/qb/firm.qbw");
    c.CurrentProject = QStringLiteral("P-7");
    c.CurrentTask = QStringLiteral("T-2");
    c.CurrentClient = QStringLiteral("C-9");
    c.LastTable = 3;
    c.LastTableTab = 2;
    c.LastReport = 11;
    c.LastLogin = QStringLiteral("ann");
    c.OldStartupChecked = true;
    c.NewExpenseRecordAfterSave = true;
    c.ClearFieldsOnNewExpenseRecord = true;

    MailServerSettings& mail = c.MailServer;
    mail.HostAddress = QStringLiteral("smtp.firm");
    mail.SMTPPort = 587;
    mail.UseMAPI = true;
    mail.Authentication = true;
    mail.EMailLoginID = QStringLiteral("ann@firm");
    mail.EMailPassword = QStringLiteral("m@il");
    c.NotifyOnNearProjectCompletion = true;
    c.DefaultFromEMailAddress = QStringLiteral("office@firm");
    c.ClientVis = false;
    c.TaskVis = false;
    c.ItemVis = false;
    c.AllowManualTimeEdits = false;
    c.AllowDateChange = false;
    c.ShowAllTasksIfUnassigned = false;
    // FontSetting takes name, size and colour, stored as FontName, FontSize and FontColor.
    c.Font = FontSetting{QStringLiteral("DejaVu Sans"), 11, 255};
    c.TrackPrograms = true;
    c.ForceLogin = true;
    c.LimitToWkgrp = true;
    c.DataReadOnly = true;
    c.UsersViewReports = false;
    c.LogTimeHistoryChanges = true;
    c.UseFieldNamesInCSVExport = true;
    c.ReportInterval = 14;
    c.SalesTax = 0.07;
    c.ArchiveAfterInvoice = true;
    c.InvoicePrefix = QStringLiteral("yy");
    c.LateInterestRate = 12.5;
    c.InterestDays = 45;
    c.FirmName = QStringLiteral("Hill & Partners");
    c.FirmAddress = QStringLiteral("1 Mill Lane, Norwich NR1 1AA");
    c.FirmPhone = QStringLiteral("+44 1603 000000");
    c.FirmEMail = QStringLiteral("billing@hill.example");
    c.FirmTaxNumber = QStringLiteral("GB123456789");
    c.FirmLogo = QStringLiteral("/srv/firm/logo.png");
    // ReportsPath must name an existing folder, or loading replaces it with the default; SetUp
    // creates this one.
    c.ReportsPath = reportsFolder;
    c.ProjectTerm = QStringLiteral("Job");
    c.TaskTerm = QStringLiteral("Step");
    c.ClientTerm = QStringLiteral("Customer");
    c.ClientRank = 3;
    c.ProjRank = 1;
    c.TaskRank = 2;
    c.ForceProject = false;
    c.ForceTask = true;
    c.ForceClient = true;
    c.ForceComments = true;
    c.AllowMultPunchIn = false;
    c.AllowProjectChangeAfterPunchIn = true;
    c.SimultaneousBilling = true;
    c.MinBill = 0.25;
    c.TimeServer = QStringLiteral("time.firm");
}

// What saveAll reads back after saving: the machine file, the user file and the shared store's
// text.
struct StoredTexts {
    QString machine;
    QString user;
    QString shared;
};

// What the three stores hold after a save: with every default, and with configureEverySetting ("%1" is the
// report folder).
const char* const kDefaultMachineText = R"([Options]
Port=0
IPAddr=127.0.0.1
Protocol=sqlite
DataBaseName=chvd
DBUserName=root
DBPassword=
ClearFieldsOnNewProject=0
ClearFieldsOnPunchOut=0
AutoFill=1
IDInPullDowns=0
PunchOutOnNewTask=0
DefaultPrevWeek=0
AllowPrintedEdits=1
IncludeLunchInDayPunch=1
ProjUpdateInterval=60
PunchOutAfterXHours=0
CSVFieldSeparator=,
Language=English
Rounding=1
RoundUp=0
RoundDown=0
ShowSplash=1

[Defaults]
Tray=0
StartUp=0
StartMin=0
OnTop=0
AutoOut=0
PunchOutOnProgramClose=0
PunchOutOnWindowsClose=0
PunchInOnStart=0
DayStart=
LunchStart=
LunchEnd=
DayEnd=
HolHrs=8
Round=0.001
DayOfWeek=1
LastVersionCheck=1
IdleMinutes=15
RemindPunchIn=1
RemindPunchOut=1
)";

// The user text holds the last selections and the login, and ExportDir, which is read from the
// machine file instead.
const char* const kDefaultUserText = R"([Checks]
OldStartupChecked=0

[Defaults]
QRCompanyFile=
ShowTips=1
StartingTip=1
ExportDir=
LastProject=
LastTask=
LastClient=
LastTable=0
LastTableTab=0
LastReport=0
LastLogin=Administrator

[Options]
NewExpenseRecordAfterSave=0
ClearFieldsOnNewExpenseRecord=0
)";

// The shared text has the groups [MailOptions], [Options], [Firm] and [Settings], and Domain is
// written after HostAddress with the same value.
const char* const kDefaultSharedText = R"([MailOptions]
HostAddress=mail
SMTPPort=25
NotifyOnNearProjectCompletion=0
UseMAPI=0
Authentication=0
EMailLoginID=
EMailPassword=
DefaultFromEMailAddress=
Domain=mail

[Options]
ClientVis=1
TaskVis=1
ItemVis=1
AllowManualTimeEdits=1
AllowDateChange=1
ShowAllTasksIfUnassigned=1
TrackPrograms=0
ForceLogin=0
LimitToWkgrp=0
DataReadOnly=0
UsersViewReports=1
FontColor=-16777208
FontName=Segoe UI
FontSize=8
LogTimeHistoryChanges=0
UseFieldNamesInCSVExport=0
ReportInterval=7
SalesTax=0
ArchiveAfterInvoice=0
InvoicePrefix=yyyy
LateInterestRate=10
InterestDays=30
ReportsPath=
ProjectTerm=Project
TaskTerm=Task
ClientTerm=Client
ProjRank=2
TaskRank=3
ClientRank=1
ForceProject=1
ForceTask=0
ForceClient=0
ForceComments=0
AllowMultPunchIn=1
AllowProjectChangeAfterPunchIn=0
SimultaneousBilling=0
MinBill=0
TimeServer=

[Firm]
FirmName=
FirmAddress=
FirmPhone=
FirmEMail=
FirmTaxNumber=
FirmLogo=

[Settings]
Build=10.13
)";

// DBPassword holds the scrambled form of the configured password. RemindPunchOut stays 1 because
// configureEverySetting leaves it at its default.
const char* const kMachineText = R"([Options]
Port=5433
IPAddr=db.firm
Protocol=postgresql
DataBaseName=ledger
DBUserName=clerk
DBPassword=cad19597d2
ClearFieldsOnNewProject=1
ClearFieldsOnPunchOut=1
AutoFill=0
IDInPullDowns=1
PunchOutOnNewTask=1
DefaultPrevWeek=1
AllowPrintedEdits=0
IncludeLunchInDayPunch=0
ProjUpdateInterval=90
PunchOutAfterXHours=9.5
CSVFieldSeparator=;
Language=German
Rounding=0
RoundUp=1
RoundDown=1
ShowSplash=0

[Defaults]
Tray=1
StartUp=1
StartMin=1
OnTop=1
AutoOut=1
PunchOutOnProgramClose=1
PunchOutOnWindowsClose=1
PunchInOnStart=1
DayStart=08:00
LunchStart=12:00
LunchEnd=12:30
DayEnd=17:00
HolHrs=7.5
Round=0.25
DayOfWeek=0
LastVersionCheck=10.5
IdleMinutes=0
RemindPunchIn=0
RemindPunchOut=1
)";

// ExportDir appears here with the value set in configureEverySetting, though loading takes it from
// the machine file.
const char* const kUserText = R"([Checks]
OldStartupChecked=1

[Defaults]
QRCompanyFile=/qb/firm.qbw
ShowTips=0
StartingTip=4
ExportDir=/exports
LastProject=P-7
LastTask=T-2
LastClient=C-9
LastTable=3
LastTableTab=2
LastReport=11
LastLogin=ann

[Options]
NewExpenseRecordAfterSave=1
ClearFieldsOnNewExpenseRecord=1
)";

// EMailPassword holds the enciphered form of the mail password, and "%1" is replaced by the
// reports folder without its trailing slash.
const char* const kSharedText = R"([MailOptions]
HostAddress=smtp.firm
SMTPPort=587
NotifyOnNearProjectCompletion=1
UseMAPI=1
Authentication=1
EMailLoginID=ann@firm
EMailPassword=6d1466bb
DefaultFromEMailAddress=office@firm
Domain=smtp.firm

[Options]
ClientVis=0
TaskVis=0
ItemVis=0
AllowManualTimeEdits=0
AllowDateChange=0
ShowAllTasksIfUnassigned=0
TrackPrograms=1
ForceLogin=1
LimitToWkgrp=1
DataReadOnly=1
UsersViewReports=0
FontColor=255
FontName=DejaVu Sans
FontSize=11
LogTimeHistoryChanges=1
UseFieldNamesInCSVExport=1
ReportInterval=14
SalesTax=0.07
ArchiveAfterInvoice=1
InvoicePrefix=yy
LateInterestRate=12.5
InterestDays=45
ReportsPath=%1
ProjectTerm=Job
TaskTerm=Step
ClientTerm=Customer
ProjRank=1
TaskRank=2
ClientRank=3
ForceProject=0
ForceTask=1
ForceClient=1
ForceComments=1
AllowMultPunchIn=0
AllowProjectChangeAfterPunchIn=1
SimultaneousBilling=1
MinBill=0.25
TimeServer=time.firm

[Firm]
FirmName=Hill & Partners
FirmAddress=1 Mill Lane, Norwich NR1 1AA
FirmPhone=+44 1603 000000
FirmEMail=billing@hill.example
FirmTaxNumber=GB123456789
FirmLogo=/srv/firm/logo.png

[Settings]
Build=10.13
)";

class StoredSettingsTest : public TConfigTest {
protected:
    // The decimal separator is set to a dot, so values such as 9.5 and 0.07 are written as the
    // expected texts show on any workstation.
    void SetUp() override {
        WorkstationLocale locale = savedLocale;
        locale.decimalSeparator = QLatin1Char('.');
        WorkstationLocale::setCurrent(locale);
        QDir().mkpath(reportsFolder());
    }
    QString reportsFolder() const { return home.path() + QStringLiteral("/FirmReports/"); }
    QString machineFile() const { return home.commonData() + QStringLiteral("Chv.ini"); }
    QString userFile() const { return home.userData() + QStringLiteral("Chv.ini"); }
    // Saves to all three stores and returns their texts; each save goes to a store of its own.
    StoredTexts saveAll(TConfig& config, MemorySharedStore& store) {
        config.SaveMachineSettings();
        config.SaveUserSettings();
        config.SaveSettings(store);
        return {readFile(machineFile()), readFile(userFile()), store.stored};
    }
    // Removing both files lets the next save start from empty files.
    void removeFiles() {
        QFile::remove(machineFile());
        QFile::remove(userFile());
    }
};

} // namespace

TEST_F(StoredSettingsTest, EveryKeyIsWrittenToItsStoreInOrder) {
    MemorySharedStore store;
    {
        TConfig config(prompt, clock);
        config.Initialize();
        config.LoadSettings(store);
        // With every default in place, each store's text must match its default text key for key
        // and in order.
        const StoredTexts texts = saveAll(config, store);
        EXPECT_EQ(texts.machine, QString::fromUtf8(kDefaultMachineText));
        EXPECT_EQ(texts.user, QString::fromUtf8(kDefaultUserText));
        EXPECT_EQ(texts.shared, QString::fromUtf8(kDefaultSharedText));
    }
    removeFiles();
    store.stored.clear();
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    configureEverySetting(config, reportsFolder());
    const StoredTexts texts = saveAll(config, store);
    EXPECT_EQ(texts.machine, QString::fromUtf8(kMachineText));
    EXPECT_EQ(texts.user, QString::fromUtf8(kUserText));
    // The saved ReportsPath has no trailing slash, so the expected text takes the folder with its
    // last character removed.
    EXPECT_EQ(texts.shared, QString::fromUtf8(kSharedText).arg(reportsFolder().chopped(1)));
    // A save that worked shows no message at all.
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
}

// Loading the stored texts and saving them again into empty stores gives the same texts: every written key is
// read back into the field it came from.
TEST_F(StoredSettingsTest, EveryWrittenKeyReadsBackIntoItsField) {
    IniFile machine;
    machine.setText(QString::fromUtf8(kMachineText));
    // The export folder is read from the machine settings and written to the user settings.
    machine.writeString(QStringLiteral("Defaults"), QStringLiteral("ExportDir"), QStringLiteral("/exports"));
    writeFile(machineFile(), machine.text());
    writeFile(userFile(), QString::fromUtf8(kUserText));
    MemorySharedStore store;
    const QString shared = QString::fromUtf8(kSharedText).arg(reportsFolder().chopped(1));
    store.stored = shared;

    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    // The scrambled and enciphered passwords read back as clear text.
    EXPECT_EQ(config.DBPassword, QStringLiteral("pw;=x"));
    EXPECT_EQ(config.MailServer.EMailPassword, QStringLiteral("m@il"));
    EXPECT_EQ(config.ReportsPath, reportsFolder());
    // The files and the store are emptied before saving, so the saved texts can come only from the
    // loaded fields.
    removeFiles();
    store.stored.clear();
    const StoredTexts texts = saveAll(config, store);
    EXPECT_EQ(texts.machine, QString::fromUtf8(kMachineText));
    EXPECT_EQ(texts.user, QString::fromUtf8(kUserText));
    EXPECT_EQ(texts.shared, shared);
}

// Keys read by a rule of their own: an empty value, an older key, a key that only some stores hold.
TEST_F(StoredSettingsTest, KeysWithReadingRules) {
    // Each case gives the machine, user and shared texts, where an empty text leaves that store
    // empty, and a check that runs after loading.
    const struct {
        const char* what;
        QString machine;
        QString user;
        QString shared;
        std::function<void(TConfig&)> check;
    } cases[] = {
        {"empty port and address read as their defaults",
         QStringLiteral("[Options]\nPort=\nIPAddr=\n"),
         {},
         {},
         [](TConfig& c) {
             EXPECT_EQ(c.ServerPort, QStringLiteral("0"));
             EXPECT_EQ(c.IPAddress, QStringLiteral("127.0.0.1"));
         }},
        {"an empty separator leaves the one set before",
         QStringLiteral("[Options]\nCSVFieldSeparator=\n"),
         {},
         {},
         [](TConfig& c) { EXPECT_EQ(c.CSVFieldSeparator, QLatin1Char(';')); }},
        {"a separator of several characters gives its first",
         QStringLiteral("[Options]\nCSVFieldSeparator=|x\n"),
         {},
         {},
         [](TConfig& c) { EXPECT_EQ(c.CSVFieldSeparator, QLatin1Char('|')); }},
        {"the new key wins over PunchOutJob",
         QStringLiteral("[Options]\nPunchOutJob=1\nPunchOutOnNewTask=0\n"),
         {},
         {},
         [](TConfig& c) { EXPECT_FALSE(c.PunchOutOnNewTask); }},
        {"the export folder is read from the machine settings only",
         QStringLiteral("[Defaults]\nExportDir=/machine\n"),
         QStringLiteral("[Defaults]\nExportDir=/user\n"),
         {},
         [](TConfig& c) { EXPECT_EQ(c.strExportDir, QStringLiteral("/machine")); }},
        {"AutoNotifyAttendees is the default of the new key",
         {},
         {},
         QStringLiteral("[MailOptions]\nAutoNotifyAttendees=1\n"),
         [](TConfig& c) { EXPECT_TRUE(c.NotifyOnNearProjectCompletion); }},
        {"the new key wins over AutoNotifyAttendees",
         {},
         {},
         QStringLiteral("[MailOptions]\nAutoNotifyAttendees=1\nNotifyOnNearProjectCompletion=0\n"),
         [](TConfig& c) { EXPECT_FALSE(c.NotifyOnNearProjectCompletion); }},
        {"without Domain the host address stands",
         {},
         {},
         QStringLiteral("[MailOptions]\nHostAddress=smtp.firm\n"),
         [](TConfig& c) { EXPECT_EQ(c.MailServer.HostAddress, QStringLiteral("smtp.firm")); }},
        {"a report folder that is not there gives the default",
         {},
         {},
         QStringLiteral("[Options]\nReportsPath=/no/such/folder\n"),
         [](TConfig& c) { EXPECT_EQ(c.ReportsPath, c.DefaultReportsPath()); }},
        {"the administrator's default password is read",
         {},
         {},
         QStringLiteral("[Options]\nAdminDefaultPassword=first-run\n"),
         [](TConfig& c) { EXPECT_EQ(c.AdminDefaultPassword, QStringLiteral("first-run")); }},
    };
    for (const auto& [what, machine, user, shared, check] : cases) {
        SCOPED_TRACE(what);
        removeFiles();
        if (!machine.isEmpty())
            writeFile(machineFile(), machine);
        if (!user.isEmpty())
            writeFile(userFile(), user);
        MemorySharedStore store;
        store.stored = shared;
        TConfig config(prompt, clock);
        // Set before Initialize so that the empty-separator case can show the earlier value is
        // kept.
        config.CSVFieldSeparator = QLatin1Char(';');
        config.Initialize();
        config.LoadSettings(store);
        check(config);
    }
}

TEST_F(StoredSettingsTest, TheAdministratorsDefaultPasswordIsNeverWritten) {
    MemorySharedStore store;
    store.stored = QStringLiteral("[Options]\nAdminDefaultPassword=first-run\n");
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    config.AdminDefaultPassword = QStringLiteral("changed");
    // The field is changed before the save, yet the stored key still holds the loaded value: the
    // save leaves the existing key and does not write the field.
    config.SaveSettings(store);
    IniFile saved;
    saved.setText(store.stored);
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("AdminDefaultPassword")),
              QStringLiteral("first-run"));
}

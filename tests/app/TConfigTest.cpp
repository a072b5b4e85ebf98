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
    bool connected = true;
    QString stored;
    int writes = 0;
    bool isConnected() const override { return connected; }
    QString ReadSharedSettings() override { return stored; }
    void WriteSharedSettings(const QString& text) override {
        stored = text;
        ++writes;
    }
};

void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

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
    WorkstationLocale savedLocale = WorkstationLocale::current();
    void TearDown() override { WorkstationLocale::setCurrent(savedLocale); }
};

} // namespace

TEST_F(TConfigTest, MachineSettingsFallBackToTheUserFileAndAreSavedToTheCommonFileInOrder) {
    writeFile(home.userData() + QStringLiteral("Chv.ini"),
              QStringLiteral("[Options]\nProtocol=postgresql\nPort=5432\n[Defaults]\nDayOfWeek=9\n"));
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_EQ(config.Protocol, QStringLiteral("postgresql"));
    EXPECT_EQ(config.ServerPort, QStringLiteral("5432"));
    EXPECT_EQ(config.wrdDOW, 1) << "a first day of the week above 7 becomes Monday";
    EXPECT_FALSE(QFile::exists(config.CommonDefaultIniFile));

    config.DBPassword = QStringLiteral("s3cr\u00E9t");
    config.SaveMachineSettings();
    const QString saved = readFile(config.CommonDefaultIniFile);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(saved.startsWith(QStringLiteral("[Options]\nPort=5432\nIPAddr=127.0.0.1\nProtocol=postgresql\n"
                                                "DataBaseName=chvd\nDBUserName=root\nDBPassword=")));
    EXPECT_TRUE(saved.contains(QStringLiteral("[Defaults]\nTray=0\nStartUp=0\nStartMin=0\nOnTop=0\nAutoOut=0\n"
                                              "PunchOutOnProgramClose=0\n")));
    EXPECT_FALSE(saved.contains(QStringLiteral("s3cr"))) << "the database password is never stored in clear";

    TConfig again(prompt, clock);
    again.Initialize();
    EXPECT_EQ(again.DBPassword, QStringLiteral("s3cr\u00E9t"));
    EXPECT_EQ(again.Protocol, QStringLiteral("postgresql"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(TConfigTest, DefaultsWithoutAnyFile) {
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_EQ(config.Protocol, QStringLiteral("sqlite"));
    EXPECT_EQ(config.IPAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config.ProjUpdateInterval, 60);
    EXPECT_EQ(config.LastLogin, QStringLiteral("Administrator"));
    EXPECT_EQ(config.DataPath, home.dataPath());
    EXPECT_TRUE(QDir(config.DataPath).exists());
    EXPECT_FALSE(config.LoginID.isEmpty());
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
             const char bytes[] = "SQLite format 3\0\x10\0\x01\x01[Options]\n";
             writeBytes(path, QByteArray(bytes, sizeof bytes - 1));
         }},
        {"no section at all", common,
         [&](const QString& path) { writeBytes(path, "Protocol=postgresql\nIPAddr=db.firm\n"); }},
        {"empty", common, [&](const QString& path) { writeBytes(path, QByteArray()); }},
        {"the user file standing in for a missing one", user,
         [&](const QString& path) {
             const char bytes[] = "\x7f"
                                  "ELF\x02\x01\x01\0\0\0";
             writeBytes(path, QByteArray(bytes, sizeof bytes - 1));
         }},
    };
    for (const auto& [what, path, make] : cases) {
        SCOPED_TRACE(what);
        QDir(path).removeRecursively();
        QFile::remove(path);
        QFile::remove(common);
        make(path);
        const QByteArray before = readBytes(path);

        TConfig config(prompt, clock);
        config.Initialize();
        EXPECT_TRUE(config.machineSettingsError().contains(QStringLiteral("\"") + path + QLatin1Char('"')))
            << config.machineSettingsError().toStdString();
        EXPECT_EQ(config.Protocol, QStringLiteral("sqlite")); // in memory only; the data module opens nothing

        prompt.messages.clear();
        config.SaveMachineSettings();
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages.first().caption, QStringLiteral("Machine settings write error"));
        EXPECT_EQ(readBytes(path), before) << "the file that did not read is left as it was";
        if (path == user) {
            EXPECT_FALSE(QFileInfo::exists(common)) << "no machine settings written on their own accord";
        }
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

TEST_F(TConfigTest, OrdinarySettingsWithUnknownKeysAndStrayLinesRead) {
    writeFile(home.commonData() + QStringLiteral("Chv.ini"),
              QStringLiteral("; set up by the administrator\n[Options]\nProtocol=postgresql\nFutureKey=1\nstray\n"));
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_TRUE(config.machineSettingsError().isEmpty()) << config.machineSettingsError().toStdString();
    EXPECT_EQ(config.Protocol, QStringLiteral("postgresql"));
}

TEST_F(TConfigTest, UnreadableModeIsReportedLikeAnyUnreadableFile) {
    if (runsAsRoot())
        GTEST_SKIP() << "root reads a file of mode 000; the folder-in-its-place case covers the open failure";
    const QString common = home.commonData() + QStringLiteral("Chv.ini");
    writeFile(common, QStringLiteral("[Options]\nProtocol=postgresql\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(common).constData(), 0), 0);
    TConfig config(prompt, clock);
    config.Initialize();
    EXPECT_TRUE(config.machineSettingsError().contains(common));
    ::chmod(QFile::encodeName(common).constData(), 0600);
}

// Confirming the settings in the options dialog keeps the unreadable file beside the new one.
TEST_F(TConfigTest, AcceptedMachineSettingsKeepTheUnreadableFileAside) {
    const QString common = home.commonData() + QStringLiteral("Chv.ini");
    writeFile(common, QStringLiteral("IPAddr=db.firm\n"));
    TConfig config(prompt, clock);
    config.Initialize();
    ASSERT_FALSE(config.machineSettingsError().isEmpty());
    config.Protocol = QStringLiteral("postgresql");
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
    for (const auto& [stored, loaded] : {std::pair{0, 0}, {7, 7}, {8, 1}}) {
        writeFile(home.commonData() + QStringLiteral("Chv.ini"),
                  QStringLiteral("[Defaults]\nDayOfWeek=%1\n").arg(stored));
        TConfig config(prompt, clock);
        config.LoadMachineSettings();
        EXPECT_EQ(config.wrdDOW, loaded) << stored;
    }
}

TEST_F(TConfigTest, UserSettingsRoundTripAndPunchOutJobIsOnlyADefault) {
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
    EXPECT_TRUE(readFile(config.DefaultIniFile).startsWith(QStringLiteral("[Checks]\nOldStartupChecked=0\n")));
}

TEST_F(TConfigTest, ShortDatesShowTheMonthAsANumber) {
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
    store.stored = QStringLiteral("[MailOptions]\nHostAddress=smtp.firm\nDomain=\n[Options]\nClientRank=2\n"
                                  "ProjRank=2\nTaskRank=3\nSecurity=1\nAutoNotifyAttendees=1\n");
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    EXPECT_EQ(config.Mail().HostAddress, QString()) << "a present, empty Domain replaces the host";
    EXPECT_EQ(config.ClientRank, 1);
    EXPECT_EQ(config.ProjRank, 2);
    EXPECT_EQ(config.TaskRank, 3);
    EXPECT_TRUE(config.Security().Security);

    store.stored = QStringLiteral("[Options]\nClientRank=4\nProjRank=3\nTaskRank=2\n");
    config.LoadSettings(store);
    EXPECT_EQ(config.ClientRank, 1);
    EXPECT_EQ(config.ProjRank, 3);
    EXPECT_EQ(config.TaskRank, 2);
}

TEST_F(TConfigTest, SavingSharedSettingsKeepsSecurityLocksAndForeignKeys) {
    MemorySharedStore store;
    store.stored = QStringLiteral("[Options]\nSecurity=1\nProjectTerm=Job\n[Locks]\nConfig=\n[Custom]\nKey=v\n");
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    EXPECT_EQ(config.ProjectTerm, QStringLiteral("Job"));
    config.TaskTerm = QStringLiteral("Step");
    config.Mail().EMailPassword = QStringLiteral("mail-pass");
    config.ReportsPath = config.DefaultReportsPath();
    config.SaveSettings(store);

    IniFile saved;
    saved.setText(store.stored);
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("Security")), QStringLiteral("1"));
    EXPECT_EQ(saved.readString(QStringLiteral("Custom"), QStringLiteral("Key")), QStringLiteral("v"));
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("TaskTerm")), QStringLiteral("Step"));
    EXPECT_EQ(saved.readString(QStringLiteral("Options"), QStringLiteral("ReportsPath"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(saved.readString(QStringLiteral("Settings"), QStringLiteral("Build")), QStringLiteral("10.13"));
    EXPECT_FALSE(store.stored.contains(QStringLiteral("mail-pass")));

    TConfig other(prompt, clock);
    other.Initialize();
    other.LoadSettings(store);
    EXPECT_EQ(other.Mail().EMailPassword, QStringLiteral("mail-pass"));
    EXPECT_EQ(other.TaskTerm, QStringLiteral("Step"));
}

TEST_F(TConfigTest, ConfigurationLockTravelsWithTheNextSave) {
    MemorySharedStore store;
    TConfig config(prompt, clock);
    config.Initialize();
    config.LoadSettings(store);
    EXPECT_FALSE(config.HasConfigLock());
    config.LoginID = QStringLiteral("ann");
    config.LockConfig(false);
    config.SaveSettings(store);

    TConfig other(prompt, clock);
    other.Initialize();
    other.LoadSettings(store);
    EXPECT_TRUE(other.HasConfigLock());
    EXPECT_EQ(other.ConfigLockUser, QStringLiteral("ann"));
    EXPECT_EQ(other.ConfigLockTime, clock.now());

    store.stored = QStringLiteral("[Locks]\nConfig=bob;not a time\n");
    other.LoadSettings(store);
    EXPECT_FALSE(other.HasConfigLock()) << "a lock whose time does not read is no lock";
}

TEST_F(TConfigTest, ClosedConnectionLeavesSharedDefaults) {
    MemorySharedStore store;
    store.connected = false;
    store.stored = QStringLiteral("[Options]\nProjectTerm=Job\n");
    TConfig config(prompt, clock);
    config.LoadSettings(store);
    config.SaveSettings(store);
    EXPECT_EQ(config.ProjectTerm, QStringLiteral("Project"));
    EXPECT_EQ(store.writes, 0);
}

TEST_F(TConfigTest, ScramblersRoundTripAndKeepOneLine) {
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
    const QString entry = TConfig::AutoStartEntryFile();
    EXPECT_TRUE(entry.startsWith(home.path()));
    EXPECT_TRUE(readFile(entry).contains(QStringLiteral("Exec=")));
    config.LoadOnStart = false;
    config.ApplyLoadOnStart();
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(TConfigTest, FilesOfTheOldUserFolderMoveOnce) {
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

#include "app/OwnerOnlyFiles.h"
#include "app/TAppLog.h"
#include "app/TConfig.h"
#include "comm/MailLog.h"
#include "security/SecurityFile.h"
#include "security/TSecure.h"

#include "FakeClock.h"
#include "FileMode.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

class OwnerOnlyFilesTest : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompt prompt;
    FakeClock clock;
    // The usual desktop mask, which would leave new files readable by every local user.
    ScopedUmask usualMask{022};

    // The program's files in the data folder with what writes them.
    std::vector<std::pair<QString, std::function<void()>>> writers(const QString& dataPath) {
        return {
            {QStringLiteral("Chv.log"),
             [this, dataPath] { TAppLog(dataPath).SaveAppduration(clock.now(), QStringLiteral("ann"), prompt); }},
            {QStringLiteral("TVMail.log"),
             [dataPath] { MailLog::append(MailLog::fileIn(dataPath), QStringLiteral("x")); }},
            {SecurityFile::FileName, [this, dataPath] { TSecure().CheckSecurityFile(dataPath, prompt); }},
        };
    }
};

} // namespace

TEST_F(OwnerOnlyFilesTest, LogsSecurityFileAndSettingsAreCreatedForTheirOwnerOnly) {
    TConfig config(prompt, clock);
    config.Initialize();
    config.SaveMachineSettings();
    config.SaveUserSettings();
    EXPECT_EQ(fileMode(config.CommonDefaultIniFile), 0600);
    EXPECT_EQ(fileMode(config.DefaultIniFile), 0600);
    for (const auto& [name, write] : writers(config.DataPath)) {
        write();
        EXPECT_EQ(fileMode(config.DataPath + name), 0600) << name.toStdString();
    }
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(::umask(022), 022) << "the process mask is given back";
}

// A folder shared with a group on purpose has its files made with the group's mode beforehand: the program
// keeps the mode of a file that exists.
TEST_F(OwnerOnlyFilesTest, ExistingFilesKeepTheirMode) {
    const QString dataPath = home.dataPath();
    QDir().mkpath(dataPath);
    for (const auto& [name, write] : writers(dataPath)) {
        write();
        ASSERT_EQ(::chmod(QFile::encodeName(dataPath + name).constData(), 0660), 0);
        write();
        EXPECT_EQ(fileMode(dataPath + name), 0660) << name.toStdString();
    }
}

TEST(OwnerOnlyFiles, CreateEmptyRefusesAFileThatIsThere) {
    TempHome home;
    const ScopedUmask usualMask(022);
    const QString path = home.path() + QStringLiteral("/new.db");
    QString reason;
    ASSERT_TRUE(OwnerOnlyFiles::createEmpty(path, &reason)) << reason.toStdString();
    EXPECT_EQ(fileMode(path), 0600);
    EXPECT_FALSE(OwnerOnlyFiles::createEmpty(path, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

/*
 * Checks that the data folder's security file ends up in its current format and that problems are
 * reported through the scripted prompt. Each case writes a byte image, or nothing, as chv.sec,
 * runs CheckSecurityFile and compares the bytes left behind and any warning shown. The other tests
 * cover paths that cannot be read or created, and loading the settings, which runs the check
 * through the config's hook. They also cover the Security switch written into the shared settings
 * text of an in-memory store, and the log of security being turned off.
 */
#include "security/TSecure.h"
#include "app/IniFile.h"
#include "app/SharedSettingsStore.h"
#include "app/TConfig.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kStorageMessage = QStringLiteral(
    "The storage of password information has changed in the new version of Chronvale.  Because of this your "
    "passwords have been reset to the default values.  We apologize for any inconvenience.");

// Builds a 54-byte image filled with filler, with byte 0 holding the length of the version text
// and the bytes after it holding that text. For example, record("2.00") gives byte 0 = 4, bytes 1
// to 4 = "2.00" and 49 filler bytes.
QByteArray record(const QByteArray& version, char filler = '\0') {
    QByteArray bytes(54, filler);
    bytes[0] = static_cast<char>(version.size());
    bytes.replace(1, version.size(), version);
    return bytes;
}

// A file that cannot be opened reads as an empty array, so a check that leaves no file fails
// against any record().
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE here returns only from this helper, but the failure is still recorded on the running
// test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The shared settings row, in memory.
class MemoryStore : public SharedSettingsStore {
public:
    // The whole INI text of the shared settings; each write replaces it rather than merging.
    QString text;
    bool isConnected() const override { return true; }
    QString ReadSharedSettings() override { return text; }
    void WriteSharedSettings(const QString& newText) override { text = newText; }
};

class TSecureTest : public ::testing::Test {
protected:
    // The data folder must exist before any case, because the check writes the file into it.
    void SetUp() override { QDir().mkpath(home.dataPath()); }
    // dataPath() is joined without a separator here, so it already ends with one.
    QString file() const { return home.dataPath() + QStringLiteral("chv.sec"); }

    TempHome home;
    ScriptedPrompt prompt;
    TSecure secure;
};

} // namespace

TEST_F(TSecureTest, SecurityFileIsBroughtToTheCurrentVersion) {
    struct Case {
        const char* name;
        std::optional<QByteArray> before; // nothing: no file
        QByteArray after;
        bool storageMessage;
    };
    // The short file's literal is split so the escape ends after 03 instead of taking the hex
    // digit '1' into the byte. Every case but the current one expects version 2.00, and the filler
    // bytes survive each rewrite that keeps the file's length.
    const QList<Case> cases{
        {"missing file is created", std::nullopt, record("2.00"), false},
        {"current version stays", record("2.00", 'x'), record("2.00", 'x'), false},
        {"older version upgraded silently, filler kept", record("1.00", 'x'), record("2.00", 'x'), false},
        {"unknown version reported", record("3.00", 'x'), record("2.00", 'x'), true},
        {"empty file reported", QByteArray(), record("2.00"), true},
        {"short file reported",
         QByteArray("\x03"
                    "1.0"),
         record("2.00"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no file, and only the cases that have a before image write one.
        QFile::remove(file());
        if (c.before)
            writeFile(file(), *c.before);
        prompt.messages.clear();
        // Each case gets a new TSecure, so nothing an earlier case left in the object can affect
        // the next one.
        TSecure fresh;
        fresh.CheckSecurityFile(home.dataPath(), prompt);
        EXPECT_EQ(readFile(file()), c.after);
        if (c.storageMessage) {
            ASSERT_EQ(prompt.messages.size(), 1);
            EXPECT_EQ(prompt.lastText(), kStorageMessage);
            EXPECT_EQ(prompt.messages.last().icon, MessageIcon::Warning);
        } else {
            // Any unexpected message's text goes into the failure output.
            EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.lastText().toStdString();
        }
    }
}

TEST_F(TSecureTest, UnusableSecurityFileIsReportedAndTheStartGoesOn) {
    // Something that exists under the name but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(file()));
    // The path names a directory, so the check reports that it cannot access the file and returns
    // instead of stopping the start.
    secure.CheckSecurityFile(home.dataPath(), prompt);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("An Error Occurred: could not access ") + file()});

    // A data folder below a plain file: the new file cannot be made.
    const QString plain = home.path() + QStringLiteral("/plain");
    writeFile(plain, "x");
    prompt.messages.clear();
    // The folder given lies below a plain file, so creating chv.sec in it fails, and the path in
    // the message is the folder joined with the file name.
    secure.CheckSecurityFile(plain + QLatin1Char('/'), prompt);
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("An Error Occurred: could not access ") + plain + QStringLiteral("/chv.sec")});
}

TEST_F(TSecureTest, LoadingTheSharedSettingsChecksTheFileAndReadsTheSwitch) {
    FakeClock clock;
    TConfig config(prompt, clock);
    config.DataPath = home.dataPath();
    // The hook sends LoadSettings' security check to this fixture's TSecure and prompt.
    config.checkSecurityFile = [&](const QString& dataPath) { secure.CheckSecurityFile(dataPath, prompt); };
    MemoryStore store;
    store.text = QStringLiteral("[Options]\nSecurity=1\nForceLogin=1\n");
    config.LoadSettings(store);
    EXPECT_TRUE(config.Security);
    EXPECT_TRUE(config.ForceLogin);
    EXPECT_EQ(config.AdminDefaultPassword, QStringLiteral("tulip"));
    // LoadSettings ran the check, which created the file in the current format.
    EXPECT_EQ(readFile(file()), record("2.00"));

    // Turning it off reaches the database; the rest of the shared text stays.
    config.Security = false;
    // UpdateSecurity rewrites only the Security key of the shared text, and ForceLogin stays as it
    // was.
    TSecure::UpdateSecurity(config.Security, config.sharedSettings(), store);
    IniFile stored;
    stored.setText(store.text);
    EXPECT_FALSE(stored.readBool(QStringLiteral("Options"), QStringLiteral("Security"), true));
    EXPECT_TRUE(stored.readBool(QStringLiteral("Options"), QStringLiteral("ForceLogin"), false));

    // The shared settings save keeps the stored switch and never writes the default password.
    config.Security = true;
    // Setting Security back to true in memory does not reach the store through SaveSettings, which
    // keeps the value already stored.
    config.SaveSettings(store);
    stored.setText(store.text);
    EXPECT_FALSE(stored.readBool(QStringLiteral("Options"), QStringLiteral("Security"), true));
    EXPECT_FALSE(stored.hasKey(QStringLiteral("Options"), QStringLiteral("AdminDefaultPassword")));

    // Without a data folder security is off.
    config.DataPath = home.path() + QStringLiteral("/missing/");
    store.text = QStringLiteral("[Options]\nSecurity=1\nAdminDefaultPassword=lily\n");
    // The data folder does not exist, so Security reads as off although the shared text says 1,
    // while the default password still comes from that text.
    config.LoadSettings(store);
    EXPECT_FALSE(config.Security);
    EXPECT_EQ(config.AdminDefaultPassword, QStringLiteral("lily"));
}

TEST_F(TSecureTest, TurningSecurityOffIsLogged) {
    ASSERT_TRUE(TSecure::LogSecurityDisabled(prompt, home.dataPath(), QStringLiteral("3/2/2026 9:00:00 AM"),
                                             QStringLiteral("Administrator")));
    ASSERT_TRUE(TSecure::LogSecurityDisabled(prompt, home.dataPath(), QStringLiteral("3/3/2026 10:00:00 AM"),
                                             QStringLiteral("ann")));
    // Each call appends a line of time and quoted login, in call order.
    EXPECT_EQ(readFile(home.dataPath() + QStringLiteral("security_disabled.log")),
              QByteArray("3/2/2026 9:00:00 AM,\"Administrator\"\n3/3/2026 10:00:00 AM,\"ann\"\n"));
}

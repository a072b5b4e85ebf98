/*
 * Tests the shell helpers that open addresses and documents, start programs, and find the
 * desktop's default program for a file type or address scheme. A fake launcher stands in for the
 * desktop: it records every URL, program and argument list it is handed and every MIME type it is
 * asked about, and it answers with a set result. A scripted prompt records the messages shown and
 * supplies queued button answers. The default-program test points the desktop data folder at a
 * temporary folder, so that a desktop entry written there is the one found.
 */
#include "app/ShellHelpers.h"

#include "ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Records what would have been launched and answers with a set result.
class FakeLauncher : public ShellLauncher {
public:
    // What openUrl and startProgram return; false makes OpenURL and LaunchFile show a launch error
    // and return false.
    bool result = true;
    QList<QUrl> openedUrls;
    QStringList programs;
    QList<QStringList> programArguments;
    QStringList queriedTypes;
    // Returned by defaultDesktopEntry for every MIME type asked about; an empty value stands for a
    // type with no default program.
    QString desktopEntry;

    bool openUrl(const QUrl& url) override {
        openedUrls << url;
        return result;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        programs << program;
        programArguments << arguments;
        return result;
    }
    QString defaultDesktopEntry(const QString& mimeType) override {
        queriedTypes << mimeType;
        return desktopEntry;
    }
};

class ShellHelpersTest : public testing::Test {
protected:
    ScriptedPrompt prompt;
    FakeLauncher launcher;
};

// Points the user's desktop data folder (searched first for desktop entries) at a temporary folder.
class ScopedDataHome {
public:
    // Keeps the previous value so the destructor can restore it; until then the variable is
    // changed for the whole process.
    explicit ScopedDataHome(const QString& folder)
        : m_home(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", folder.toLocal8Bit());
    }
    ~ScopedDataHome() {
        // An empty saved value is treated as unset, so a variable that held an empty text is
        // removed rather than restored.
        if (m_home.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_home);
    }

private:
    QByteArray m_home;
};

} // namespace

TEST_F(ShellHelpersTest, OpenURLAsksFirstWhenTold) {
    // The queued No answers the question OpenURL asks, so nothing is opened and the call returns
    // false.
    prompt.answers.enqueue(PromptButton::No);
    EXPECT_FALSE(OpenURL(prompt, QStringLiteral("https://example.com/"), true, launcher));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.at(0).text, QStringLiteral("Connect to the Internet now?"));
    EXPECT_EQ(prompt.messages.at(0).buttons, ButtonSet::YesNo);
    EXPECT_TRUE(launcher.openedUrls.isEmpty());

    // With Yes queued the same call opens the address, and the question counts as a second
    // message.
    prompt.answers.enqueue(PromptButton::Yes);
    EXPECT_TRUE(OpenURL(prompt, QStringLiteral("https://example.com/"), true, launcher));
    ASSERT_EQ(launcher.openedUrls.size(), 1);
    EXPECT_EQ(launcher.openedUrls.at(0), QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(prompt.messages.size(), 2);

    // Without the ask flag no question is shown, and an address without a scheme is opened with
    // the http scheme.
    EXPECT_TRUE(OpenURL(prompt, QStringLiteral("www.example.com"), false, launcher));
    EXPECT_EQ(launcher.openedUrls.last().scheme(), QStringLiteral("http"));
    EXPECT_EQ(prompt.messages.size(), 2); // no question without the flag
}

TEST_F(ShellHelpersTest, OpenURLReportsFailure) {
    launcher.result = false;
    EXPECT_FALSE(OpenURL(prompt, QStringLiteral("https://example.com/"), false, launcher));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.at(0).text, QStringLiteral("Could not start your Internet browser"));
    EXPECT_EQ(prompt.messages.at(0).caption, QStringLiteral("Launch Error"));
}

TEST_F(ShellHelpersTest, LaunchFileOpensDocumentsAndAddresses) {
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("FRUser.html"));
    // Only the file's existence matters; it stays empty and the temporary QFile closes at the end
    // of the statement.
    QFile(document).open(QIODevice::WriteOnly);
    EXPECT_TRUE(LaunchFile(prompt, document, {}, launcher));
    EXPECT_EQ(launcher.openedUrls.last(), QUrl::fromLocalFile(document));

    // A mailto address with a query is passed on as a URL, not looked up as a file.
    EXPECT_TRUE(
        LaunchFile(prompt, QStringLiteral("mailto:support@example.com?subject=Chronvale%20Feedback"), {}, launcher));
    EXPECT_EQ(launcher.openedUrls.last().scheme(), QStringLiteral("mailto"));

    // A local page with a fragment reaches the launcher with the fragment kept, and it is not
    // refused as a file that does not exist.
    QUrl page = QUrl::fromLocalFile(dir.filePath(QStringLiteral("help/index.html")));
    page.setFragment(QStringLiteral("topic1360"));
    EXPECT_TRUE(LaunchFile(prompt, page.toString(), {}, launcher));
    EXPECT_EQ(launcher.openedUrls.last(), page);
    EXPECT_TRUE(launcher.programs.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ShellHelpersTest, LaunchFileStartsProgramsWithArguments) {
    // A bare program name is looked up and started by its full path; the argument containing a
    // space arrives as one item, unsplit.
    EXPECT_TRUE(LaunchFile(prompt, QStringLiteral("sh"), {QStringLiteral("/tmp/a file.sql")}, launcher));
    ASSERT_EQ(launcher.programs.size(), 1);
    EXPECT_TRUE(launcher.programs.at(0).endsWith(QStringLiteral("/sh")));
    EXPECT_EQ(launcher.programArguments.at(0), QStringList{QStringLiteral("/tmp/a file.sql")});
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ShellHelpersTest, LaunchFileReportsWhatItCouldNotLaunch) {
    // Each case must give exactly one "Could not launch" message naming the path: a program not
    // found here, a missing file, an empty path, and an address whose opening fails.
    const struct {
        const char* path;
        bool launcherWorks;
    } cases[] = {
        {"notepad", true},           // no such program here
        {"/no/such/file.chm", true}, //
        {"", true},                  // nothing to launch
        {"mailto:someone@example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared per case so that the size check proves one message for each failure.
        prompt.messages.clear();
        launcher.result = c.launcherWorks;
        EXPECT_FALSE(LaunchFile(prompt, QString::fromLatin1(c.path), {}, launcher));
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages.at(0).text, QStringLiteral("Could not launch ") + QString::fromLatin1(c.path));
        EXPECT_EQ(prompt.messages.at(0).caption, QStringLiteral("Launch Error"));
    }
}

TEST(ShellHelpers, DesktopEntryProgram) {
    const struct {
        const char* entry;
        const char* program;
    } cases[] = {
        {"[Desktop Entry]\nName=Editor\nExec=gedit %U\n", "gedit"},
        {"[Desktop Entry]\nExec=\"/opt/My Editor/bin/edit\" --new %f\n", "/opt/My Editor/bin/edit"},
        {"[Desktop Entry]\r\nExec=/usr/bin/mousepad\r\n", "/usr/bin/mousepad"},
        {"[Desktop Action new]\nExec=other\n[Desktop Entry]\nExec=kate -b %U\n", "kate"},
        {"[Desktop Entry]\nName=No command\n", ""},
    };
    // DesktopEntryProgram reads Exec only from the [Desktop Entry] group and drops its arguments
    // and field codes such as %U. It keeps a quoted path with spaces whole, accepts CRLF line
    // ends, and gives an empty text when the group has no Exec line.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntryProgram(QString::fromLatin1(c.entry)), QString::fromLatin1(c.program)) << c.entry;
}

TEST(ShellHelpers, DefaultProgramForReadsTheDesktopsChoice) {
    QTemporaryDir data;
    // Lives until the end of the test, so every DefaultProgramFor call below searches the
    // temporary folder first.
    ScopedDataHome scoped(data.path());
    QDir().mkpath(data.filePath(QStringLiteral("applications")));
    QFile entry(data.filePath(QStringLiteral("applications/chv-editor.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The Exec command is sh, so the result is checked only for ending in "/sh", wherever sh lies
    // on this machine.
    entry.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=sh -c true %f\n");
    entry.close();

    FakeLauncher launcher;
    launcher.desktopEntry = QStringLiteral("chv-editor.desktop");
    // The ".txt" extension is asked about as the MIME type text/plain, and the entry's program
    // comes back as a full path.
    const QString program = DefaultProgramFor(QStringLiteral(".txt"), launcher);
    EXPECT_TRUE(program.endsWith(QStringLiteral("/sh"))) << qPrintable(program);
    EXPECT_EQ(launcher.queriedTypes, QStringList{QStringLiteral("text/plain")});

    // A name without a leading dot is taken as an address scheme and asked about as
    // x-scheme-handler/mailto.
    DefaultProgramFor(QStringLiteral("mailto"), launcher);
    EXPECT_EQ(launcher.queriedTypes.last(), QStringLiteral("x-scheme-handler/mailto"));

    // An entry name the data folders do not hold, an empty entry name, and an empty type each give
    // an empty result.
    launcher.desktopEntry = QStringLiteral("missing.desktop");
    EXPECT_EQ(DefaultProgramFor(QStringLiteral(".txt"), launcher), QString());
    launcher.desktopEntry.clear();
    EXPECT_EQ(DefaultProgramFor(QStringLiteral(".txt"), launcher), QString());
    EXPECT_EQ(DefaultProgramFor(QString(), launcher), QString());
}

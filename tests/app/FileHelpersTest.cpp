/*
 * Exercises the file helpers against files in a fresh temporary folder per test. It covers
 * appending lines while keeping each file's encoding and line-break style, whole-line lookup,
 * whole-file reads and writes, replacing moves within and across file systems, path trimming, and
 * the special folders. The helpers in the anonymous namespace read and write raw bytes without
 * going through the code under test, so expectations are checked byte for byte. The fixture's
 * ScriptedPrompt records every message a helper reports, which tells whether an error was shown.
 */
#include "app/FileHelpers.h"
#include "app/AppFolders.h"
#include "app/ChvError.h"

#include "ScriptedPrompt.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from this helper, so the calling test carries on after
// a failed open.
void writeBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds UTF-16 little-endian bytes from ASCII text: the FF FE byte-order mark, then each
// character followed by a zero high byte. For example, "C1" becomes FF FE 43 00 31 00. Only plain
// ASCII input comes out right.
QByteArray utf16le(const char* text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const char* p = text; *p; ++p) {
        bytes += *p;
        bytes += '\0';
    }
    return bytes;
}

class FileHelpersTest : public testing::Test {
protected:
    // Gives a path inside the temporary folder, so each test's files vanish with the fixture.
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    // Collects the messages the helpers pass to it; the tests check its messages list.
    ScriptedPrompt m_prompt;
};

} // namespace

// The first append creates the file. The last one appends empty text, which still adds a bare line
// break, giving the closing "\n\n". A new file gets UTF-8, LF breaks and no byte-order mark.
TEST_F(FileHelpersTest, AppendLineCreatesAndExtendsAUtf8File) {
    const QString name = file(QStringLiteral("Comments.txt"));
    EXPECT_TRUE(AppendLine(m_prompt, name, QStringLiteral("first"), false));
    EXPECT_TRUE(AppendLine(m_prompt, name, QStringLiteral("zweite Zeile \u00e4"), false));
    EXPECT_TRUE(AppendLine(m_prompt, name, QString(), true));
    EXPECT_EQ(readBytes(name), QByteArray("first\nzweite Zeile \xC3\xA4\n\n"));
    // Successful appends must report nothing.
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

// The existing file's UTF-16LE mark and CRLF breaks decide how the new line is encoded.
// ContainsLine and ReadTextFile must then decode the same file back.
TEST_F(FileHelpersTest, AppendLineKeepsUtf16AndLineBreaks) {
    const QString name = file(QStringLiteral("RecentAccounts.csv"));
    writeBytes(name, utf16le("C1\tP1\tT1\r\n"));
    EXPECT_TRUE(AppendLine(m_prompt, name, QStringLiteral("C2\tP2\t"), false));
    EXPECT_EQ(readBytes(name), utf16le("C1\tP1\tT1\r\nC2\tP2\t\r\n"));
    EXPECT_TRUE(ContainsLine(QStringLiteral("C2\tP2\t"), name));
    EXPECT_EQ(ReadTextFile(name), QStringLiteral("C1\tP1\tT1\r\nC2\tP2\t\r\n"));

    // The UTF-8 mark is kept. Because "old" has no line break yet, an LF is inserted before "new"
    // so the lines stay separate.
    const QString bom8 = file(QStringLiteral("bom8.txt"));
    writeBytes(bom8, QByteArray("\xEF\xBB\xBFold"));
    EXPECT_TRUE(AppendLine(m_prompt, bom8, QStringLiteral("new"), false));
    EXPECT_EQ(readBytes(bom8), QByteArray("\xEF\xBB\xBFold\nnew\n"));
}

TEST_F(FileHelpersTest, AppendLineKeepsBytesOfAFileThatIsNotUtf8) {
    const QString name = file(QStringLiteral("old.log"));
    // The lone E9 byte is not valid UTF-8. The expected output leaves it untouched and follows the
    // file's CRLF style for the new line.
    writeBytes(name, QByteArray("caf\xE9\r\n"));
    EXPECT_TRUE(AppendLine(m_prompt, name, QStringLiteral("next"), false));
    EXPECT_EQ(readBytes(name), QByteArray("caf\xE9\r\nnext\r\n"));
}

TEST_F(FileHelpersTest, AppendLineReportsAccessErrorsUnlessQuiet) {
    // The parent folders do not exist, so opening for append must fail.
    const QString name = file(QStringLiteral("missing/folder/TVMail.log"));
    // With quiet true the failure is only returned. With false, exactly one message with this text
    // and caption is recorded.
    EXPECT_FALSE(AppendLine(m_prompt, name, QStringLiteral("x"), true));
    EXPECT_TRUE(m_prompt.messages.isEmpty());
    EXPECT_FALSE(AppendLine(m_prompt, name, QStringLiteral("x"), false));
    ASSERT_EQ(m_prompt.messages.size(), 1);
    EXPECT_EQ(m_prompt.messages.at(0).text, QStringLiteral("Could not access ") + name);
    EXPECT_EQ(m_prompt.messages.at(0).caption, QStringLiteral("Access Error"));
}

TEST_F(FileHelpersTest, ContainsLineComparesWholeLines) {
    const QString name = file(QStringLiteral("lines.txt"));
    // A file that does not exist yet simply contains no line.
    EXPECT_FALSE(ContainsLine(QStringLiteral("a"), name));
    // Mixes CRLF and LF breaks and ends without a break; every line must still be found. Matching
    // is on whole lines and case-sensitive, so the prefix "alph" and "Beta" miss.
    writeBytes(name, QByteArray("alpha\r\nbeta\ngamma"));
    EXPECT_TRUE(ContainsLine(QStringLiteral("beta"), name));
    EXPECT_TRUE(ContainsLine(QStringLiteral("gamma"), name));
    EXPECT_FALSE(ContainsLine(QStringLiteral("alph"), name));
    EXPECT_FALSE(ContainsLine(QStringLiteral("Beta"), name));
}

TEST_F(FileHelpersTest, ReadAndWriteWholeFiles) {
    const QString name = file(QStringLiteral("query.sql"));
    // Reading a missing file yields an empty string rather than an error.
    EXPECT_EQ(ReadTextFile(name), QString());
    EXPECT_TRUE(WriteTextFile(QStringLiteral("SELECT 1;\n-- \u00fc"), name));
    EXPECT_EQ(ReadTextFile(name), QStringLiteral("SELECT 1;\n-- \u00fc"));
    // The shorter second text must replace the file completely, leaving no tail of the earlier
    // content.
    EXPECT_TRUE(WriteTextFile(QStringLiteral("short"), name));
    EXPECT_EQ(ReadTextFile(name), QStringLiteral("short"));
    // Writing into a folder that does not exist returns false.
    EXPECT_FALSE(WriteTextFile(QStringLiteral("x"), file(QStringLiteral("no/such/dir/f.txt"))));
}

TEST_F(FileHelpersTest, MoveFileReplacing) {
    const QString source = file(QStringLiteral("Chv.ini"));
    const QString target = file(QStringLiteral("new/Chv.ini"));
    // Creates the target's folder so a stale target can be written before the move.
    QDir().mkpath(file(QStringLiteral("new")));
    writeBytes(source, "fresh");
    writeBytes(target, "stale");
    EXPECT_TRUE(MoveFileReplacing(source, target));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readBytes(target), QByteArray("fresh"));
    EXPECT_FALSE(MoveFileReplacing(source, target)); // nothing left to move
    // A failed move must leave the existing target as it was.
    EXPECT_EQ(readBytes(target), QByteArray("fresh"));
}

TEST_F(FileHelpersTest, MoveFileReplacingAcrossFileSystems) {
    // /dev/shm is a file system of its own on most Linux systems; the move must copy there.
    QTemporaryDir other(QStringLiteral("/dev/shm/chv-move-XXXXXX"));
    // The test is skipped when no folder can be made on the second file system.
    if (!other.isValid())
        GTEST_SKIP() << "no second file system available";
    const QString source = file(QStringLiteral("DefaultTSheet.csv"));
    writeBytes(source, "a,b\n");
    const QString target = other.filePath(QStringLiteral("DefaultTSheet.csv"));
    writeBytes(target, "old");
    EXPECT_TRUE(MoveFileReplacing(source, target));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readBytes(target), QByteArray("a,b\n"));
    // The move must leave no file with this suffix beside the target.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".partial")));
}

TEST(FileHelpers, PathPieces) {
    // TempFolder must end with a separator and name an existing folder.
    EXPECT_TRUE(TempFolder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
    const struct {
        const char* path;
        const char* name;
    } names[] = {
        {"/a/b/Report.v2.xml", "Report.v2"},
        {"Report.xml", "Report"},
        {"/a/b/NoExt", "NoExt"},
        {"/a.b/c", "c"},
        {"/a/b/", ""},
        {"", ""},
    };
    // FileNameWithoutExt drops only the last extension ("Report.v2.xml" gives "Report.v2") and
    // ignores dots in folder names ("/a.b/c" gives "c"). A path ending in a separator, or an empty
    // path, gives an empty name.
    for (const auto& c : names)
        EXPECT_EQ(FileNameWithoutExt(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
    // Only one trailing slash is removed: "/a/b//" keeps one.
    EXPECT_EQ(WithoutTrailingSeparator(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    EXPECT_EQ(WithoutTrailingSeparator(QStringLiteral("/a/b//")), QStringLiteral("/a/b/"));
    EXPECT_EQ(WithoutTrailingSeparator(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
}

TEST(FileHelpers, SpecialFoldersFollowChronvaleHome) {
    // While TempHome is in scope, each special folder is expected as a subfolder of home.path(),
    // made absolute and ending in a slash.
    TempHome home;
    const QString base = QDir(home.path()).absolutePath() + QLatin1Char('/');
    EXPECT_EQ(SpecialFolder(SpecialFolderKind::Documents), base + QStringLiteral("Documents/"));
    EXPECT_EQ(SpecialFolder(SpecialFolderKind::CommonDocuments), base + QStringLiteral("Common/"));
    EXPECT_EQ(SpecialFolder(SpecialFolderKind::AppData), base + QStringLiteral("AppData/"));
    EXPECT_EQ(SpecialFolder(SpecialFolderKind::Startup), base + QStringLiteral("config/autostart/"));
    // Each data folder is a "Tolvane/" subfolder of its matching special folder; oldUserData comes
    // from AppData, not Documents.
    const AppFolders folders = AppFolders::resolve();
    EXPECT_EQ(SpecialFolder(SpecialFolderKind::Documents) + QStringLiteral("Tolvane/"), folders.userData);
    EXPECT_EQ(SpecialFolder(SpecialFolderKind::CommonDocuments) + QStringLiteral("Tolvane/"), folders.commonData);
    EXPECT_EQ(SpecialFolder(SpecialFolderKind::AppData) + QStringLiteral("Tolvane/"), folders.oldUserData);
}

TEST(FileHelpers, SpecialFoldersWithoutChronvaleHome) {
    // The variable is restored at the end only if it held a non-empty value.
    const QByteArray previous = qgetenv("CHRONVALE_HOME");
    qunsetenv("CHRONVALE_HOME");
    for (SpecialFolderKind kind :
         {SpecialFolderKind::Documents, SpecialFolderKind::AppData, SpecialFolderKind::LocalAppData,
          SpecialFolderKind::Desktop, SpecialFolderKind::Startup}) {
        // Even without the variable, every folder must be absolute and end with a slash.
        const QString folder = SpecialFolder(kind);
        EXPECT_TRUE(folder.startsWith(QLatin1Char('/'))) << qPrintable(folder);
        EXPECT_TRUE(folder.endsWith(QLatin1Char('/'))) << qPrintable(folder);
    }
    EXPECT_TRUE(SpecialFolder(SpecialFolderKind::Startup).endsWith(QStringLiteral("/autostart/")));
    if (!previous.isEmpty())
        qputenv("CHRONVALE_HOME", previous);
}

#include "programs/RunningPrograms.h"
#include "programs/ProcessList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FixedProcessList : public ProcessList {
public:
    explicit FixedProcessList(QStringList paths)
        : m_paths(std::move(paths)) {}
    QStringList executablePaths() const override { return m_paths; }

private:
    QStringList m_paths;
};

} // namespace

TEST(RunningProgramsTest, NamesInPathOrderWithoutFolderOrCaseDuplicates) {
    const FixedProcessList processes({QStringLiteral("/usr/bin/vim"), QStringLiteral("/opt/Editor/zed"),
                                      QStringLiteral("/usr/bin/VIM"), QStringLiteral("/bin/bash"),
                                      QStringLiteral("/usr/bin/bash"), QStringLiteral("/bin/bash")});
    // Sorted by path: /bin/bash, /opt/Editor/zed, /usr/bin/bash, /usr/bin/vim (VIM is the same path by case).
    EXPECT_EQ(RefreshPrograms(processes), (QStringList{QStringLiteral("bash"), QStringLiteral("zed"),
                                                       QStringLiteral("bash"), QStringLiteral("vim")}));
}

TEST(RunningProgramsTest, WatchedNameMatching) {
    const QStringList running{QStringLiteral("notepad"), QStringLiteral("gimp-2.10"), QStringLiteral("bash")};
    const struct {
        const char* watched;
        bool matches;
    } cases[] = {
        {"notepad", true},                         // exact
        {"pad", true},                             // the end of a running name
        {"note", false},                           // the start is no match
        {"Notepad", false},                        // letter case counts
        {"gimp-2.10", true},                       // dots and dashes are plain letters
        {"notepad ", false},                       // a trailing blank is part of the name
        {"", false},                               // a blank name names no program
        {"  ", false},       {"bash\r\nx", false}, // a line break inside a name does not reach past the list
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProgramRunning(running, QString::fromLatin1(c.watched)), c.matches) << c.watched;
    EXPECT_FALSE(IsProgramRunning({}, QStringLiteral("bash")));
}

TEST(RunningProgramsTest, ProcListsAStartedProcessUntilItEnds) {
    // A copy of sleep under a name nobody else runs.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral("chvwatch%1").arg(QCoreApplication::applicationPid());
    const QString path = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    QProcess sleeper;
    sleeper.start(path, {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    const ProcProcessList processes;
    EXPECT_TRUE(RefreshPrograms(processes).contains(name));
    sleeper.kill();
    sleeper.waitForFinished();
    EXPECT_FALSE(RefreshPrograms(processes).contains(name));
}

TEST(RunningProgramsTest, UnreadableOrVanishedProcessesAreSkipped) {
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    QDir(proc.path()).mkpath(QStringLiteral("12"));   // gone: no exe link
    QDir(proc.path()).mkpath(QStringLiteral("self")); // not a process number
    QDir(proc.path()).mkpath(QStringLiteral("34"));
    QFile::link(QStringLiteral("/usr/bin/bash"), proc.filePath(QStringLiteral("34/exe")));
    QFile::link(QStringLiteral("/usr/bin/zsh"), proc.filePath(QStringLiteral("self/exe")));
    EXPECT_EQ(ProcProcessList(proc.path()).executablePaths(), QStringList{QStringLiteral("/usr/bin/bash")});
}

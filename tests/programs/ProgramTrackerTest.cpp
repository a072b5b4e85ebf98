/*
 * Tests that sampling running programs opens a ProgramTime row when a watched program appears and
 * closes it once the program is gone. Each test stores watched names and hands
 * SampleTrackedPrograms a process list, either a settable fake or the real ProcProcessList. It
 * moves the fixture clock between samples, so start and end times are exact. It then reads every
 * row back in insertion order through usage(). The tests also check that a sample leaves rows of
 * another login or another workstation as they were.
 */
#include "DataStoreFixture.h"

#include "data/ProgramRecords.h"
#include "programs/ProcessList.h"
#include "programs/ProgramTracker.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// A fake whose paths a test swaps between samples, so that programs seem to start and stop without
// any real process.
class SettableProcessList : public ProcessList {
public:
    QStringList executablePaths() const override { return paths; }
    QStringList paths;
};

// One ProgramTime row as read back; end is an invalid QDateTime while EndTime is still NULL, that
// is while the row is open.
struct UsageRow {
    QString loginId;
    QString program;
    QDateTime start;
    QDateTime end;
};

class ProgramTrackerTest : public DataStoreTest {
protected:
    // Ordering by ID makes the list index follow the order in which samples opened the rows. A
    // NULL EndTime is mapped to an invalid QDateTime rather than converted, so tests can check an
    // open row with isValid().
    QList<UsageRow> usage() const {
        QSqlQuery query =
            m_dm->exec(QStringLiteral("SELECT LoginID, Program, StartTime, EndTime FROM ProgramTime ORDER BY ID"));
        QList<UsageRow> rows;
        while (query.next())
            rows << UsageRow{query.value(0).toString(), query.value(1).toString(), TDM::toDateTime(query.value(2)),
                             query.value(3).isNull() ? QDateTime() : TDM::toDateTime(query.value(3))};
        return rows;
    }
};
CHV_INSTANTIATE_ENGINES(ProgramTrackerTest);

} // namespace

TEST_P(ProgramTrackerTest, OpensWhileRunningAndClosesWhenGone) {
    InsertWatchedProgram(*m_dm, QStringLiteral("gimp"));
    InsertWatchedProgram(*m_dm, QStringLiteral("pad"));
    InsertWatchedProgram(*m_dm, QStringLiteral("Vim"));
    SettableProcessList processes;

    processes.paths = {QStringLiteral("/usr/bin/gimp"), QStringLiteral("/usr/bin/notepad"),
                       QStringLiteral("/usr/bin/vim")};
    // The first sample opens rows for gimp and pad but not for Vim; the second, one minute later,
    // finds the same programs and must neither add nor close a row.
    SampleTrackedPrograms(*m_dm, processes);
    const QDateTime started = m_clock.now();
    m_clock.advanceSecs(60);
    SampleTrackedPrograms(*m_dm, processes); // still running: nothing changes
    m_clock.advanceSecs(60);
    // Only notepad is left, 120 seconds after the first sample, so the gimp row closes at started
    // + 120 and the pad row stays open.
    processes.paths = {QStringLiteral("/usr/bin/notepad")};
    SampleTrackedPrograms(*m_dm, processes);

    const QList<UsageRow> rows = usage();
    ASSERT_EQ(rows.size(), 2); // "Vim" differs in case from the running "vim"
    EXPECT_EQ(rows[0].loginId, QStringLiteral("alice"));
    EXPECT_EQ(rows[0].program, QStringLiteral("gimp"));
    EXPECT_EQ(rows[0].start, started);
    EXPECT_EQ(rows[0].end, started.addSecs(120));
    EXPECT_EQ(rows[1].program, QStringLiteral("pad")); // stored as watched, matched at the end of "notepad"
    EXPECT_FALSE(rows[1].end.isValid());
}

TEST_P(ProgramTrackerTest, OpenRowOfAnEarlierRunIsClosedOrKept) {
    InsertWatchedProgram(*m_dm, QStringLiteral("gimp"));
    InsertWatchedProgram(*m_dm, QStringLiteral("vim"));
    // Three rows left open by an earlier run, two for one login and one for another, all on this
    // workstation.
    OpenProgramTime(*m_dm, QStringLiteral("alice"), WorkstationName(), QStringLiteral("gimp"), at(1, 17, 0));
    OpenProgramTime(*m_dm, QStringLiteral("alice"), WorkstationName(), QStringLiteral("vim"), at(1, 17, 0));
    OpenProgramTime(*m_dm, QStringLiteral("bob"), WorkstationName(), QStringLiteral("gimp"), at(1, 17, 0));
    SettableProcessList processes;
    processes.paths = {QStringLiteral("/usr/bin/vim")};
    SampleTrackedPrograms(*m_dm, processes);

    const QList<UsageRow> rows = usage();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].end, m_clock.now()); // alice's gimp no longer runs
    EXPECT_FALSE(rows[1].end.isValid());   // alice's vim still runs: the same row continues
    EXPECT_FALSE(rows[2].end.isValid());   // another login's row is not this sample's
}

// A copy of sleep under a name ending in this process's ID, so no other running program matches
// the watched name.
TEST_P(ProgramTrackerTest, RealProcessLeavesOneClosedRow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QStringLiteral("chvtrack%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), dir.filePath(name)));
    InsertWatchedProgram(*m_dm, name);
    QProcess sleeper;
    sleeper.start(dir.filePath(name), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    const ProcProcessList processes;

    SampleTrackedPrograms(*m_dm, processes);
    m_clock.advanceSecs(60);
    sleeper.kill();
    sleeper.waitForFinished();
    // Two samples after the kill: the first closes the row, and the second must not reopen it or
    // move its end, leaving exactly one row that ended 60 seconds after it started.
    SampleTrackedPrograms(*m_dm, processes);
    SampleTrackedPrograms(*m_dm, processes);

    const QList<UsageRow> rows = usage();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].program, name);
    EXPECT_EQ(rows[0].end, rows[0].start.addSecs(60));
}

TEST_P(ProgramTrackerTest, TwoWorkstationsOfOneLoginKeepTheirOwnRows) {
    InsertWatchedProgram(*m_dm, QStringLiteral("gimp"));
    SettableProcessList running;
    running.paths = {QStringLiteral("/usr/bin/gimp")};
    const SettableProcessList stopped;
    const QString desk = QStringLiteral("desk"), laptop = QStringLiteral("laptop");

    // Both workstations open their own gimp row for the same login; later the laptop reports
    // nothing running and the desk still reports gimp.
    SampleTrackedPrograms(*m_dm, running, desk);
    SampleTrackedPrograms(*m_dm, running, laptop);
    m_clock.advanceSecs(60);
    SampleTrackedPrograms(*m_dm, stopped, laptop); // gimp ended on the laptop only
    SampleTrackedPrograms(*m_dm, running, desk);

    const QList<UsageRow> rows = usage();
    ASSERT_EQ(rows.size(), 2) << "each workstation opened its own row";
    EXPECT_FALSE(rows[0].end.isValid()) << "the laptop did not close the desk's row";
    EXPECT_EQ(rows[1].end, m_clock.now());
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Workstation FROM ProgramTime WHERE EndTime IS NULL")).toString(),
              desk);
}

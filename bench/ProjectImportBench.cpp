// The project import of a plan with 1,000 tasks (each finished, with work, cost and an expense) into an empty
// SQLite database: reading the XML and the whole import in its one transaction. Target below 2 s. Beyond 1,000
// tasks the names ("Task number 1000") cut to IDs that others hold already, which the import numbers.
//
//   chv_import_bench [--tasks=N] [--repetitions=N]

#include "BenchPrompt.h"
#include "BenchWindows.h"
#include "ScratchSqlite.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "interchange/MspdiProject.h"
#include "interchange/ProjectImport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Returns the same moment on every call, so each repetition imports against an identical current
// time.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 10), QTime(9, 0)); }
};

// Builds the plan as XML in memory: two resources, then one task for each number from 1 to tasks,
// all with the same dates, work and costs and differing only in UID and name; a count of zero or
// less leaves the Tasks element empty.
QByteArray planWithTasks(int tasks) {
    QByteArray xml = "<Project xmlns=\"http://schemas.microsoft.com/project\"><Title>Big</Title>"
                     "<CurrentDate>2026-12-10T08:00:00</CurrentDate><Resources>"
                     "<Resource><UID>1</UID><ID>1</ID><Name>Ann Example</Name><Type>1</Type>"
                     "<StandardRate>60</StandardRate></Resource>"
                     "<Resource><UID>2</UID><ID>2</ID><Name>Cable</Name><Type>0</Type><CostPerUse>250</CostPerUse>"
                     "</Resource></Resources><Tasks>";
    // Both %1 placeholders take the same argument, so task 7 gets UID 7 and the name "Task number
    // 7".
    for (int i = 1; i <= tasks; ++i)
        xml += QStringLiteral("<Task><UID>%1</UID><Name>Task number %1</Name><Summary>0</Summary>"
                              "<Start>2026-12-01T08:00:00</Start><Finish>2026-12-09T17:00:00</Finish>"
                              "<Work>PT8H0M0S</Work><ActualWork>PT7H30M0S</ActualWork><Cost>1000</Cost>"
                              "<ActualCost>900</ActualCost><PercentComplete>100</PercentComplete></Task>")
                   .arg(i)
                   .toUtf8();
    xml += "</Tasks></Project>";
    return xml;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int tasks = 1000;
    int repetitions = 5;
    // Unknown arguments are ignored. A non-numeric value reads as 0. Repetitions is clamped to at
    // least 1, so the times list is never empty when the median is taken.
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--tasks=")))
            tasks = arg.mid(8).toInt();
        else if (arg.startsWith(QLatin1String("--repetitions=")))
            repetitions = std::max(1, arg.mid(14).toInt());
    }
    // Built once, outside the runs, so producing the XML is never timed.
    QByteArray xml = planWithTasks(tasks);
    QList<double> times;
    // Each run gets a new scratch folder, settings and connection, so every import starts on an
    // empty database; all of them are destroyed at the end of the iteration.
    for (int run = 0; run < repetitions; ++run) {
        QTemporaryDir scratch;
        FixedClock clock;
        BenchPrompt prompt;
        BenchWindows windows;
        TConfig config(prompt, clock);
        ScratchSqlite::configure(config, scratch.path(), QStringLiteral("bench"));
        config.DefaultIniFile = scratch.path() + QStringLiteral("/Chv.ini");
        Session session = Session::OfDesktopUser();
        TDM dm(config, session, prompt, windows, clock);
        try {
            ScratchSqlite::open(dm);
            QElapsedTimer timer;
            // The timer starts after the schema exists, so connecting and creating tables are not
            // counted.
            timer.start();
            QBuffer buffer(&xml);
            buffer.open(QIODevice::ReadOnly);
            // Reads the XML straight from memory, with no file on disk, and imports the parsed
            // plan.
            const ProjectImportSummary summary = ImportProject(dm, ReadMspdiProject(buffer, QStringLiteral("big.xml")));
            times << timer.nsecsElapsed() / 1e9;
            std::printf("run %d: %d tasks imported in %.3f s\n", run + 1, summary.tasksCreated, times.last());
        } catch (const ChvError& error) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
            return 1;
        }
    }
    // Median by sorting and taking the middle index: with 5 runs that is index 2, the third value;
    // with 4 runs index 2 is the upper of the two middle values.
    std::sort(times.begin(), times.end());
    std::printf("median of %d: %.3f s for %d tasks (target below 2 s)\n", repetitions, times[times.size() / 2], tasks);
    return 0;
}

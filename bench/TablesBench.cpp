// The data manager over a seeded SQLite history: the CSV export of every time record against the sqlite3 tool's
// own CSV output of the same rows in the same run, and opening the time history in the grid (count and first page).
//
//   chv_tables_bench [--records=N] [--repetitions=N]

#include "BenchPrompt.h"
#include "BenchWindows.h"
#include "HistorySeeder.h"
#include "ScratchSqlite.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/CsvExport.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "tables/TfrmTables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Reports one fixed moment, so the seeded history and clock.today() are the same on every run and
// timings compare between runs.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(11, 30)); }
};

// Sorts its own copy and takes the element at size/2, the upper middle for even counts: {3,1,2,4}
// sorts to {1,2,3,4} and index 2 gives 3; an empty list gives 0.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double seconds(const QElapsedTimer& timer) {
    // Nanoseconds to seconds: 1500000000 ns becomes 1.5.
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int records = 1000000;
    int repetitions = 3;
    for (const QString& arg : app.arguments().mid(1)) {
        // The offsets 10 and 14 are the lengths of the two prefixes; text that is not a number
        // reads as 0, and repetitions is held at least 1 so every median list gets values.
        if (arg.startsWith(QLatin1String("--records=")))
            records = arg.mid(10).toInt();
        else if (arg.startsWith(QLatin1String("--repetitions=")))
            repetitions = std::max(1, arg.mid(14).toInt());
    }
    // Holds the scratch database, the settings file and both CSV files, and is removed with them
    // when main returns.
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
        // No journal and no syncing only while seeding makes the bulk inserts fast; WAL and full
        // syncing come back before anything is measured.
        dm.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        dm.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        HistorySeeder::Plan plan;
        plan.records = records;
        HistorySeeder seeder(dm, plan, clock.today());
        QElapsedTimer timer;
        timer.start();
        const qint64 seeded = seeder.seed();
        // Comments with quotes and line breaks on every tenth record: the writer's slow path is measured too.
        dm.exec(QStringLiteral("UPDATE TimeHist SET Comments = 'Call with \"ACME\"' || char(13) || char(10) || "
                               "'about the offer, item ' || ID WHERE ID % 10 = 0"));
        // Gathers statistics for the query planner over the freshly loaded tables.
        dm.exec(QStringLiteral("ANALYZE"));
        dm.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        dm.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        std::printf("seeded %lld time records in %.1f s\n", static_cast<long long>(seeded), seconds(timer));
        // A failed table check ends the benchmark with 1 before any timing.
        if (!dm.CheckTables())
            return 1;

        // The sqlite3 tool reads the very file the data module uses.
        const QString database = dm.database().databaseName();
        const QString ours = scratch.path() + QStringLiteral("/tblHist.CSV");
        const QString theirs = scratch.path() + QStringLiteral("/sqlite3.csv");
        BrowseQuery history;
        history.table = FindBrowsedTable(QStringLiteral("TimeHist"));
        QList<double> exportTimes, toolTimes, ratios, openTimes;
        for (int run = 0; run < repetitions; ++run) {
            timer.restart();
            const qint64 written = SaveCsvFile(ours, dm, history, true);
            exportTimes << seconds(timer);

            QProcess tool;
            // The tool writes its output straight to a file, as the export does, so the two times
            // compare.
            tool.setStandardOutputFile(theirs);
            timer.restart();
            tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-header"), database,
                                                   QStringLiteral("SELECT * FROM TimeHist ORDER BY ID")});
            // Waits without a time limit; a tool that fails to start or exits non-zero ends the
            // benchmark with its error text.
            if (!tool.waitForFinished(-1) || tool.exitCode() != 0) {
                std::fprintf(stderr, "sqlite3 failed: %s\n", tool.readAllStandardError().constData());
                return 1;
            }
            toolTimes << seconds(timer);
            // Above 1 the export is slower: 3.0 s against 2.0 s gives 1.5, the target limit.
            ratios << exportTimes.last() / toolTimes.last();
            std::printf("run %d: export %lld rows (%.0f MB) in %.2f s; sqlite3 -csv (%.0f MB) in %.2f s; ratio %.2f\n",
                        run + 1, static_cast<long long>(written), QFileInfo(ours).size() / 1e6, exportTimes.last(),
                        QFileInfo(theirs).size() / 1e6, toolTimes.last(), ratios.last());

            // Opening the time history in the data manager: the rows are counted and the first page is read, which
            // is what the grid shows first.
            TfrmTables window(dm, prompt, windows, clock);
            // Restarted after the window is built, so only opening the entry and reading the first
            // page are timed.
            timer.restart();
            window.PickEntry(TimeHistoryEntry);
            // Reading the text of 40 rows across all columns stands for the first page the grid
            // fetches; the texts themselves are thrown away.
            for (qint64 row = 0; row < 40; ++row)
                for (int column = 0; column < window.gridColumnCount(); ++column)
                    window.gridText(row, column);
            openTimes << seconds(timer);
            std::printf("run %d: time history opened (%lld rows) with its first page in %.3f s\n", run + 1,
                        static_cast<long long>(window.gridRowCount()), openTimes.last());
            std::fflush(stdout);
        }
        // Each median is taken over its own list, so the median ratio need not equal the median
        // export time over the median tool time.
        std::printf("median of %d: export %.2f s, sqlite3 -csv %.2f s, ratio %.2f (target at most 1.5); first page "
                    "%.3f s (target below 0.5 s)\n",
                    repetitions, median(exportTimes), median(toolTimes), median(ratios), median(openTimes));
        // Any message raised through the prompt during the runs makes the exit code 1.
        return prompt.messages == 0 ? 0 : 1;
    } catch (const ChvError& error) {
        // A ChvError from any step prints its message and detail and ends with 1.
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 1;
    }
}

// The report engine over a seeded history: the documented example report (time records grouped by client, see
// reports/FORMAT.md) generated over every finished record and written as PDF, on SQLite. Reports the time of
// the layout and of the PDF, the pages, and the peak memory of the process while the report is made.
//
//   chv_report_bench [--records=N] [google benchmark options]

#include "BenchPrompt.h"
#include "BenchWindows.h"
#include "HistorySeeder.h"
#include "ScratchSqlite.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/SqlReportQuery.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// Fixed moment; its day is also the last day of the seeded history in makeWorld.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(11, 30)); }
};

// The complete example of the format description.
QString formatExample() {
    QFile file(QStringLiteral(CHV_SOURCE_DIR "/reports/FORMAT.md"));
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(QStringLiteral("reports/FORMAT.md is missing"));
    const QString page = QString::fromUtf8(file.readAll());
    // Takes the first xml code fence after the heading. Adding 7 skips the opening fence and its
    // newline. The +1 keeps the newline before the closing fence: if the content starts at offset
    // 107 and "\n```" is found at 150, mid(107, 44) returns offsets 107 to 150.
    const qsizetype section = page.indexOf(QStringLiteral("## Complete example"));
    const qsizetype start = page.indexOf(QStringLiteral("```xml\n"), section) + 7;
    const qsizetype end = page.indexOf(QStringLiteral("\n```"), start);
    return page.mid(start, end - start + 1);
}

// The process's resident memory in kB: now (VmRSS) or the peak since the last reset (VmHWM).
long memoryKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   123456 kB" yields 123456. If the file cannot be opened or the field
    // is absent, the result is 0.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The processor time of the process so far, in seconds: the machine may be busy with other work, which lengthens
// the wall-clock time but not this.
double processorSeconds() {
    timespec now{};
    // This clock counts processor time used by every thread of the process, not only the calling
    // one.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Starts a new peak: the kernel sets VmHWM to the current resident size.
void resetPeakMemory() {
    // If the file cannot be opened nothing is reset, and VmHWM then holds the peak since the
    // process began, seeding included.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Members are destroyed in reverse order, so the engine goes before the query it was bound to, and
// the query before the connection it reads from.
struct World {
    BenchPrompt prompt;
    BenchWindows windows;
    FixedClock clock;
    std::unique_ptr<TConfig> config;
    Session session = Session::OfDesktopUser();
    std::unique_ptr<TDM> dm;
    std::unique_ptr<SqlReportQuery> query;
    std::unique_ptr<ReportEngine> engine;
    QString folder;
    qint64 records = 0;
};

std::unique_ptr<World> makeWorld(const QString& folder, int records) {
    auto world = std::make_unique<World>();
    world->folder = folder;
    world->config = std::make_unique<TConfig>(world->prompt, world->clock);
    TConfig& config = *world->config;
    ScratchSqlite::configure(config, folder, QStringLiteral("reportbench"));
    world->dm = std::make_unique<TDM>(config, world->session, world->prompt, world->windows, world->clock);
    TDM& dm = *world->dm;
    ScratchSqlite::open(dm);
    // Seeding runs without a journal or syncing; the program's settings are restored once the
    // seeding and ANALYZE are done.
    dm.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    dm.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    HistorySeeder::Plan plan;
    plan.records = records;
    HistorySeeder seeder(dm, plan, world->clock.today());
    QElapsedTimer timer;
    timer.start();
    world->records = seeder.seed();
    dm.exec(QStringLiteral("ANALYZE"));
    dm.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    dm.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    std::printf("seeded %lld time records in %.1f s\n", static_cast<long long>(world->records),
                timer.nsecsElapsed() / 1e9);

    // The extracted example is written to the scratch folder because the engine loads templates
    // from a path.
    const QString templateFile = QDir(folder).filePath(QStringLiteral("Example.fr3"));
    QFile file(templateFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(formatExample().toUtf8()) < 0)
        throw ChvError(QStringLiteral("Could not write %1").arg(templateFile));
    file.close();
    world->engine = std::make_unique<ReportEngine>();
    ReportEngine& engine = *world->engine;
    engine.loadFromFile(templateFile);
    // Each value is a quoted literal, as the engine's variables are written; varLogin is an empty
    // quoted string.
    for (const auto& [name, value] :
         {std::pair{"varSystemDate", "'3/2/2026'"}, std::pair{"varDateFrom", "'3/2/2023'"},
          std::pair{"varDateTo", "'3/1/2026'"}, std::pair{"varLogin", "''"}, std::pair{"varTermClient", "'Client'"},
          std::pair{"varTermCharge", "'Project'"}, std::pair{"varTermProject", "'Task'"}})
        engine.setVariable(QString::fromUtf8(name), QString::fromUtf8(value));
    // The report window's filter for a date range: finished records only.
    QString sql = engine.variable(QStringLiteral("SQL"));
    // The clause goes directly before ORDER BY, where a filter on the outer query has to stand.
    sql.insert(sql.indexOf(QStringLiteral(" ORDER BY")), QStringLiteral(" WHERE t.EndTime IS NOT NULL"));
    // The dataset name must match in the query and in bindDataSource, so the template's data band
    // reads the seeded records.
    world->query = std::make_unique<SqlReportQuery>(dm.database(), QStringLiteral("frxDBDataset1"));
    world->query->setSql(sql);
    engine.bindDataSource(QStringLiteral("frxDBDataset1"), world->query.get());
    return world;
}

void registerBenchmarks(World& w, int repetitions) {
    benchmark::RegisterBenchmark("ExampleReportToPdf",
                                 [&w](benchmark::State& state) {
                                     // Read once per repetition, before the loop, so it includes
                                     // any memory kept from earlier repetitions.
                                     const long before = memoryKilobytes("VmRSS:");
                                     double layoutSeconds = 0;
                                     double pdfSeconds = 0;
                                     double layoutProcessor = 0;
                                     long afterLayout = 0;
                                     double pdfProcessor = 0;
                                     int pages = 0;
                                     qint64 items = 0;
                                     // With Iterations(1) this body runs once per repetition, and
                                     // the variables keep the figures of that single report.
                                     for (auto _ : state) {
                                         // Resetting here makes the VmHWM read after the loop
                                         // cover this report's layout and PDF export only.
                                         resetPeakMemory();
                                         QElapsedTimer timer;
                                         timer.start();
                                         double processor = processorSeconds();
                                         const PreparedReport& report = w.engine->prepareReport();
                                         layoutSeconds = timer.nsecsElapsed() / 1e9;
                                         layoutProcessor = processorSeconds() - processor;
                                         afterLayout = memoryKilobytes("VmRSS:");
                                         // The layout and the export are timed separately, by both
                                         // wall-clock and processor time; the page and item counts
                                         // below fall outside both timers.
                                         timer.restart();
                                         processor = processorSeconds();
                                         w.engine->exportToPdf(QDir(w.folder).filePath(QStringLiteral("Example.pdf")));
                                         pdfSeconds = timer.nsecsElapsed() / 1e9;
                                         pdfProcessor = processorSeconds() - processor;
                                         pages = int(report.pages.size());
                                         items = 0;
                                         for (const PreparedPage& page : report.pages)
                                             items += qint64(page.items.size());
                                     }
                                     // The counters are set after the loop. With several
                                     // repetitions, only their aggregates across repetitions are
                                     // reported.
                                     state.counters["records"] = double(w.records);
                                     state.counters["pages"] = pages;
                                     state.counters["items"] = double(items);
                                     state.counters["layout_s"] = layoutSeconds;
                                     state.counters["pdf_s"] = pdfSeconds;
                                     state.counters["layout_cpu_s"] = layoutProcessor;
                                     state.counters["pdf_cpu_s"] = pdfProcessor;
                                     state.counters["rss_before_MB"] = before / 1024.0;
                                     state.counters["rss_after_layout_MB"] = afterLayout / 1024.0;
                                     state.counters["peak_rss_MB"] = memoryKilobytes("VmHWM:") / 1024.0;
                                     // The size of the written PDF in megabytes, dividing by
                                     // 1,048,576 bytes.
                                     state.counters["pdf_MB"] =
                                         QFileInfo(QDir(w.folder).filePath(QStringLiteral("Example.pdf"))).size() /
                                         1048576.0;
                                 })
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(repetitions > 1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    // Fonts and PDF output need a GUI application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int records = 10000;
    int repetitions = 5;
    std::vector<char*> rest{argv[0]};
    // Own options are taken out of the copied argument list, so benchmark::Initialize only sees
    // the remaining ones.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--records=")))
            records = arg.mid(10).toInt();
        else if (arg.startsWith(QLatin1String("--repetitions=")))
            repetitions = arg.mid(14).toInt();
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/chv-report-bench-XXXXXX"));
    // Set before the world is made, so everything built afterwards sees the scratch folder as the
    // program's home.
    qputenv("CHRONVALE_HOME", scratch.path().toLocal8Bit());
    std::unique_ptr<World> world;
    try {
        world = makeWorld(scratch.path(), records);
    } catch (const ChvError& error) {
        std::fprintf(stderr, "seeding failed: %s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 1;
    }
    registerBenchmarks(*world, repetitions);
    benchmark::Initialize(&restCount, rest.data());
    // A ChvError thrown while the report is prepared or exported passes out of the benchmark run,
    // ends the program with status 1 and skips benchmark::Shutdown.
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const ChvError& error) {
        std::fprintf(stderr, "report failed: %s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}

// The data store's hot functions over a seeded history of time records, on SQLite and (when the benchmark
// script started one) PostgreSQL. Each benchmark repeats a single call many times and reports the median.
//
//   chv_bench [--records=N] [--engines=sqlite,postgresql] [--keep-in=FOLDER] [google benchmark options]
//
// --keep-in leaves the SQLite history in FOLDER/bench.db (a database name the program can be pointed at).

#include "BenchPrompt.h"
#include "BenchWindows.h"
#include "HistorySeeder.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/PickList.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "clock/TfrmMain.h"
#include "dashboard/TfrmDashboard.h"
#include "data/DataAccess.h"
#include "data/dialect/SqlDialect.h"
#include "security/TSecure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

// Pins now() to one fixed moment, so the seeded history, today's open records and the benchmarks'
// working days line up the same way on every run.
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(11, 30)); }
};

// One engine with its seeded database and a connected data module.
struct World {
    // Prefix of every benchmark name registered for this world, and the switch between the
    // PostgreSQL and SQLite set-up in makeWorld.
    QString engine;
    BenchPrompt prompt;
    BenchWindows windows;
    FixedClock clock;
    std::unique_ptr<TConfig> config;
    // The benchmark bodies change its LoginID, SecurityLevel and StartTime in place between calls.
    Session session = Session::OfDesktopUser();
    // Built from references to the members above and destroyed before them, being declared after
    // them; seeder, which holds dm, is destroyed first of all.
    std::unique_ptr<TDM> dm;
    std::unique_ptr<HistorySeeder> seeder;
    // Fixed seed: each run draws the same sequence of logins, days and projects, so timings
    // compare across runs.
    std::mt19937 random{7};

    // Index taken modulo the plan's login count; a draw of 1234 with 200 logins gives index 34,
    // that is user034.
    QString randomLogin() { return seeder->login(int(random() % seeder->plan().logins)); }
    // Midnight of a working day of the seeded history; the seeder's day list must not be empty, as
    // its size is the modulus.
    QDateTime randomWorkday() {
        const QList<QDate>& days = seeder->workdays();
        return days[int(random() % days.size())].startOfDay();
    }
};

// Drops and recreates the named database through a separate admin connection built from the
// CHV_TEST_PG_* variables; returns false, after printing the driver's error, if the connection or
// either statement fails.
bool createPostgresDatabase(const QString& name) {
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        admin.setHostName(qEnvironmentVariable("CHV_TEST_PG_HOST"));
        admin.setPort(qEnvironmentVariable("CHV_TEST_PG_PORT").toInt());
        admin.setUserName(qEnvironmentVariable("CHV_TEST_PG_USER"));
        admin.setPassword(qEnvironmentVariable("CHV_TEST_PG_PASSWORD"));
        admin.setDatabaseName(qEnvironmentVariable("CHV_TEST_PG_DB"));
        if (admin.open()) {
            QSqlQuery query(admin);
            // CREATE runs only if DROP succeeded; WITH (FORCE) ends other sessions still connected
            // to the old database, and template0 lets the new one take UTF8 whatever encoding the
            // default template has.
            ok = query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)) &&
                 query.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
            if (!ok)
                std::fprintf(stderr, "postgresql: %s\n", qPrintable(query.lastError().text()));
        } else {
            std::fprintf(stderr, "postgresql: %s\n", qPrintable(admin.lastError().text()));
        }
    }
    // Called after the braces close: Qt expects every QSqlDatabase and QSqlQuery on a connection
    // to be gone before the connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    return ok;
}

// Returns a seeded, checked world, or nullptr when the engine can't be used (no PostgreSQL host,
// no connection, failed table check); errors while seeding propagate as ChvError to main.
std::unique_ptr<World> makeWorld(const QString& engine, const QString& folder, int records) {
    auto world = std::make_unique<World>();
    world->engine = engine;
    world->config = std::make_unique<TConfig>(world->prompt, world->clock);
    TConfig& config = *world->config;
    config.DataPath = folder + QLatin1Char('/');
    if (engine == QLatin1String("postgresql")) {
        // PostgreSQL is tried only when the host variable is set, and then always on a freshly
        // recreated database.
        if (qEnvironmentVariable("CHV_TEST_PG_HOST").isEmpty() || !createPostgresDatabase(QStringLiteral("chv_bench")))
            return nullptr;
        config.Protocol = QStringLiteral("postgresql");
        config.IPAddress = qEnvironmentVariable("CHV_TEST_PG_HOST");
        config.ServerPort = qEnvironmentVariable("CHV_TEST_PG_PORT");
        config.DBUserName = qEnvironmentVariable("CHV_TEST_PG_USER");
        config.DBPassword = qEnvironmentVariable("CHV_TEST_PG_PASSWORD");
        config.DataBaseName = QStringLiteral("chv_bench");
    } else {
        config.Protocol = QStringLiteral("sqlite");
        config.DataBaseName = QStringLiteral("bench");
        // A previous run's file, left in a --keep-in folder, would otherwise still be there when
        // the seeding starts.
        QFile::remove(folder + QStringLiteral("/bench.db"));
    }
    world->dm = std::make_unique<TDM>(config, world->session, world->prompt, world->windows, world->clock);
    TDM& dm = *world->dm;
    if (!dm.Connect()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(engine), qPrintable(dm.ErrorMsg));
        return nullptr;
    }
    if (!dm.hasRow(dm.dialect().schemaTest()))
        dm.CreateSchema();
    const bool sqlite = engine == QLatin1String("sqlite");
    if (sqlite) {
        // A bulk load: a large page cache and no rollback journal while seeding; the usual journal afterwards.
        dm.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        // With no journal a crash mid-seed can leave the file unusable; the file is removed and
        // reseeded on each run anyway.
        dm.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        dm.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    }

    HistorySeeder::Plan plan;
    plan.records = records;
    world->seeder = std::make_unique<HistorySeeder>(dm, plan, world->clock.today());
    QElapsedTimer timer;
    timer.start();
    // Only the seeding is timed; with 1,000,000 records in 50 s the line below reports 20000
    // records per second.
    const qint64 seeded = world->seeder->seed();
    const double seconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    // Gathers planner statistics over the freshly loaded tables before anything is measured.
    dm.exec(sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
    if (sqlite) {
        // Restored before any benchmark, so measured commits pay for the program's usual
        // write-ahead journal and full syncing.
        dm.exec(QStringLiteral("PRAGMA journal_mode = WAL")); // the program's own settings again
        dm.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    }
    std::printf("%-10s seeded %lld time records in %.1f s: %.0f records per second (then %s in %.1f s)\n",
                qPrintable(engine), static_cast<long long>(seeded), seconds, seeded / seconds,
                sqlite ? "ANALYZE" : "VACUUM ANALYZE", timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    // A failed table check makes the engine count as unavailable, like a failed connection.
    if (!dm.CheckTables())
        return nullptr;
    return world;
}

// Every closure captures w by reference, so the World must outlive RunSpecifiedBenchmarks; main
// keeps each one in its worlds list until it returns.
void registerBenchmarks(World& w) {
    // Calls of a quarter of a second and more are repeated fewer times.
    const auto add = [&w](const char* name, auto body, int repetitions = 201) {
        benchmark::RegisterBenchmark((w.engine + QLatin1Char('/') + QLatin1String(name)).toStdString().c_str(),
                                     [&w, body](benchmark::State& state) {
                                         // Iterations(1) makes each repetition time a single call;
                                         // the odd default of 201 repetitions leaves one middle
                                         // value for the median among the reported aggregates.
                                         for (auto _ : state)
                                             body(w);
                                         // Checked once the timed call is done; the counters only
                                         // grow, so after one message or window every later
                                         // benchmark of the same world reports the error too.
                                         if (w.prompt.messages > 0)
                                             state.SkipWithError("a message box was shown");
                                         if (w.windows.opened > 0)
                                             state.SkipWithError("a window was opened");
                                     })
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    // Security off: the day's hours of every login.
    add("DayTotalHours", [](World& world) {
        // Set by each body rather than assumed, since the /own variants switch it on.
        world.config->Security = false;
        benchmark::DoNotOptimize(DayTotalHours(*world.dm, false, world.randomWorkday()));
    });
    // A restricted login: its own hours of the day.
    add("DayTotalHours/own", [](World& world) {
        world.config->Security = true;
        world.session.SecurityLevel = QStringLiteral("U");
        world.session.LoginID = world.randomLogin();
        benchmark::DoNotOptimize(DayTotalHours(*world.dm, false, world.randomWorkday()));
        world.config->Security = false;
    });
    add("DepositReached", [](World& world) {
        benchmark::DoNotOptimize(
            DepositReached(*world.dm, world.seeder->project(int(world.random() % world.seeder->plan().projects))));
    });
    add("FindOpenRecord", [](World& world) {
        world.session.LoginID = world.randomLogin();
        // The seeder leaves each login exactly one open record, today at 08:00, so a negative
        // result means the lookup or the seeding went wrong.
        if (FindOpenRecord(*world.dm, QString()) < 0)
            throw ChvError(QStringLiteral("no open record"));
    });
    add("LoadProjectList", [](World& world) {
        world.session.LoginID = world.randomLogin();
        PickList list;
        LoadProjectList(*world.dm, list, QString(), false);
        benchmark::DoNotOptimize(list.count());
    });
    add("NextInvoiceNumber", [](World& world) { benchmark::DoNotOptimize(NextInvoiceNumber(*world.dm)); });
    // Opening the dashboard: its four grouped statements for the week and month of a random working day, all
    // logins (security off), every client with a deposit.
    add(
        "Dashboard",
        [](World& world) {
            world.config->Security = false;
            // Constructed inside the timed call, so building the dashboard is measured along with
            // Refresh.
            TfrmDashboard dashboard(*world.config, *world.dm, world.prompt, world.clock);
            dashboard.DateEdit1 = world.randomWorkday().date();
            dashboard.Refresh();
            benchmark::DoNotOptimize(dashboard.weekChart.size());
        },
        21);
    // The same for a restricted login: its own hours, the firm's deposits.
    add(
        "Dashboard/own",
        [](World& world) {
            world.config->Security = true;
            world.session.SecurityLevel = QStringLiteral("U");
            world.session.LoginID = world.randomLogin();
            TfrmDashboard dashboard(*world.config, *world.dm, world.prompt, world.clock);
            dashboard.DateEdit1 = world.randomWorkday().date();
            dashboard.Refresh();
            benchmark::DoNotOptimize(dashboard.weekChart.size());
            world.config->Security = false;
        },
        21);
    // One tick of the main window's totals timer while punched in: time spent and tray hint, the day and
    // project totals and the deposit check of the current project.
    add("TotalsTimerTick", [](World& world) {
        // Function-local static: built on the first call, with that call's world, and reused by
        // every later call, so only the tick itself is measured.
        static std::unique_ptr<TfrmMain> window;
        if (!window) {
            window = std::make_unique<TfrmMain>(*world.config, world.session, world.prompt, world.windows, world.clock);
            window->setDataModule(world.dm.get());
            window->DateEdit1 = world.clock.today();
            window->edtIn.text = QStringLiteral("08:00:00");
            // Punched in at 08:00 today, the same time shown in edtIn.
            world.session.StartTime = QDateTime(world.clock.today(), QTime(8, 0));
        }
        world.session.LoginID = world.randomLogin();
        // A different project on each tick, so the project total and deposit check don't read the
        // same rows every time.
        world.config->CurrentProject = world.seeder->project(int(world.random() % world.seeder->plan().projects));
        window->TotalsTimerTick();
        benchmark::DoNotOptimize(window->edtDayTotal.text);
    });
}

} // namespace

// Takes out its own three flags, builds and registers one world per requested engine, then hands
// the remaining arguments to Google Benchmark.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int records = 1000000;
    QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgresql")};
    QString keptFolder;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // mid(10) drops the ten-character prefix shared by all three flags; --records=5000 gives
        // 5000, and text that isn't a number gives 0.
        if (arg.startsWith(QLatin1String("--records=")))
            records = arg.mid(10).toInt();
        else if (arg.startsWith(QLatin1String("--engines=")))
            engines = arg.mid(10).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (arg.startsWith(QLatin1String("--keep-in=")))
            keptFolder = arg.mid(10);
        else
            rest.push_back(argv[i]);
    }
    // Passed by pointer: Initialize may lower it as it removes the flags it recognises.
    int restCount = int(rest.size());

    // Removed with its contents when main returns; CHRONVALE_HOME points here even when --keep-in
    // puts the database elsewhere.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/chv-bench-XXXXXX"));
    qputenv("CHRONVALE_HOME", scratch.path().toLocal8Bit());
    const QString folder = keptFolder.isEmpty() ? scratch.path() : keptFolder;
    if (!keptFolder.isEmpty())
        QDir().mkpath(keptFolder);
    // Owns the worlds that the registered closures refer to; they stay alive until after Shutdown.
    std::vector<std::unique_ptr<World>> worlds;
    try {
        for (const QString& engine : engines) {
            // A nullptr engine is reported and skipped; a ChvError from seeding ends the program
            // with status 1.
            std::unique_ptr<World> world = makeWorld(engine, folder, records);
            if (!world) {
                std::printf("%-10s skipped: not available\n", qPrintable(engine));
                continue;
            }
            registerBenchmarks(*world);
            worlds.push_back(std::move(world));
        }
    } catch (const ChvError& error) {
        std::fprintf(stderr, "seeding failed: %s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 1;
    }
    // Let the seeding's write-back finish first: otherwise every commit measured waits behind it.
    sync();
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

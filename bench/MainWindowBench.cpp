// The punch clock window itself (model and widgets, under the offscreen platform or a display) over a seeded
// SQLite history: the totals timer's tick while punched in, the tick of the running figures every second, and a
// punch in and out from the keyboard (Alt+I, Alt+O) from the key press to the written record. Each benchmark
// repeats a single call and reports the median wall-clock and processor time.
//
//   QT_QPA_PLATFORM=offscreen chv_mainwindow_bench [--records=N] [--projects=N] [google benchmark options]

#include "BenchPrompt.h"
#include "BenchWindows.h"
#include "HistorySeeder.h"
#include "ScratchSqlite.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/PickList.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "clock/TfrmMain.h"
#include "clock/TfrmMainView.h"
#include "data/TDM.h"
#include "data/TimeRecords.h"
#include "data/dialect/SqlDialect.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

// The measuring day's morning; each call moves it on, so that the figures change as they do in use.
class SteppingClock : public Clock {
public:
    QDateTime now() const override { return m_now; }
    void advanceSecs(int seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now{QDate(2026, 3, 2), QTime(8, 0), Qt::UTC};
};

struct PunchClockWindow {
    BenchPrompt prompt;
    BenchWindows windows;
    SteppingClock clock;
    std::unique_ptr<TConfig> config;
    Session session = Session::OfDesktopUser();
    std::unique_ptr<TDM> dm;
    std::unique_ptr<HistorySeeder> seeder;
    std::unique_ptr<TfrmMain> model;
    std::unique_ptr<TfrmMainView> view;
};

void printLoad(const char* when) {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
    std::fflush(stdout);
}

std::unique_ptr<PunchClockWindow> openPunchClockWindow(const QString& folder, int records, int projects) {
    auto bench = std::make_unique<PunchClockWindow>();
    bench->config = std::make_unique<TConfig>(bench->prompt, bench->clock);
    TConfig& config = *bench->config;
    config.Initialize();
    ScratchSqlite::configure(config, folder, QStringLiteral("bench"));
    config.ClearFieldsOnPunchOut = false;
    QFile::remove(folder + QStringLiteral("/bench.db"));
    bench->dm = std::make_unique<TDM>(config, bench->session, bench->prompt, bench->windows, bench->clock);
    TDM& dm = *bench->dm;
    ScratchSqlite::open(dm);
    // A bulk load: a large page cache and no rollback journal while seeding; the program's settings afterwards.
    dm.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    dm.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    dm.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    HistorySeeder::Plan plan;
    plan.records = records;
    plan.projects = projects;
    // The history runs through the measuring day: its totals sum a whole working day of every login.
    bench->seeder = std::make_unique<HistorySeeder>(dm, plan, bench->clock.today().addDays(1));
    QElapsedTimer timer;
    timer.start();
    const qint64 seeded = bench->seeder->seed();
    dm.exec(QStringLiteral("ANALYZE"));
    dm.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    dm.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    std::printf("seeded %lld time records over %d projects in %.1f s\n", static_cast<long long>(seeded), projects,
                timer.nsecsElapsed() / 1e9);
    if (!dm.CheckTables())
        return nullptr;

    bench->model = std::make_unique<TfrmMain>(config, bench->session, bench->prompt, bench->windows, bench->clock);
    bench->model->setDataModule(&dm);
    bench->view = std::make_unique<TfrmMainView>(*bench->model, config);
    timer.restart();
    bench->model->Initialize({QStringLiteral("chronvale")}, {});
    bench->view->show();
    if (!QTest::qWaitForWindowExposed(bench->view.get()))
        return nullptr;
    bench->view->activateWindow();
    if (!QTest::qWaitForWindowActive(bench->view.get()))
        return nullptr;
    // A project in the middle of the list, with its history and deposit.
    TfrmMain& model = *bench->model;
    model.ProjectChosen(IndexOfID(bench->seeder->project(projects / 2), model.cboProject, config.IDsInFirstColumn));
    QCoreApplication::processEvents();
    std::printf("window shown with %d projects in its list in %.2f s\n", model.cboProject.count() - 1,
                timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    if (model.SelectedProjectID().isEmpty() || bench->prompt.messages > 0)
        return nullptr;
    return bench;
}

bool failed(PunchClockWindow& bench, benchmark::State& state) {
    if (bench.prompt.messages > 0) {
        state.SkipWithError("a message box was shown");
        return true;
    }
    if (bench.windows.opened > 0) {
        state.SkipWithError("a window was opened");
        return true;
    }
    return false;
}

// Punches in or out from the keyboard when the window is not already so; not measured.
void punchTo(PunchClockWindow& bench, bool in) {
    if (bench.model->IsPunchedIn() == in)
        return;
    bench.clock.advanceSecs(60);
    QTest::keyClick(bench.view.get(), in ? Qt::Key_I : Qt::Key_O, Qt::AltModifier);
    QCoreApplication::processEvents();
}

void registerBenchmarks(PunchClockWindow& bench) {
    const auto add = [&bench](const char* name, auto body) {
        benchmark::RegisterBenchmark(name,
                                     [&bench, body](benchmark::State& state) {
                                         for (auto _ : state)
                                             body(bench, state);
                                         failed(bench, state);
                                     })
            ->Iterations(1)
            ->Repetitions(201)
            ->ReportAggregatesOnly(true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    // The totals timer's tick while punched in: the day's closed time of all projects and of the project from the
    // database, the running charge added, the window's fields, title and tray hint set, and the repaint.
    add("MainWindow/TotalsTimerTick", [](PunchClockWindow& b, benchmark::State& state) {
        state.PauseTiming();
        punchTo(b, true);
        b.clock.advanceSecs(1);
        state.ResumeTiming();
        b.model->TotalsTimerTick();
        QCoreApplication::processEvents();
    });
    // The tick every second while punched in: the same figures without the database.
    add("MainWindow/RunningFiguresTick", [](PunchClockWindow& b, benchmark::State& state) {
        state.PauseTiming();
        punchTo(b, true);
        b.clock.advanceSecs(1);
        state.ResumeTiming();
        b.model->RunningFiguresTick();
        QCoreApplication::processEvents();
    });
    // Alt+I: from the key press to the open record written and committed, and the window showing it.
    add("MainWindow/KeyboardPunchIn", [](PunchClockWindow& b, benchmark::State& state) {
        state.PauseTiming();
        punchTo(b, false);
        b.clock.advanceSecs(60);
        state.ResumeTiming();
        QTest::keyClick(b.view.get(), Qt::Key_I, Qt::AltModifier);
        state.PauseTiming();
        if (!b.model->IsPunchedIn() || FindOpenRecord(*b.dm, b.model->SelectedProjectID()) < 0)
            state.SkipWithError("Alt+I wrote no open record");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    });
    // Alt+O: from the key press to the record closed and the totals read again.
    add("MainWindow/KeyboardPunchOut", [](PunchClockWindow& b, benchmark::State& state) {
        state.PauseTiming();
        punchTo(b, true);
        b.clock.advanceSecs(60);
        state.ResumeTiming();
        QTest::keyClick(b.view.get(), Qt::Key_O, Qt::AltModifier);
        state.PauseTiming();
        if (b.model->IsPunchedIn())
            state.SkipWithError("Alt+O closed no record");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(chronvale);
    int records = 1000000;
    int projects = 5000;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--records=")))
            records = arg.mid(10).toInt();
        else if (arg.startsWith(QLatin1String("--projects=")))
            projects = arg.mid(11).toInt();
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/chv-mainwindow-bench-XXXXXX"));
    qputenv("CHRONVALE_HOME", scratch.path().toLocal8Bit());
    std::unique_ptr<PunchClockWindow> bench;
    try {
        bench = openPunchClockWindow(scratch.path(), records, projects);
    } catch (const ChvError& error) {
        std::fprintf(stderr, "seeding failed: %s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 1;
    }
    if (!bench) {
        std::fprintf(stderr, "the punch clock window did not open\n");
        return 1;
    }
    registerBenchmarks(*bench);
    // Let the seeding's write-back finish first: otherwise every commit measured waits behind it.
    sync();
    printLoad("before");
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printLoad("after");
    bench->view.reset();
    bench->model.reset();
    return 0;
}

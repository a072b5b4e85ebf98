// One client's invoice over a seeded history, as the report window makes it from the billing window or the
// catalogue: the invoice numbered, its time records and expenses stamped, "Invoice Report" laid out over them
// (one line per task, or with --per-record one line per time record) and written as PDF, on SQLite. Target below
// 2 s for 10,000 time records.
//
//   chv_invoice_bench [--records=N] [--repetitions=N] [--per-record]

#include "BenchPrompt.h"
#include "BenchWindows.h"
#include "HistorySeeder.h"
#include "ScratchSqlite.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "clock/AccountRows.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportPreviewer.h"
#include "reports/window/ShippedReports.h"
#include "reports/window/TfrmReports.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 10), QTime(9, 0)); }
};

// The preview without a window: it lays the report out, as the real one does.
class LayingOutPreviewer : public ReportPreviewer {
public:
    void showPreview(ReportEngine& engine) override { engine.prepareReport(); }
};

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Fonts and PDF output need a GUI application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int records = 10000;
    int repetitions = 5;
    bool perRecord = false;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg == QLatin1String("--per-record"))
            perRecord = true;
        else if (arg.startsWith(QLatin1String("--records=")))
            records = arg.mid(10).toInt();
        else if (arg.startsWith(QLatin1String("--repetitions=")))
            repetitions = std::max(1, arg.mid(14).toInt());
    }
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/chv-invoice-bench-XXXXXX"));
    qputenv("CHRONVALE_HOME", scratch.path().toLocal8Bit());
    BenchPrompt prompt;
    BenchWindows windows;
    FixedClock clock;
    TConfig config(prompt, clock);
    ScratchSqlite::configure(config, scratch.path(), QStringLiteral("invoicebench"));
    config.ReportsPath = scratch.path() + QStringLiteral("/Reports/");
    config.SalesTax = 0.07;
    Session session = Session::OfDesktopUser();
    TDM dm(config, session, prompt, windows, clock);
    try {
        ScratchSqlite::open(dm);
        ShippedReports::installInto(config.ReportsPath);
        const QString invoiceTemplate = config.ReportsPath + QStringLiteral("Invoice Report.fr3");
        if (perRecord) {
            // The template variable that the firm sets for one line per record.
            QFile file(invoiceTemplate);
            if (!file.open(QIODevice::ReadOnly))
                throw ChvError(QStringLiteral("Could not read %1").arg(invoiceTemplate));
            QByteArray text = file.readAll();
            file.close();
            text.replace("<variable name=\"varLinePerRecord\">false<", "<variable name=\"varLinePerRecord\">true<");
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) < 0)
                throw ChvError(QStringLiteral("Could not write %1").arg(invoiceTemplate));
        }
        // All records belong to one client: its invoice bills every one of them.
        HistorySeeder::Plan plan;
        plan.records = records;
        plan.clients = 1;
        plan.projects = 10;
        plan.logins = 5;
        plan.projectsPerLogin = 10;
        plan.years = 1;
        HistorySeeder seeder(dm, plan, clock.today());
        const qint64 seeded = seeder.seed();
        dm.exec(QStringLiteral("UPDATE TimeHist SET EndTime = StartTime WHERE EndTime IS NULL"));
        dm.exec(QStringLiteral("ANALYZE"));
        std::printf("seeded %lld time records\n", static_cast<long long>(seeded));

        TMail mail(config.MailServer);
        LayingOutPreviewer previewer;
        TfrmReports window(config, dm, prompt, windows, clock, mail);
        window.engine().setPreviewer(&previewer);
        SelectAccountID(window.cboClient, QStringLiteral("C000"), window.IDsInFirstColumn(), true);
        window.edtFromDate = clock.today().addYears(-2);
        window.edtToDate = clock.today();
        const QString pdf = scratch.path() + QStringLiteral("/invoice.pdf");
        QList<double> layoutTimes;
        QList<double> pdfTimes;
        QList<double> processorTimes;
        for (int run = 0; run < repetitions; ++run) {
            // Each run bills the same records anew.
            dm.exec(QStringLiteral("UPDATE TimeHist SET Invoice = NULL, Printed = 0"));
            dm.exec(QStringLiteral("DELETE FROM Invoices"));
            QElapsedTimer timer;
            timer.start();
            const double processor = processorSeconds();
            window.PrintReport(invoiceTemplate, QString(), ptPreview);
            const PreparedReport* report = window.engine().preparedReport();
            if (prompt.messages > 0 || !report)
                throw ChvError(QStringLiteral("The invoice was not made."));
            layoutTimes << timer.nsecsElapsed() / 1e9;
            timer.restart();
            window.engine().exportToPdf(pdf);
            pdfTimes << timer.nsecsElapsed() / 1e9;
            processorTimes << processorSeconds() - processor;
            std::printf("run %d: invoice %s, %d pages, %.3f s numbering and layout, %.3f s PDF (%.3f s CPU), "
                        "%.0f kB\n",
                        run + 1, qPrintable(window.Invoice), int(report->pages.size()), layoutTimes.last(),
                        pdfTimes.last(), processorTimes.last(), QFileInfo(pdf).size() / 1024.0);
        }
        std::printf("median of %d over %d records: %.3f s layout + %.3f s PDF = %.3f s wall, %.3f s CPU "
                    "(target below 2 s)\n",
                    repetitions, records, median(layoutTimes), median(pdfTimes), median(layoutTimes) + median(pdfTimes),
                    median(processorTimes));
    } catch (const ChvError& error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 1;
    }
    return 0;
}

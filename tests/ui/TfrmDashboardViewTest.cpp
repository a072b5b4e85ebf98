/*
 * Drives the dashboard window over the fixture's SQLite database. The test seeds one client
 * holding a 20-hour deposit and three time entries, builds the model and its view, and calls
 * Refresh. It then reads each chart back by its object name. onlySeries stops the run unless a
 * chart holds exactly one series, so every check reads the series the view drew last. Picking
 * another day in the date edit must redraw the charts with no further Refresh call.
 */
#include "SecurityViewFixture.h"

#include "app/DateTimeText.h"
#include "dashboard/TfrmDashboard.h"
#include "dashboard/TfrmDashboardView.h"

#include <QBarSet>
#include <QChartView>
#include <QDateEdit>
#include <QHorizontalBarSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QtTest>

#include "WindowConventions.h"

// The dashboard window on SQLite: the charts draw what the model read, and picking another day redraws them.
class TfrmDashboardViewTest : public QObject {
    Q_OBJECT
private slots:
    void chartsShowTheWeekAndMonthOfThePickedDay();
};

namespace {

// qFatal ends the whole test process, not just this test. qobject_cast gives null when the one
// series has another type, which is why each caller checks the pointer before using it.
template <typename Series> Series* onlySeries(QWidget* view, const char* chartName) {
    QChart* chart = child<QChartView>(view, chartName)->chart();
    if (chart->series().size() != 1)
        qFatal("%s has %d series", chartName, int(chart->series().size()));
    return qobject_cast<Series*>(chart->series().first());
}

} // namespace

void TfrmDashboardViewTest::chartsShowTheWeekAndMonthOfThePickedDay() {
    SecurityViewFixture fixture;
    fixture.config->wrdDOW = 1;
    TDM& dm = *fixture.dm;
    dm.exec(QStringLiteral("INSERT INTO Clients (ClientID, Name, DepositHours) VALUES ('ACME', 'Acme', 20)"));
    // Each entry starts at 09:00 on the given day and lasts the given minutes. The start and end
    // go through dm.bindable before being bound.
    const auto add = [&dm](const char* project, const QDate& day, int minutes, int billable) {
        const QDateTime start = WallDateTime(day, QTime(9, 0));
        dm.exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, StartTime, EndTime, Billable) "
                               "VALUES ('desk', 'ACME', ?, ?, ?, ?)"),
                {QString::fromLatin1(project), dm.bindable(start), dm.bindable(start.addSecs(minutes * 60)), billable});
    };
    // 2026-03-02 is a Monday, so 120 minutes gives 2.0 hours in the first day's bar; 90 minutes on
    // Tuesday gives 1.5 hours.
    add("WEB", QDate(2026, 3, 2), 120, 1);
    add("APP", QDate(2026, 3, 3), 90, 0);
    // This entry falls outside the March week, so at first it shows only in the deposit total.
    add("WEB", QDate(2026, 2, 20), 60, 1);

    TfrmDashboard model(*fixture.config, dm, fixture.prompt, fixture.clock);
    TfrmDashboardView view(model);
    // The view already exists when Refresh runs, so the charts have to follow the refreshed model
    // rather than its state when the view was built.
    model.Refresh();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.windowTitle(), QStringLiteral("Dashboard"));
    const QStringList keyboardFaults = WindowConventions::keyboardFaults(&view);
    QVERIFY2(keyboardFaults.isEmpty(), qPrintable(keyboardFaults.join(QLatin1Char('\n'))));

    auto* week = onlySeries<QStackedBarSeries>(&view, "chtWeek");
    QVERIFY(week);
    QCOMPARE(week->count(), 2);
    // The larger project first: Monday's two hours of WEB, then Tuesday's hour and a half of APP.
    QCOMPARE(week->barSets().at(0)->label(), QStringLiteral("WEB"));
    QCOMPARE(week->barSets().at(0)->at(0), 2.0);
    QCOMPARE(week->barSets().at(1)->at(1), 1.5);
    auto* billable = onlySeries<QPieSeries>(&view, "chtBillable");
    QVERIFY(billable);
    // The first slice is the billable 2.0 hours of WEB and the second is the unbillable 1.5 hours
    // of APP.
    QCOMPARE(billable->slices().at(0)->value(), 2.0);
    QCOMPARE(billable->slices().at(1)->value(), 1.5);
    auto* deposits = onlySeries<QHorizontalBarSeries>(&view, "chtDeposits");
    QVERIFY(deposits);
    // The remaining deposit subtracts all three entries, whatever their date or billable flag: 2 +
    // 1.5 + 1 = 4.5 hours.
    QCOMPARE(deposits->barSets().at(0)->at(0), 20.0 - 4.5);

    // February: one project, one hour.
    child<QDateEdit>(&view, "DateEdit1")->setDate(QDate(2026, 2, 20));
    // The series is looked up again because the redraw may have replaced the one read before.
    week = onlySeries<QStackedBarSeries>(&view, "chtWeek");
    QCOMPARE(week->count(), 1);
    // 2026-02-20 is a Friday, so with weeks starting on Monday its hour sits in the fifth bar, at
    // index 4.
    QCOMPARE(week->barSets().at(0)->at(4), 1.0);
    QCOMPARE(onlySeries<QHorizontalBarSeries>(&view, "chtClients")->barSets().at(0)->at(0), 1.0);
    QVERIFY2(fixture.prompt.messages.isEmpty(), qPrintable(fixture.prompt.lastText()));
    if (const QString folder = qEnvironmentVariable("CHV_DASHBOARD_SHOTS"); !folder.isEmpty()) {
        QTest::qWait(200); // the charts lay out their axes and legends on the event loop
        view.grab().save(folder + QStringLiteral("/dashboard.png"));
    }
    // Close must hide the window.
    child<QPushButton>(&view, "btnClose")->click();
    QVERIFY(!view.isVisible());
}

QTEST_MAIN(TfrmDashboardViewTest)
#include "TfrmDashboardViewTest.moc"

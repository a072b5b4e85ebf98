/*
 * Opens the timesheet and the hours window through the punch clock's menu actions, drives them
 * with simulated keys and clicks, then checks the TimeHist rows they wrote. init hooks the
 * fixture's window callbacks so the menu commands open the real modal views over the main view.
 * onceOpen queues the in-window steps before triggering a command, because the steps must run
 * while the modal window is open. records reads every time row back, ordered by start time, for
 * one comparison per test.
 */
#include "PunchClockViewFixture.h"
#include "clock/TfrmHours.h"
#include "clock/TfrmHoursView.h"
#include "clock/TfrmTimeSheet.h"
#include "clock/TfrmTimeSheetView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// The timesheet and the hours window opened from the punch clock's "&Clock" menu and saved through their own
// buttons, on an SQLite database; the clock stands on Monday 2 March 2026.
class MainWindowToolsViewTest : public QObject, private PunchClockViewFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void timesheetFromTheMenuSavesTheWeek();
    void hoursFromTheMenuSaveAndRaiseTheDayTotal();

private:
    // Runs the steps inside the modal window that the menu command is about to open, then triggers the command.
    template <typename View> void onceOpen(const QString& command, const std::function<void(View*)>& steps) {
        bool ran = false;
        // ran is checked once trigger returns, so the queued steps must have run while the command
        // was still open, from within the window's own event loop.
        QTimer::singleShot(0, this, [&] {
            // The window under test is found as the active modal widget, since the steps get no
            // other handle to it.
            auto* window = qobject_cast<View*>(QApplication::activeModalWidget());
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            steps(window);
            ran = true;
        });
        m_view->action(command)->trigger();
        QVERIFY(ran);
    }
    QList<QVariantList> records() {
        // Each row becomes project, start and end, with the times converted by TDM::toDateTime, so
        // comparisons are between QDateTime values.
        QList<QVariantList> result;
        QSqlQuery query =
            m_dm->exec(QStringLiteral("SELECT ProjectID, StartTime, EndTime FROM TimeHist ORDER BY StartTime"));
        while (query.next())
            result << QVariantList{query.value(0).toString(), TDM::toDateTime(query.value(1)),
                                   TDM::toDateTime(query.value(2))};
        return result;
    }
};

void MainWindowToolsViewTest::init() {
    openDatabase();
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description) VALUES ('WEB', 'Website relaunch')"));
    QVERIFY(openMainWindow());

    // The two windows open for real, as the program registers them.
    m_windows.onOpen = [this](const QString& window, const QVariantMap&) {
        // Only "openTimeSheet" opens a window; any other name returns false.
        return window == QLatin1String("openTimeSheet") &&
               TfrmTimeSheetView::showModal(*m_config, *m_dm, m_prompt, m_windows, m_clock, m_view.get());
    };
    m_windows.onHours = [this](TfrmHours& window) { TfrmHoursView::showModal(window, m_view.get()); };
}

void MainWindowToolsViewTest::cleanup() {
    closeAll();
}

void MainWindowToolsViewTest::timesheetFromTheMenuSavesTheWeek() {
    QVERIFY(m_view->action(QStringLiteral("TimesheetEntry1"))->isEnabled());
    onceOpen<TfrmTimeSheetView>(QStringLiteral("TimesheetEntry1"), [](TfrmTimeSheetView* window) {
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("sgTimesheet"));
        QVERIFY(grid);
        // Tuesday of the week of Monday 2 March.
        grid->setCurrentCell(0, 4);
        // Editing the cell puts a line editor inside the grid's viewport; Tab then commits the
        // typed 7.5.
        grid->editItem(grid->item(0, 4));
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("7.5"));
        QTest::keyClick(editor, Qt::Key_Tab);
        // Moving to column 1 brings up the grid's project combo box, which must be visible.
        grid->setCurrentCell(0, 1);
        auto* projects = grid->findChild<QComboBox*>(QStringLiteral("cboProject"));
        QVERIFY(projects && projects->isVisible());
        const int row = projects->findText(QStringLiteral("Website relaunch"));
        QVERIFY(row > 0);
        projects->setCurrentIndex(row);
        // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to
        // apply the choice.
        emit projects->activated(row);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    });
    QVERIFY2(m_prompt.messages.isEmpty(), qPrintable(m_prompt.lastText()));
    // 7.5 hours on Tuesday 3 March are stored as one row from midnight to 07:30.
    QCOMPARE(records(), (QList<QVariantList>{{QStringLiteral("WEB"), QDateTime(QDate(2026, 3, 3), QTime(0, 0)),
                                              QDateTime(QDate(2026, 3, 3), QTime(7, 30))}}));
}

void MainWindowToolsViewTest::hoursFromTheMenuSaveAndRaiseTheDayTotal() {
    m_config->CurrentProject = QStringLiteral("WEB"); // the totals follow the project last charged
    onceOpen<TfrmHoursView>(QStringLiteral("AddHours1"), [](TfrmHoursView* window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Hours Entry"));
        auto* projects = window->findChild<QComboBox*>(QStringLiteral("cboProject"));
        const int row = projects->findText(QStringLiteral("Website relaunch"));
        QVERIFY(row > 0);
        projects->setCurrentIndex(row);
        emit projects->activated(row);
        auto* hours = window->findChild<QLineEdit*>(QStringLiteral("edtHours"));
        hours->setFocus();
        // The hours are typed as 1:15. After Save the field must be empty, so the window stays
        // open for another entry until Cancel closes it.
        QTest::keyClicks(hours, QStringLiteral("1:15"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        QCOMPARE(hours->text(), QString());
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    QVERIFY2(m_prompt.messages.isEmpty(), qPrintable(m_prompt.lastText()));
    // The saved 1:15 lands on Monday 2 March from midnight to 01:15, and the main window's day
    // total shows 01:15:00.
    QCOMPARE(records(), (QList<QVariantList>{{QStringLiteral("WEB"), QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
                                              QDateTime(QDate(2026, 3, 2), QTime(1, 15))}}));
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtDayTotal"))->text(), QStringLiteral("01:15:00"));
}

QTEST_MAIN(MainWindowToolsViewTest)
#include "MainWindowToolsViewTest.moc"

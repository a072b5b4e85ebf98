/*
 * Drives the punch clock window through its buttons, keys, menu actions and timer ticks over the
 * fixture's database, then checks the fields, the window title, the prompts and the TimeHist rows.
 * init adds one client and one project before the window opens, so its lists already hold them,
 * and cleanup closes everything, so every test starts at 09:00 with no time charged. Most tests do
 * not wait for timers: they move the fake clock and call the tick method a timer would run, so the
 * figures follow the clock rather than real time. The prompt records every message it is shown, so
 * an empty messages list means no question or warning appeared.
 */
#include "app/DateTimeText.h"

#include "PunchClockViewFixture.h"
#include "WindowConventions.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>

// The punch clock window on an SQLite database, driven through its buttons.
class PunchClockViewTest : public QObject, private PunchClockViewFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pickProjectPunchInAndOut();
    void typedOutTimeClosesTheCharge();
    void ctrlMinusInTheAccountPanelGoesBackToThePreviousProject();
    void minimumBillingAfterMidnightBillsFromTheInTime();
    void typedInTimeStartsTheAutomaticPunchOutAnew();
    void pauseTurnsIntoResumeAndEditModeRenamesTheEditCommand();
    void keyboardPunchesAtOnceAndTheRunningChargeShowsEverywhere();
    void dayTotalTurnsRedWhenTheDepositIsUsedUp();
    void firstStartHintShowsUntilAClientExists();

private:
    // Picks a project the way a user does. A failed check inside a helper returns only from the
    // helper, so the calling test carries on after it.
    void chooseProject(const QString& description);
    // Looks the line edit up by object name anywhere under the view and returns its current text.
    QString fieldText(const char* name) const { return m_view->findChild<QLineEdit*>(QLatin1String(name))->text(); }
    QPushButton* button(const char* name) const { return m_view->findChild<QPushButton*>(QLatin1String(name)); }
};

// The rows go in before openMainWindow so the window loads them when it opens; a test that adds
// rows later calls UpdateAccounts itself.
void PunchClockViewTest::init() {
    openDatabase();
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Corporation')"));
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES "
                              "('WEB', 'Website relaunch', 'ACME')"));
    QVERIFY(openMainWindow());
}

void PunchClockViewTest::cleanup() {
    closeAll();
}

void PunchClockViewTest::chooseProject(const QString& description) {
    auto* combo = m_view->findChild<QComboBox*>(QStringLiteral("cboProject"));
    // findText gives -1 for a missing text, and the check below also rejects row 0, so only a real
    // entry further down the list can be chosen.
    const int row = combo->findText(description);
    QVERIFY(row > 0);
    combo->setCurrentIndex(row);
    // setCurrentIndex alone does not emit activated in Qt, and the window reacts to activated, so
    // the signal is raised by hand.
    emit combo->activated(row); // what the pop-up does when the user clicks the row
}

// The client box follows the project, because the project row carries the client's ID. In takes
// 09:00 from the fake clock; 45 * 60 = 2700 s later Out reads 09:45:00, and time spent and the day
// total are both 00:45:00 because no other charge exists.
void PunchClockViewTest::pickProjectPunchInAndOut() {
    chooseProject(QStringLiteral("Website relaunch"));
    QCOMPARE(m_view->findChild<QComboBox*>(QStringLiteral("cboClient"))->currentText(),
             QStringLiteral("Acme Corporation"));
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnIn")), Qt::LeftButton);
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtIn"))->text(), QStringLiteral("09:00:00"));
    QVERIFY(m_view->findChild<QPushButton*>(QStringLiteral("btnPause"))->isEnabled());

    m_clock.advanceSecs(45 * 60);
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnOut")), Qt::LeftButton);
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtOut"))->text(), QStringLiteral("09:45:00"));
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtTimeSpent"))->text(), QStringLiteral("00:45:00"));
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtDayTotal"))->text(), QStringLiteral("00:45:00"));

    // Only the first row is read: one punch in and one punch out leave a single charge, stored
    // with both IDs and both wall-clock times.
    QSqlQuery row = m_dm->exec(QStringLiteral("SELECT ClientID, ProjectID, StartTime, EndTime FROM TimeHist"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("ACME"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("WEB"));
    QCOMPARE(TDM::toDateTime(row.value(2)), WallDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    QCOMPARE(TDM::toDateTime(row.value(3)), WallDateTime(QDate(2026, 3, 2), QTime(9, 45)));
    QVERIFY(m_prompt.messages.isEmpty());
}

// A typed out time takes the place of the clock. The fixture's 24-hour locale turns 11:15 into
// 11:15:00, and the stored EndTime is 11:15 on the same day.
void PunchClockViewTest::typedOutTimeClosesTheCharge() {
    chooseProject(QStringLiteral("Website relaunch"));
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnIn")), Qt::LeftButton);
    auto* out = m_view->findChild<QLineEdit*>(QStringLiteral("edtOut"));
    QVERIFY(out->isEnabled());
    out->setFocus();
    QTest::keyClicks(out, QStringLiteral("11:15"));
    QTest::keyClick(out, Qt::Key_Return); // Enter moves on, and leaving the field punches out
    QCOMPARE(out->text(), QStringLiteral("11:15:00"));
    QCOMPARE(TDM::toDateTime(m_dm->scalar(QStringLiteral("SELECT EndTime FROM TimeHist"))),
             WallDateTime(QDate(2026, 3, 2), QTime(11, 15)));
}

void PunchClockViewTest::ctrlMinusInTheAccountPanelGoesBackToThePreviousProject() {
    // A project added after the window opened appears in its lists only after UpdateAccounts.
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES "
                              "('APP', 'Mobile app', 'ACME')"));
    m_model->UpdateAccounts();
    chooseProject(QStringLiteral("Website relaunch"));
    chooseProject(QStringLiteral("Mobile app"));
    auto* projects = m_view->findChild<QComboBox*>(QStringLiteral("cboProject"));
    auto* tasks = m_view->findChild<QComboBox*>(QStringLiteral("cboTask"));
    // Ctrl with the keypad minus leaves the current project at APP; only the plain Ctrl+Minus
    // below goes back to WEB and selects it in the project box.
    QTest::keyClick(tasks, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(m_config->CurrentProject, QStringLiteral("APP"));
    QTest::keyClick(tasks, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_config->CurrentProject, QStringLiteral("WEB"));
    QCOMPARE(projects->currentText(), QStringLiteral("Website relaunch"));
}

// MinBill = 1 makes the shortest charge one hour. In at 23:59, the clock moves to 00:01 on the
// next day, and the totals tick moves the shown date on to that day.
void PunchClockViewTest::minimumBillingAfterMidnightBillsFromTheInTime() {
    m_config->MinBill = 1;
    chooseProject(QStringLiteral("Website relaunch"));
    m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59)));
    m_model->DateEdit1 = m_clock.today();
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnIn")), Qt::LeftButton);
    m_clock.set(QDateTime(QDate(2026, 3, 3), QTime(0, 1)));
    m_model->TotalsTimerTick(); // what the totals timer runs: the date rolls over
    QCOMPARE(m_model->DateEdit1, QDate(2026, 3, 3));

    // Out sets the end at the in time plus the one-hour minimum, 23:59 + 1 h = 00:59, not at the
    // clock's 00:01, and asks no question.
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnOut")), Qt::LeftButton);
    QVERIFY2(m_prompt.messages.isEmpty(), qPrintable(m_prompt.lastText())); // one hour asks nothing
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtOut"))->text(), QStringLiteral("00:59:00"));
    // The charge is split at midnight: 23:59 to 23:59:59.999 on the first day, then 00:00 to 00:59
    // on the next, together about one hour. No third row may exist.
    QSqlQuery rows = m_dm->exec(QStringLiteral("SELECT StartTime, EndTime FROM TimeHist ORDER BY StartTime"));
    const QList<std::pair<QDateTime, QDateTime>> expected{
        {WallDateTime(QDate(2026, 3, 2), QTime(23, 59)), WallDateTime(QDate(2026, 3, 2), QTime(23, 59, 59, 999))},
        {WallDateTime(QDate(2026, 3, 3), QTime(0, 0)), WallDateTime(QDate(2026, 3, 3), QTime(0, 59))}};
    for (const auto& [start, end] : expected) {
        QVERIFY(rows.next());
        QCOMPARE(TDM::toDateTime(rows.value(0)), start);
        QCOMPARE(TDM::toDateTime(rows.value(1)), end);
    }
    QVERIFY(!rows.next());
}

void PunchClockViewTest::typedInTimeStartsTheAutomaticPunchOutAnew() {
    // RefreshControls makes the window take the new setting of one hour before In is clicked.
    m_config->PunchOutAfterXHours = 1;
    m_model->RefreshControls();
    chooseProject(QStringLiteral("Website relaunch"));
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnIn")), Qt::LeftButton);
    auto* timer = m_view->findChild<QTimer*>(QStringLiteral("TimerPunchOutAfterXHours"));
    QVERIFY(timer->isActive());
    // This waits real time, because the QTimer counts real milliseconds and not the fake clock.
    // After one second, less than 3600000 - 900 ms may be left; the 900 allows for timer
    // coarseness.
    QTest::qWait(1000);
    const int remainingBefore = timer->remainingTime();
    QVERIFY(remainingBefore < 3600000 - 900);

    auto* in = m_view->findChild<QLineEdit*>(QStringLiteral("edtIn"));
    in->setFocus();
    in->selectAll();
    QTest::keyClicks(in, QStringLiteral("8:30"));
    QTest::keyClick(in, Qt::Key_Return);
    // A typed in time, 8:30 read as 08:30:00, restarts the timer with a new full hour.
    QCOMPARE(in->text(), QStringLiteral("08:30:00"));
    QVERIFY(timer->isActive());
    // A new count of a whole hour: more time left than before the in time was typed.
    QVERIFY2(timer->remainingTime() > remainingBefore, qPrintable(QString::number(timer->remainingTime())));
}

// Ten minutes in, Pause changes the button and both the Clock menu and tray actions to Resume, and
// shows the pause in the title. The keyboard-letter check runs again because the texts have
// changed.
void PunchClockViewTest::pauseTurnsIntoResumeAndEditModeRenamesTheEditCommand() {
    chooseProject(QStringLiteral("Website relaunch"));
    QTest::mouseClick(button("btnIn"), Qt::LeftButton);
    m_clock.advanceSecs(600);
    QPushButton* pause = button("btnPause");
    QCOMPARE(pause->text(), QStringLiteral("Pause"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(m_model->bPause);
    QCOMPARE(pause->text(), QStringLiteral("Resume"));
    QCOMPARE(m_view->action(QStringLiteral("Pause1"))->text(), QStringLiteral("Res&ume"));
    QCOMPARE(m_view->action(QStringLiteral("TrayPause1"))->text(), QStringLiteral("Res&ume"));
    QVERIFY(m_view->action(QStringLiteral("Pause1"))->isEnabled());
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Paused - Chronvale"));
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());

    // Resuming from the menu must bring back the same state as the button: punched in again, with
    // the Pause texts restored.
    m_clock.advanceSecs(300);
    m_view->action(QStringLiteral("Pause1"))->trigger(); // the Clock menu resumes as the button does
    QVERIFY(m_model->IsPunchedIn());
    QCOMPARE(pause->text(), QStringLiteral("Pause"));
    QCOMPARE(m_view->action(QStringLiteral("Pause1"))->text(), QStringLiteral("&Pause"));

    m_clock.advanceSecs(600);
    QTest::mouseClick(button("btnOut"), Qt::LeftButton);
    // After a punch out, the edit action toggles. Its first trigger enters edit mode with a save
    // text and an edit-mode title, and its second leaves edit mode and restores both without any
    // prompt.
    QAction* edit = m_view->action(QStringLiteral("Editlasttimecharge1"));
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->text(), QStringLiteral("&Edit last time charge"));
    edit->trigger();
    QCOMPARE(edit->text(), QStringLiteral("Save last time charge &edits"));
    QCOMPARE(m_view->windowTitle(), QStringLiteral("* Time Charge Edit Mode *"));
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    edit->trigger();
    QCOMPARE(edit->text(), QStringLiteral("&Edit last time charge"));
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Chronvale"));
    QVERIFY2(m_prompt.messages.isEmpty(), qPrintable(m_prompt.lastText()));
}

void PunchClockViewTest::keyboardPunchesAtOnceAndTheRunningChargeShowsEverywhere() {
    // An hour already charged today.
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, StartTime, EndTime) VALUES "
                              "('someone', 'ACME', 'WEB', ?, ?)"),
               {WallDateTime(QDate(2026, 3, 2), QTime(7, 0)), WallDateTime(QDate(2026, 3, 2), QTime(8, 0))});
    // The window must be active for the Alt keys to reach it.
    chooseProject(QStringLiteral("Website relaunch"));
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    // Checked straight after the key: a button's keyboard letter would click only 100 ms later.
    QTest::keyClick(m_view.get(), Qt::Key_I, Qt::AltModifier);
    // The charge started at 09:00 and is still open, so exactly one row has no EndTime.
    QVERIFY(m_model->IsPunchedIn());
    QCOMPARE(m_dm->scalar(QStringLiteral("SELECT COUNT(*) FROM TimeHist WHERE EndTime IS NULL")).toInt(), 1);

    auto* everySecond = m_view->findChild<QTimer*>(QStringLiteral("TimerRunningFigures"));
    QVERIFY(everySecond->isActive());
    QCOMPARE(everySecond->interval(), 1000);
    // 61 * 60 + 5 = 3665 s gives 01:01:05 for the running charge. The project and day totals add
    // the earlier hour from 07:00 to 08:00: 02:01:05.
    m_clock.advanceSecs(61 * 60 + 5);
    m_model->RunningFiguresTick(); // what the timer runs each second
    QCOMPARE(fieldText("edtTimeSpent"), QStringLiteral("01:01:05"));
    QCOMPARE(fieldText("edtProjTotal"), QStringLiteral("02:01:05"));
    QCOMPARE(fieldText("edtDayTotal"), QStringLiteral("02:01:05"));
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Website relaunch (in since 09:00) - Chronvale"));
    // The tray tooltip names the client and the project and gives the in time.
    const QString trayHint = m_view->findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"))->toolTip();
    QVERIFY2(trayHint.contains(QStringLiteral("Acme Corporation / Website relaunch")), qPrintable(trayHint));
    QVERIFY2(trayHint.contains(QStringLiteral("Punched in since 09:00")), qPrintable(trayHint));

    // In restarts the charge while several punch-ins are allowed; with one at a time it is off.
    QVERIFY(button("btnIn")->isEnabled());
    // With one punch-in at a time, both the In button and the In1 menu action are off while a
    // charge runs.
    m_config->AllowMultPunchIn = false;
    m_model->RefreshControls();
    QVERIFY(!button("btnIn")->isEnabled());
    QVERIFY(!m_view->action(QStringLiteral("In1"))->isEnabled());

    // Alt+O closes the charge at once. The title loses its running part, and the day total keeps
    // 02:01:05 because the clock did not move.
    QTest::keyClick(m_view.get(), Qt::Key_O, Qt::AltModifier);
    QVERIFY(!m_model->IsPunchedIn());
    QVERIFY(button("btnIn")->isEnabled());
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Chronvale"));
    QCOMPARE(fieldText("edtDayTotal"), QStringLiteral("02:01:05"));
    QVERIFY2(m_prompt.messages.isEmpty(), qPrintable(m_prompt.lastText()));
}

// The deposit is two hours, and one hour was charged on an earlier day, so the project's hours on
// every day count toward it, not today's alone.
void PunchClockViewTest::dayTotalTurnsRedWhenTheDepositIsUsedUp() {
    m_dm->exec(QStringLiteral("UPDATE Projects SET DepositHours = 2 WHERE ProjectID = 'WEB'"));
    m_dm->exec(QStringLiteral("INSERT INTO TimeHist (LoginID, ClientID, ProjectID, StartTime, EndTime) VALUES "
                              "('someone', 'ACME', 'WEB', ?, ?)"),
               {WallDateTime(QDate(2026, 2, 27), QTime(9, 0)), WallDateTime(QDate(2026, 2, 27), QTime(10, 0))});
    chooseProject(QStringLiteral("Website relaunch"));
    auto* dayTotal = m_view->findChild<QLineEdit*>(QStringLiteral("edtDayTotal"));
    QCOMPARE(dayTotal->styleSheet(), QString()); // no deposit used up: nothing red
    QTest::mouseClick(button("btnIn"), Qt::LeftButton);
    // After 59 minutes, 1:59 of 2:00 is used and the field stays uncoloured. One more minute uses
    // up the deposit, which adds a background colour and a tooltip naming the deposit.
    m_clock.advanceSecs(59 * 60);
    m_model->RunningFiguresTick();
    QCOMPARE(dayTotal->styleSheet(), QString());
    m_clock.advanceSecs(60);
    m_model->RunningFiguresTick(); // the running hour uses up the second deposit hour
    QVERIFY(dayTotal->styleSheet().contains(QStringLiteral("background")));
    QVERIFY2(dayTotal->toolTip().contains(QStringLiteral("deposit")), qPrintable(dayTotal->toolTip()));
}

void PunchClockViewTest::firstStartHintShowsUntilAClientExists() {
    // With no client left, UpdateAccounts shows the first-start hint. QTRY retries until it is
    // visible, since showing it may wait on the event loop.
    m_dm->exec(QStringLiteral("DELETE FROM Clients"));
    m_model->UpdateAccounts();
    auto* hint = m_view->findChild<QLabel*>(QStringLiteral("lblFirstClientHint"));
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Add your first client with +"));
    auto* client = m_view->findChild<QWidget*>(QStringLiteral("cboClient"));
    // The rows below move down once the layout has run.
    QTRY_COMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
    QVERIFY(hint->y() > client->y());

    // Once a client exists again, UpdateAccounts hides the hint at once; no retry is needed here.
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Corporation')"));
    m_model->UpdateAccounts();
    QVERIFY(!hint->isVisible());
}

// QTEST_MAIN creates the application object and runs each private slot between init and cleanup.
// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(PunchClockViewTest)
#include "PunchClockViewTest.moc"

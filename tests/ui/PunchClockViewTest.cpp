#include "app/DateTimeText.h"

#include "PunchClockViewFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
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

private:
    void chooseProject(const QString& description);
};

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
    const int row = combo->findText(description);
    QVERIFY(row > 0);
    combo->setCurrentIndex(row);
    emit combo->activated(row); // what the pop-up does when the user clicks the row
}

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

    QSqlQuery row = m_dm->exec(QStringLiteral("SELECT ClientID, ProjectID, StartTime, EndTime FROM TimeHist"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("ACME"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("WEB"));
    QCOMPARE(TDM::toDateTime(row.value(2)), WallDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    QCOMPARE(TDM::toDateTime(row.value(3)), WallDateTime(QDate(2026, 3, 2), QTime(9, 45)));
    QVERIFY(m_prompt.messages.isEmpty());
}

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
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES "
                              "('APP', 'Mobile app', 'ACME')"));
    m_model->UpdateAccounts();
    chooseProject(QStringLiteral("Website relaunch"));
    chooseProject(QStringLiteral("Mobile app"));
    auto* projects = m_view->findChild<QComboBox*>(QStringLiteral("cboProject"));
    auto* tasks = m_view->findChild<QComboBox*>(QStringLiteral("cboTask"));
    QTest::keyClick(tasks, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(m_config->CurrentProject, QStringLiteral("APP"));
    QTest::keyClick(tasks, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_config->CurrentProject, QStringLiteral("WEB"));
    QCOMPARE(projects->currentText(), QStringLiteral("Website relaunch"));
}

void PunchClockViewTest::minimumBillingAfterMidnightBillsFromTheInTime() {
    m_config->MinBill = 1;
    chooseProject(QStringLiteral("Website relaunch"));
    m_clock.set(QDateTime(QDate(2026, 3, 2), QTime(23, 59)));
    m_model->DateEdit1 = m_clock.today();
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnIn")), Qt::LeftButton);
    m_clock.set(QDateTime(QDate(2026, 3, 3), QTime(0, 1)));
    m_model->TotalsTimerTick(); // what the totals timer runs: the date rolls over
    QCOMPARE(m_model->DateEdit1, QDate(2026, 3, 3));

    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnOut")), Qt::LeftButton);
    QVERIFY2(m_prompt.messages.isEmpty(), qPrintable(m_prompt.lastText())); // one hour asks nothing
    QCOMPARE(m_view->findChild<QLineEdit*>(QStringLiteral("edtOut"))->text(), QStringLiteral("00:59:00"));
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
    m_config->PunchOutAfterXHours = 1;
    m_model->RefreshControls();
    chooseProject(QStringLiteral("Website relaunch"));
    QTest::mouseClick(m_view->findChild<QPushButton*>(QStringLiteral("btnIn")), Qt::LeftButton);
    auto* timer = m_view->findChild<QTimer*>(QStringLiteral("TimerPunchOutAfterXHours"));
    QVERIFY(timer->isActive());
    QTest::qWait(1000);
    const int remainingBefore = timer->remainingTime();
    QVERIFY(remainingBefore < 3600000 - 900);

    auto* in = m_view->findChild<QLineEdit*>(QStringLiteral("edtIn"));
    in->setFocus();
    in->selectAll();
    QTest::keyClicks(in, QStringLiteral("8:30"));
    QTest::keyClick(in, Qt::Key_Return);
    QCOMPARE(in->text(), QStringLiteral("08:30:00"));
    QVERIFY(timer->isActive());
    // A new count of a whole hour: more time left than before the in time was typed.
    QVERIFY2(timer->remainingTime() > remainingBefore, qPrintable(QString::number(timer->remainingTime())));
}

QTEST_MAIN(PunchClockViewTest)
#include "PunchClockViewTest.moc"

#include "app/TConfig.h"
#include "app/WorkstationLocale.h"
#include "clock/TfrmMain.h"
#include "clock/TfrmMainView.h"
#include "data/TDM.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "TempHome.h"
#include "TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

// The punch clock window on an SQLite database, driven through its buttons.
class PunchClockViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pickProjectPunchInAndOut();
    void typedOutTimeClosesTheCharge();
    void ctrlMinusInTheAccountPanelGoesBackToThePreviousProject();

private:
    void chooseProject(const QString& description);

    std::unique_ptr<TempHome> m_home;
    ScriptedPrompt m_prompt;
    FakeClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    WorkstationLocale m_savedLocale = WorkstationLocale::current();
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfrmMain> m_model;
    std::unique_ptr<TfrmMainView> m_view;
};

void PunchClockViewTest::init() {
    Q_INIT_RESOURCE(chronvale);
    WorkstationLocale locale = m_savedLocale;
    locale.longTimeFormat = QStringLiteral("HH:mm:ss");
    locale.timeSeparator = QLatin1Char(':');
    locale.twentyFourHour = true;
    WorkstationLocale::setCurrent(locale);
    m_home = std::make_unique<TempHome>();
    m_config = std::make_unique<TConfig>(m_prompt, m_clock);
    m_config->Initialize();
    m_database = std::make_unique<TestDatabase>(QStringLiteral("sqlite"), m_config->DataPath);
    m_database->applyTo(*m_config);
    m_dm = std::make_unique<TDM>(*m_config, m_prompt, m_clock);
    QVERIFY(m_dm->Initialize());
    m_dm->exec(QStringLiteral("INSERT INTO Clients (ClientID, Name) VALUES ('ACME', 'Acme Corporation')"));
    m_dm->exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description, ClientID) VALUES "
                              "('WEB', 'Website relaunch', 'ACME')"));
    m_model = std::make_unique<TfrmMain>(*m_config, m_prompt, m_clock);
    m_model->setDataModule(m_dm.get());
    m_view = std::make_unique<TfrmMainView>(*m_model, *m_config);
    m_model->Initialize({QStringLiteral("chronvale")}, {});
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void PunchClockViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_dm.reset();
    m_database.reset();
    m_config.reset();
    m_home.reset();
    WorkstationLocale::setCurrent(m_savedLocale);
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
    QCOMPARE(TDM::toDateTime(row.value(2)), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    QCOMPARE(TDM::toDateTime(row.value(3)), QDateTime(QDate(2026, 3, 2), QTime(9, 45)));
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
             QDateTime(QDate(2026, 3, 2), QTime(11, 15)));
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

QTEST_MAIN(PunchClockViewTest)
#include "PunchClockViewTest.moc"

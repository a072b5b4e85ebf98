#include "SecurityViewFixture.h"

#include "security/PasswordHash.h"
#include "security/TfrmLogin.h"
#include "security/TfrmLoginView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TfrmLoginViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstOkCreatesTheAdministratorAndTheNextLogsIn();
    void wrongPasswordKeepsTheWindowOpenAndCancelCloses();

private:
    void showWindow();
    void clickOk() { QTest::mouseClick(child<QPushButton>(m_view.get(), "btnOK"), Qt::LeftButton); }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    std::unique_ptr<TfrmLogin> m_model;
    std::unique_ptr<TfrmLoginView> m_view;
};

void TfrmLoginViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
}

void TfrmLoginViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_fixture.reset();
}

void TfrmLoginViewTest::showWindow() {
    m_model = std::make_unique<TfrmLogin>(*m_fixture->dm, m_fixture->prompt);
    m_view = std::make_unique<TfrmLoginView>(*m_model);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TfrmLoginViewTest::firstOkCreatesTheAdministratorAndTheNextLogsIn() {
    showWindow();
    auto* login = child<QComboBox>(m_view.get(), "cboLoginID");
    auto* password = child<QLineEdit>(m_view.get(), "edtPassword");
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Login Dialog"));
    QCOMPARE(login->currentText(), QStringLiteral("Administrator"));
    QCOMPARE(login->count(), 0);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->maxLength(), 10);
    QVERIFY(!child<QWidget>(m_view.get(), "lblLoginID")->isVisible());

    QTest::keyClicks(password, QStringLiteral("tulip"));
    clickOk();
    QCOMPARE(m_fixture->prompt.texts(), QStringList{QStringLiteral("Invalid Login.")});
    QVERIFY(m_view->isVisible());
    QCOMPARE(login->count(), 1);
    QCOMPARE(login->itemText(0), QStringLiteral("Administrator"));
    QVERIFY(password->text().isEmpty());
    QVERIFY(m_view->focusWidget() == login || login->isAncestorOf(m_view->focusWidget()));

    QTest::keyClicks(password, QStringLiteral("tulip"));
    clickOk();
    QCOMPARE(m_view->result(), int(QDialog::Accepted));
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_fixture->config->LoginID, QStringLiteral("Administrator"));
    QCOMPARE(m_fixture->config->SecurityLevel, QStringLiteral("A"));
    QVERIFY(PasswordHash::isHash(m_fixture->storedPassword(QStringLiteral("Administrator"))));
}

void TfrmLoginViewTest::wrongPasswordKeepsTheWindowOpenAndCancelCloses() {
    InsertLoginAccount(*m_fixture->dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    showWindow();
    auto* login = child<QComboBox>(m_view.get(), "cboLoginID");
    auto* password = child<QLineEdit>(m_view.get(), "edtPassword");
    login->setEditText(QStringLiteral("BOB"));
    QTest::keyClicks(password, QStringLiteral("bob-pw1"));
    clickOk();
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Invalid Password."));
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_view->focusWidget(), password);

    QTest::mouseClick(child<QPushButton>(m_view.get(), "btnCancel"), Qt::LeftButton);
    QCOMPARE(m_view->result(), int(QDialog::Rejected));
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_fixture->config->LoginID, QStringLiteral("desk"));
}

QTEST_MAIN(TfrmLoginViewTest)
#include "TfrmLoginViewTest.moc"

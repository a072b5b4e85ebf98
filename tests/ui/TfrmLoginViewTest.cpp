/*
 * Drives the login window over a new SecurityViewFixture for each test. showWindow builds a new
 * model and view each time it is called, so a second login in the same test gets its own window.
 * openChangePasswordWith replaces the fixture's window opener. The replacement opens the real
 * change-password dialog modally and answers it from a zero timer, because showModal blocks until
 * the dialog closes. The tests cover replacing the default password at first login, cancelling
 * that replacement, a wrong password followed by Cancel, and the keyboard conventions.
 */
#include "SecurityViewFixture.h"
#include "WindowConventions.h"

#include "security/PasswordHash.h"
#include "security/TfrmChangePasswordView.h"
#include "security/TfrmLogin.h"
#include "security/TfrmLoginView.h"

#include <QApplication>
#include <QTimer>
#include <functional>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TfrmLoginViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultPasswordMustBeReplacedAtTheFirstLogin();
    void cancelledReplacementFailsTheLogin();
    void wrongPasswordKeepsTheWindowOpenAndCancelCloses();
    void keepsTheKeyboardRules();

private:
    // Any earlier model and view are replaced. A failed exposure check returns only from this
    // helper.
    void showWindow();
    // The change-password window opens for real, and the user answers it with answer() once it is up.
    void openChangePasswordWith(std::function<void(QDialog*)> answer);
    void typeInto(QDialog* dialog, const char* field, const QString& text) {
        QTest::keyClicks(child<QLineEdit>(dialog, field), text);
    }
    // Presses OK on the window showWindow built last.
    void clickOk() { QTest::mouseClick(child<QPushButton>(m_view.get(), "btnOK"), Qt::LeftButton); }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    std::unique_ptr<TfrmLogin> m_model;
    std::unique_ptr<TfrmLoginView> m_view;
};

void TfrmLoginViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
}

void TfrmLoginViewTest::cleanup() {
    // The view was built on the model, and the model on the fixture's objects, so they are
    // destroyed in reverse order.
    m_view.reset();
    m_model.reset();
    m_fixture.reset();
}

void TfrmLoginViewTest::showWindow() {
    m_model = std::make_unique<TfrmLogin>(*m_fixture->dm, m_fixture->prompt, m_fixture->windows);
    m_view = std::make_unique<TfrmLoginView>(*m_model);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TfrmLoginViewTest::openChangePasswordWith(std::function<void(QDialog*)> answer) {
    // Other window names return false. For the change-password window, the answer is queued first
    // and then the dialog runs, and its result is returned to the model.
    m_fixture->windows.onOpen = [this, answer](const QString& window, const QVariantMap& arguments) {
        if (window != QLatin1String("openChangePassword"))
            return false;
        // The timer fires inside the dialog's modal loop. By then activeModalWidget is the dialog,
        // and if it is not, the run stops.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("the password change is not up");
            answer(dialog);
        });
        // The login ID and the replaceDefault flag come from the arguments the model passes, and
        // the login view is the dialog's parent.
        return TfrmChangePasswordView::showModal(
            *m_fixture->dm, m_fixture->prompt, arguments.value(QStringLiteral("loginId")).toString(),
            arguments.value(QStringLiteral("replaceDefault")).toBool(), m_view.get());
    };
}

void TfrmLoginViewTest::defaultPasswordMustBeReplacedAtTheFirstLogin() {
    // Twelve repeats of the 5-character "Lily-" make 60 characters, plus 4 gives 64, the length
    // that maxLength must allow.
    const QString newPassword = QStringLiteral("Lily-").repeated(12) + QStringLiteral("pw9!"); // 64 characters
    QString changeTitle;
    openChangePasswordWith([&](QDialog* dialog) {
        changeTitle = dialog->windowTitle();
        // The password just typed at login is typed again as the old one.
        typeInto(dialog, "edtOldPassword", QStringLiteral("tulip"));
        typeInto(dialog, "edtNewPassword", newPassword);
        typeInto(dialog, "edtConfirmPassword", newPassword);
        QTest::mouseClick(child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    showWindow();
    auto* login = child<QComboBox>(m_view.get(), "cboLoginID");
    auto* password = child<QLineEdit>(m_view.get(), "edtPassword");
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Log In"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(password->maxLength() >= 64);
    QVERIFY(!child<QWidget>(m_view.get(), "lblLoginID")->isVisible());
    // An empty table: the Administrator is offered and the password field has the focus.
    QCOMPARE(login->count(), 1);
    QCOMPARE(login->currentText(), QStringLiteral("Administrator"));
    QCOMPARE(m_view->focusWidget(), password);

    QTest::keyClicks(password, QStringLiteral("tulip"));
    clickOk();
    QCOMPARE(changeTitle, QStringLiteral("Change Password"));
    QVERIFY(m_fixture->prompt.messages.isEmpty());
    QCOMPARE(m_fixture->prompt.notices, QStringList{QStringLiteral("Password changed.")});
    QCOMPARE(m_view->result(), int(QDialog::Accepted));
    QVERIFY(m_model->Opened);
    QCOMPARE(m_model->Opened->LoginID, QStringLiteral("Administrator"));
    QCOMPARE(m_model->Opened->SecurityLevel, QStringLiteral("A"));
    // The window hands the session to its caller and leaves the program's as it is.
    QCOMPARE(m_fixture->session.LoginID, QStringLiteral("desk"));
    // The stored hash now verifies the 64-character password.
    QVERIFY(PasswordHash::verify(m_fixture->storedPassword(QStringLiteral("Administrator")), newPassword));

    // The next login types the whole new password and goes straight in.
    showWindow();
    // A new window is built, and the change-password window does not open again: the opener ran
    // only once across both logins.
    QTest::keyClicks(child<QLineEdit>(m_view.get(), "edtPassword"), newPassword);
    clickOk();
    QCOMPARE(m_view->result(), int(QDialog::Accepted));
    QVERIFY(m_model->Opened);
    QCOMPARE(m_model->Opened->LoginID, QStringLiteral("Administrator"));
    QCOMPARE(m_fixture->windows.opened.size(), 1);
}

void TfrmLoginViewTest::cancelledReplacementFailsTheLogin() {
    openChangePasswordWith(
        [](QDialog* dialog) { QTest::mouseClick(child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton); });
    // Saved now so that the fixture's session can be shown unchanged after the failed login.
    const QString level = m_fixture->session.SecurityLevel;
    showWindow();
    auto* password = child<QLineEdit>(m_view.get(), "edtPassword");
    QTest::keyClicks(password, QStringLiteral("tulip"));
    clickOk();
    // The replacement was asked for exactly once and then cancelled.
    QCOMPARE(m_fixture->windows.opened, QStringList{QStringLiteral("openChangePassword")});
    QVERIFY(m_view->isVisible());
    QVERIFY(!m_model->Opened);
    QCOMPARE(m_fixture->session.LoginID, QStringLiteral("desk"));
    QCOMPARE(m_fixture->session.SecurityLevel, level);
    // The next try types the password again, into the password field.
    QVERIFY(password->text().isEmpty());
    QCOMPARE(m_view->focusWidget(), password);
    // The stored password is still the default.
    QVERIFY(PasswordHash::verify(m_fixture->storedPassword(QStringLiteral("Administrator")), QStringLiteral("tulip")));
}

void TfrmLoginViewTest::wrongPasswordKeepsTheWindowOpenAndCancelCloses() {
    InsertLoginAccount(*m_fixture->dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    showWindow();
    auto* login = child<QComboBox>(m_view.get(), "cboLoginID");
    auto* password = child<QLineEdit>(m_view.get(), "edtPassword");
    // The stored password is "Bob-pw1". The typed one differs only in the case of its first letter
    // and must be refused.
    login->setEditText(QStringLiteral("BOB"));
    QTest::keyClicks(password, QStringLiteral("bob-pw1"));
    clickOk();
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Invalid Password."));
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_view->focusWidget(), password);
    QVERIFY(password->text().isEmpty());

    QTest::mouseClick(child<QPushButton>(m_view.get(), "btnCancel"), Qt::LeftButton);
    // Cancel rejects the dialog and leaves no opened session.
    QCOMPARE(m_view->result(), int(QDialog::Rejected));
    QVERIFY(!m_view->isVisible());
    QVERIFY(!m_model->Opened);
    QCOMPARE(m_fixture->session.LoginID, QStringLiteral("desk"));
}

void TfrmLoginViewTest::keepsTheKeyboardRules() {
    InsertLoginAccount(*m_fixture->dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    showWindow();
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
}

QTEST_MAIN(TfrmLoginViewTest)
#include "TfrmLoginViewTest.moc"

/*
 * The change-password dialog is tested through real key clicks and mouse clicks for a seeded
 * account "bob" whose password is "Bob-pw1". init builds a fixture, a model bound to that login
 * and a shown view before every test. The tests cover a refused mismatch followed by a successful
 * change, a cancel, and the keyboard rules. The result is read back from the Security table and
 * checked with PasswordHash::verify.
 */
#include "SecurityViewFixture.h"
#include "WindowConventions.h"

#include "security/PasswordHash.h"
#include "security/TfrmChangePassword.h"
#include "security/TfrmChangePasswordView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TfrmChangePasswordViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusesMismatchThenChangesThePassword();
    void cancelLeavesThePassword();
    void keepsTheKeyboardRules();

private:
    // The field is cleared first, so typing again replaces its text; the second confirmation entry
    // relies on this.
    void type(const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(m_view.get(), field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // A real mouse click makes the button emit clicked as it would for a user.
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(m_view.get(), button), Qt::LeftButton); }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    std::unique_ptr<TfrmChangePassword> m_model;
    std::unique_ptr<TfrmChangePasswordView> m_view;
};

void TfrmChangePasswordViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
    InsertLoginAccount(*m_fixture->dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    m_model = std::make_unique<TfrmChangePassword>(*m_fixture->dm, m_fixture->prompt, QStringLiteral("bob"));
    m_view = std::make_unique<TfrmChangePasswordView>(*m_model);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// The objects are torn down view first, then model, then fixture, because the view refers to the
// model and the model to the fixture's data module.
void TfrmChangePasswordViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_fixture.reset();
}

void TfrmChangePasswordViewTest::refusesMismatchThenChangesThePassword() {
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Change Password"));
    // All three fields hide what is typed and are capped at PasswordMaxLength.
    for (const char* field : {"edtOldPassword", "edtNewPassword", "edtConfirmPassword"}) {
        QCOMPARE(child<QLineEdit>(m_view.get(), field)->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(m_view.get(), field)->maxLength(), PasswordMaxLength);
    }
    type("edtOldPassword", QStringLiteral("Bob-pw1"));
    type("edtNewPassword", QStringLiteral("Next-pw2"));
    type("edtConfirmPassword", QStringLiteral("Next-pw3"));
    click("btnOK");
    // On a mismatch the dialog stays open and puts focus back on the new password field.
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Passwords do not match."));
    QVERIFY(m_view->isVisible());
    QCOMPARE(m_view->focusWidget(), child<QLineEdit>(m_view.get(), "edtNewPassword"));

    type("edtConfirmPassword", QStringLiteral("Next-pw2"));
    click("btnOK");
    // A notice in the main window, not a box to click away.
    QCOMPARE(m_fixture->prompt.notices, QStringList{QStringLiteral("Password changed.")});
    // The single message is the earlier mismatch complaint, so the success added a notice and no
    // message.
    QCOMPARE(m_fixture->prompt.messages.size(), 1);
    QCOMPARE(m_view->result(), int(QDialog::Accepted));
    QVERIFY(!m_view->isVisible());
    const QString stored = m_fixture->storedPassword(QStringLiteral("bob"));
    // The stored value verifies against the new password, and the plain text does not appear in
    // it.
    QVERIFY(PasswordHash::verify(stored, QStringLiteral("Next-pw2")));
    QVERIFY(!stored.contains(QLatin1String("Next-pw2")));
}

// Matching entries followed by Cancel reject the dialog, prompt nothing and leave the old password
// verifying.
void TfrmChangePasswordViewTest::cancelLeavesThePassword() {
    type("edtOldPassword", QStringLiteral("Bob-pw1"));
    type("edtNewPassword", QStringLiteral("Next-pw2"));
    type("edtConfirmPassword", QStringLiteral("Next-pw2"));
    click("btnCancel");
    QCOMPARE(m_view->result(), int(QDialog::Rejected));
    QVERIFY(m_fixture->prompt.messages.isEmpty());
    QVERIFY(PasswordHash::verify(m_fixture->storedPassword(QStringLiteral("bob")), QStringLiteral("Bob-pw1")));
}

void TfrmChangePasswordViewTest::keepsTheKeyboardRules() {
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
}

QTEST_MAIN(TfrmChangePasswordViewTest)
#include "TfrmChangePasswordViewTest.moc"

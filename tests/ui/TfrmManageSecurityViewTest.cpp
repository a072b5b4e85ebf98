/*
 * Tests the login security window over a fixture database seeded with two accounts: Administrator
 * at level A and bob at level U. The helpers w, click and listed find widgets by object name,
 * click buttons and read the login list. Each test builds a fresh model and view in init.
 * Confirmations are scripted by queuing PromptButton answers on the fixture's prompt before the
 * click that asks for them. Passwords are checked through PasswordHash::verify against the stored
 * value, never by comparing text.
 */
#include "SecurityViewFixture.h"
#include "WindowConventions.h"

#include "security/PasswordHash.h"
#include "security/TfrmManageSecurity.h"
#include "security/TfrmManageSecurityView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TfrmManageSecurityViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createsALoginThroughTheButtons();
    void deletesAndAsksBeforeClosingWithUnsavedChanges();
    void showsLevelsByNameAndKeepsTheKeyboardRules();

private:
    // Defaults to QPushButton, so w("btnSave") finds a button and other widget types are named
    // explicitly.
    template <typename Widget = QPushButton> Widget* w(const char* name) { return child<Widget>(m_view.get(), name); }
    // Clicks the left mouse button at the centre of the named button.
    void click(const char* button) { QTest::mouseClick(w(button), Qt::LeftButton); }
    // Reads the login combobox items in the order they are shown.
    QStringList listed() {
        QStringList items;
        for (int i = 0; i < w<QComboBox>("cboLoginID")->count(); ++i)
            items << w<QComboBox>("cboLoginID")->itemText(i);
        return items;
    }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    std::unique_ptr<TfrmManageSecurity> m_model;
    std::unique_ptr<TfrmManageSecurityView> m_view;
};

void TfrmManageSecurityViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
    InsertLoginAccount(*m_fixture->dm, QStringLiteral("Administrator"), QStringLiteral("tulip"), QStringLiteral("A"));
    InsertLoginAccount(*m_fixture->dm, QStringLiteral("bob"), QStringLiteral("Bob-pw1"), QStringLiteral("U"));
    m_model = std::make_unique<TfrmManageSecurity>(*m_fixture->dm, m_fixture->prompt);
    m_view = std::make_unique<TfrmManageSecurityView>(*m_model);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TfrmManageSecurityViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_fixture.reset();
}

// The first login is selected at start, with its level shown, an empty read-only password and Save
// disabled. New swaps the login combobox for a 15-character edit field. Save becomes enabled only
// after a name is entered and the field is left. The new login is then listed and selected, and
// its stored password verifies without containing the plain text.
void TfrmManageSecurityViewTest::createsALoginThroughTheButtons() {
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Manage Security"));
    QCOMPARE(listed(), (QStringList{QStringLiteral("Administrator"), QStringLiteral("bob")}));
    QCOMPARE(w<QComboBox>("cboLoginID")->currentText(), QStringLiteral("Administrator"));
    QCOMPARE(w<QComboBox>("cboLevel")->currentText(), QStringLiteral("Administrator"));
    QVERIFY(w<QLineEdit>("edtPassword")->text().isEmpty());
    QVERIFY(w<QLineEdit>("edtPassword")->isReadOnly());
    QVERIFY(!w("btnSave")->isEnabled());
    QVERIFY(w("btnEdit")->isEnabled());

    click("btnNew");
    QVERIFY(w<QLineEdit>("edtLoginID")->isVisible());
    QVERIFY(!w<QComboBox>("cboLoginID")->isVisible());
    QCOMPARE(w<QLineEdit>("edtLoginID")->maxLength(), 15);
    QVERIFY(!w("btnSave")->isEnabled());
    QTest::keyClicks(w<QLineEdit>("edtLoginID"), QStringLiteral("dora"));
    QTest::keyClick(w<QLineEdit>("edtLoginID"), Qt::Key_Return); // leaves the field
    QVERIFY(w("btnSave")->isEnabled());
    QVERIFY(!w<QLineEdit>("edtPassword")->isReadOnly());
    QTest::keyClicks(w<QLineEdit>("edtPassword"), QStringLiteral("Dora-pw1"));
    QTest::keyClick(w<QComboBox>("cboLevel"), Qt::Key_M); // the letter picks "Manager"
    click("btnSave");

    QVERIFY(m_fixture->prompt.messages.isEmpty());
    QVERIFY(!w<QLineEdit>("edtLoginID")->isVisible());
    QCOMPARE(listed(), (QStringList{QStringLiteral("Administrator"), QStringLiteral("bob"), QStringLiteral("dora")}));
    QCOMPARE(w<QComboBox>("cboLoginID")->currentText(), QStringLiteral("dora"));
    QVERIFY(w<QLineEdit>("edtPassword")->text().isEmpty());
    QVERIFY(!w("btnSave")->isEnabled());
    const QString stored = m_fixture->storedPassword(QStringLiteral("dora"));
    // Verifying against the stored value, together with the next check, shows that the password
    // was hashed and not kept as entered.
    QVERIFY(PasswordHash::verify(stored, QStringLiteral("Dora-pw1")));
    QVERIFY(!stored.contains(QLatin1String("Dora-pw1")));

    // Picking another login shows its level.
    w<QComboBox>("cboLoginID")->setFocus();
    // The logins are listed Administrator, bob, dora, so Up from dora selects bob, and the level
    // box follows with bob's level.
    QTest::keyClick(w<QComboBox>("cboLoginID"), Qt::Key_Up);
    QCOMPARE(w<QComboBox>("cboLoginID")->currentText(), QStringLiteral("bob"));
    QCOMPARE(w<QComboBox>("cboLevel")->currentText(), QStringLiteral("User"));
}

// Deletes the current login, Administrator, after a Yes, which leaves bob selected. It then edits
// bob's level and presses OK twice. Cancel on "Save changes?" keeps the window open, and Yes saves
// level M and closes. Bob's password must still verify afterwards.
void TfrmManageSecurityViewTest::deletesAndAsksBeforeClosingWithUnsavedChanges() {
    ScriptedPrompt& prompt = m_fixture->prompt;
    prompt.answers.enqueue(PromptButton::Yes);
    click("btnDelete");
    QCOMPARE(prompt.lastText(), QStringLiteral("Are you sure you want to delete this LoginID?"));
    QCOMPARE(listed(), QStringList{QStringLiteral("bob")});
    QCOMPARE(w<QComboBox>("cboLoginID")->currentText(), QStringLiteral("bob"));
    QVERIFY(!m_fixture->dm->hasRow(QStringLiteral("SELECT LoginID FROM Security WHERE LoginID = 'Administrator'")));

    click("btnEdit");
    QVERIFY(w("btnSave")->isEnabled());
    QTest::keyClick(w<QComboBox>("cboLevel"), Qt::Key_M); // the letter picks "Manager"
    // Cancel here must abort the close entirely, not discard the change.
    prompt.answers.enqueue(PromptButton::Cancel);
    click("btnOK");
    QCOMPARE(prompt.lastText(), QStringLiteral("Save changes?"));
    QVERIFY(m_view->isVisible());

    prompt.answers.enqueue(PromptButton::Yes);
    click("btnOK");
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_fixture->dm->scalar(QStringLiteral("SELECT Level FROM Security WHERE LoginID = 'bob'")).toString(),
             QStringLiteral("M"));
    QVERIFY(PasswordHash::verify(m_fixture->storedPassword(QStringLiteral("bob")), QStringLiteral("Bob-pw1")));
}

// The level box starts with an empty entry, followed by the three level names. The login label's
// buddy moves from the combobox to the edit field after New, so its mnemonic reaches whichever
// field is visible. The keyboard rules are checked in both states. Joining the lists makes a
// failure print every problem at once.
void TfrmManageSecurityViewTest::showsLevelsByNameAndKeepsTheKeyboardRules() {
    QStringList levels;
    for (int i = 0; i < w<QComboBox>("cboLevel")->count(); ++i)
        levels << w<QComboBox>("cboLevel")->itemText(i);
    QCOMPARE(levels, (QStringList{QString(), QStringLiteral("Administrator"), QStringLiteral("Manager"),
                                  QStringLiteral("User")}));
    auto* label = w<QLabel>("lblLoginID");
    QCOMPARE(label->buddy(), w<QComboBox>("cboLoginID"));
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()).join(QLatin1Char('\n')), QString());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()).join(QLatin1Char('\n')), QString());
    click("btnNew");
    QCOMPARE(label->buddy(), w<QLineEdit>("edtLoginID"));
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()).join(QLatin1Char('\n')), QString());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()).join(QLatin1Char('\n')), QString());
}

QTEST_MAIN(TfrmManageSecurityViewTest)
#include "TfrmManageSecurityViewTest.moc"

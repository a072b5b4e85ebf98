/*
 * Each test slot runs on a freshly built stack. init makes a temporary home, a scripted prompt, a
 * config initialised over them, the data module, the mail object and the options model, then shows
 * the view over that model and waits until it is exposed. The tests reach widgets only by object
 * name and read the outcome back from the config and from the messages the scripted prompt
 * recorded.
 */
#include "options/TfrmOptionsView.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "comm/TMail.h"
#include "data/TDM.h"
#include "options/TfrmOptions.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Smoke paths of the options dialog on its Network page.
class TfrmOptionsViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_home = std::make_unique<TempHome>();
        m_prompt = std::make_unique<ScriptedPrompt>();
        m_config = std::make_unique<TConfig>(*m_prompt, m_clock);
        // Initialize runs before TDM, TMail and the model are built over this config.
        m_config->Initialize();
        m_dm = std::make_unique<TDM>(*m_config, m_session, *m_prompt, m_windows,
                                     m_clock); // not connected: Network page only
        m_mail = std::make_unique<TMail>(m_config->MailServer);
        m_model = std::make_unique<TfrmOptions>(*m_config, *m_dm, *m_mail, *m_prompt, m_windows);
        m_view = std::make_unique<TfrmOptionsView>(*m_model);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // The view goes first, then its model, then the objects the model was built on.
    void cleanup() {
        m_view.reset();
        m_model.reset();
        m_dm.reset();
        m_config.reset();
        m_prompt.reset();
        m_home.reset();
    }

    void showsTheNetworkPageAlone() {
        QCOMPARE(m_view->windowTitle(), QStringLiteral("Options"));
        auto* tabs = m_view->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Network"));
        // A fresh home gives the config's defaults, so these are the values a new installation
        // shows.
        QCOMPARE(edit("edtDatabase")->text(), QStringLiteral("chvd"));
        QCOMPARE(combo()->currentText(), QStringLiteral("sqlite"));
        QCOMPARE(edit("edtPassword")->echoMode(), QLineEdit::Password);
        // The ADO setup button follows the protocol pull-down: disabled for sqlite, enabled once
        // "ado" is chosen.
        QVERIFY(!button("btnSetupADO")->isEnabled());
        combo()->setCurrentText(QStringLiteral("ado"));
        QVERIFY(button("btnSetupADO")->isEnabled());
    }

    void refusedPortKeepsTheDialogOpenWithTheFieldSelected() {
        QLineEdit* port = edit("edtPort");
        port->selectAll();
        // The port text is selected first, so the typed "54x" replaces the whole field.
        QTest::keyClicks(port, QStringLiteral("54x"));
        QTest::mouseClick(button("btnOK"), Qt::LeftButton);
        QVERIFY(m_view->isVisible());
        // The refusal goes through the prompt, the dialog stays up, and the bad text is selected
        // again so it can be retyped.
        QCOMPARE(m_prompt->lastText(), QStringLiteral("54x is not a valid port number."));
        QCOMPARE(port->selectedText(), QStringLiteral("54x"));
        // The config keeps its old port because nothing is stored while a field is refused.
        QCOMPARE(m_config->ServerPort, QStringLiteral("0"));
    }

    void okStoresTheTypedSettings() {
        QLineEdit* database = edit("edtDatabase");
        database->selectAll();
        QTest::keyClicks(database, QStringLiteral("firm"));
        QTest::mouseClick(button("btnOK"), Qt::LeftButton);
        QCOMPARE(m_view->result(), int(QDialog::Accepted));
        QCOMPARE(m_config->DataBaseName, QStringLiteral("firm"));
        // An accepted OK must leave no message in the prompt.
        QVERIFY(m_prompt->messages.isEmpty());
    }

private:
    // These lookups depend on the object names in the view; renaming a widget there breaks them.
    QLineEdit* edit(const char* name) const { return m_view->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QComboBox* combo() const { return m_view->findChild<QComboBox*>(QStringLiteral("cboProtocol")); }
    QPushButton* button(const char* name) const { return m_view->findChild<QPushButton*>(QString::fromLatin1(name)); }

    FakeClock m_clock;
    ScriptedWindows m_windows;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<TConfig> m_config;
    // The session is passed to TDM by reference, so it must outlive m_dm.
    Session m_session = Session::OfDesktopUser();
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TMail> m_mail;
    std::unique_ptr<TfrmOptions> m_model;
    std::unique_ptr<TfrmOptionsView> m_view;
};

// QTEST_MAIN creates the application and runs the slots; the .moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TfrmOptionsViewTest)
#include "TfrmOptionsView.moc"

/*
 * Builds a temporary home, a TConfig, a TfrmMain model and a TfrmMainView over that model, then
 * drives the window through its actions, widgets and keys. init gives every test slot fresh
 * objects, and cleanup destroys them before the next slot runs. The view reads from the model and
 * the config, so the model's RefreshControls is how a changed setting reaches the screen. Most
 * tests therefore set config fields first and call RefreshControls before they check the widgets.
 * Prompts, other windows and time come from the scripted and fake helpers, so nothing waits on a
 * person or the real clock.
 */
#include "clock/TfrmMainView.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "clock/TfrmMain.h"

#include "FakeClock.h"
#include "ScriptedPrompt.h"
#include "ScriptedWindows.h"
#include "TempHome.h"
#include "WindowConventions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

// The punch clock window driven through its widgets.
class TfrmMainViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menusCarryTheirCaptionsAndShortcuts();
    void exitClosesTheWindowAndRunsTheShutdown();
    void trayOptionHidesInsteadOfClosing();
    void termsAndHiddenRowsRelabelAndCloseUp();
    void languageFileTranslatesByComponentName();
    void shortcutsWorkFromTextFieldsAndCaptionsFollowTheModel();
    void keyboardLettersAndTabOrderFollowTheWindow();
    void tabOrderFollowsTheRowOrderSetting_data();
    void tabOrderFollowsTheRowOrderSetting();

private:
    // Created before the config and released after it, so everything built in init exists only
    // while the temporary home does.
    std::unique_ptr<TempHome> m_home;
    ScriptedPrompt m_prompt;
    ScriptedWindows m_windows;
    FakeClock m_clock;
    std::unique_ptr<TConfig> m_config;
    // Each test object starts with the desktop user's session; the model takes it by reference.
    Session m_session = Session::OfDesktopUser();
    std::unique_ptr<TfrmMain> m_model;
    std::unique_ptr<TfrmMainView> m_view;
};

// The order matters because each object takes references to the ones before it. The config must be
// initialized before the model reads it, and the model must exist before the view binds to it.
void TfrmMainViewTest::init() {
    // Registers the chronvale resource bundle so that resource paths used by the window can be
    // found when it is built.
    Q_INIT_RESOURCE(chronvale);
    m_home = std::make_unique<TempHome>();
    m_config = std::make_unique<TConfig>(m_prompt, m_clock);
    m_config->Initialize();
    m_model = std::make_unique<TfrmMain>(*m_config, m_session, m_prompt, m_windows, m_clock);
    m_view = std::make_unique<TfrmMainView>(*m_model, *m_config);
    // Pushes the model's state into the view once before it is shown, so the first frame already
    // matches the settings.
    m_model->RefreshControls();
    m_view->show();
    // Fails the slot right here if the window never appears, because the later focus and geometry
    // checks need a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// The view is destroyed before the model and the config because it holds references to both;
// releasing them in the other order would leave those references dangling.
void TfrmMainViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_config.reset();
    m_home.reset();
}

// Compares the menu bar's top-level titles in order, with the & mnemonic markers included, so any
// rename or reordering is caught.
void TfrmMainViewTest::menusCarryTheirCaptionsAndShortcuts() {
    const QStringList menus{QStringLiteral("&File"), QStringLiteral("&Clock"), QStringLiteral("&View"),
                            QStringLiteral("&Tools"), QStringLiteral("&Help")};
    QStringList shown;
    for (QAction* action : m_view->menuBar()->actions())
        shown << action->text();
    QCOMPARE(shown, menus);
    QCOMPARE(m_view->action(QStringLiteral("Exit1"))->text(), QStringLiteral("E&xit"));
    QCOMPARE(m_view->action(QStringLiteral("TimesheetEntry1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    QCOMPARE(m_view->action(QStringLiteral("Pause1"))->shortcut(), QKeySequence(QStringLiteral("Alt+P")));
    // These two actions start out disabled and hidden in a fresh configuration.
    QVERIFY(!m_view->action(QStringLiteral("Syncwithapp1"))->isEnabled());
    QVERIFY(!m_view->action(QStringLiteral("ManageInvoices1"))->isVisible());
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Chronvale"));
}

// Even with MinimizeToTray set, Exit must shut the window down fully: the closing signal runs, the
// window hides and the model records ExitRequested.
void TfrmMainViewTest::exitClosesTheWindowAndRunsTheShutdown() {
    m_config->MinimizeToTray = true;
    bool shutdownRan = false;
    connect(m_view.get(), &TfrmMainView::closing, this, [&] { shutdownRan = true; });
    m_view->action(QStringLiteral("Exit1"))->trigger();
    QVERIFY(shutdownRan);
    QVERIFY(!m_view->isVisible());
    QVERIFY(m_model->ExitRequested);
}

// A plain close with MinimizeToTray set only hides the window: closing is never emitted, and
// restoreToFront shows the same window again.
void TfrmMainViewTest::trayOptionHidesInsteadOfClosing() {
    m_config->MinimizeToTray = true;
    bool shutdownRan = false;
    connect(m_view.get(), &TfrmMainView::closing, this, [&] { shutdownRan = true; });
    m_view->close();
    QVERIFY(!shutdownRan);
    QVERIFY(!m_view->isVisible());
    m_view->restoreToFront();
    QVERIFY(m_view->isVisible());
}

void TfrmMainViewTest::termsAndHiddenRowsRelabelAndCloseUp() {
    auto* client = m_view->findChild<QWidget*>(QStringLiteral("cboClient"));
    auto* project = m_view->findChild<QWidget*>(QStringLiteral("cboProject"));
    // Records the project row's position before the client row is hidden, so the later check can
    // show that the rows below moved up into the gap.
    const int projectTop = project->y();
    m_config->ProjectTerm = QStringLiteral("Job");
    m_config->ClientVis = false;
    m_model->RefreshControls();
    // QTRY_VERIFY retries until its timeout because the hide and the relayout can take effect
    // after the event loop runs.
    QTRY_VERIFY(!client->isVisible());
    // The renamed term gets a & mnemonic in front of it, so "Job" shows as "&Job".
    QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("lblProject"))->text(), QStringLiteral("&Job"));
    QTRY_VERIFY(project->y() < projectTop);
}

// The language file is matched to widgets and actions by object name, as the checks on Exit1,
// btnIn and the first menu title show.
void TfrmMainViewTest::languageFileTranslatesByComponentName() {
    const QString file = QStringLiteral(CHV_SOURCE_DIR "/languages/Deutsch.lng");
    // CHV_SOURCE_DIR is a compile-time path; stopping here gives a clear failure if the file is
    // missing, rather than a confusing caption mismatch below.
    QVERIFY(QFile::exists(file));
    TLocalizer localizer;
    localizer.LanguageFile = file;
    localizer.TranslateForm(m_view.get());
    QCOMPARE(m_view->action(QStringLiteral("Exit1"))->text(), QStringLiteral("&Beenden"));
    QCOMPARE(m_view->findChild<QPushButton*>(QStringLiteral("btnIn"))->text(), QStringLiteral("&Ein"));
    QCOMPARE(m_view->menuBar()->actions().first()->text(), QStringLiteral("&Datei"));
}

void TfrmMainViewTest::shortcutsWorkFromTextFieldsAndCaptionsFollowTheModel() {
    // A text field takes Ctrl+E (end of line) for its own editing; the window's command comes first.
    int expenses = 0;
    connect(m_view->action(QStringLiteral("ManageExpenses1")), &QAction::triggered, this, [&] { ++expenses; });
    auto* in = m_view->findChild<QLineEdit*>(QStringLiteral("edtIn"));
    // The window has to be active and the field focused, so the key press takes the same shortcut
    // path it would for a user typing in the field.
    m_view->activateWindow();
    in->setFocus();
    QTest::keyClick(in, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(expenses, 1);
    // A caption the model changes reaches the menu, and a translated one stays until then.
    m_model->command(QStringLiteral("Pause1")).caption = QStringLiteral("Resume");
    m_model->RefreshControls();
    QCOMPARE(m_view->action(QStringLiteral("Pause1"))->text(), QStringLiteral("Resume"));
    QCOMPARE(m_view->action(QStringLiteral("Exit1"))->text(), QStringLiteral("E&xit"));
    QCOMPARE(m_view->findChild<QLabel*>(QStringLiteral("lblTask"))->text(), QStringLiteral("T&ask"));
}

// Both WindowConventions checks return a list of problems, so an empty list means no clashing
// mnemonic letters and no tab-order faults.
void TfrmMainViewTest::keyboardLettersAndTabOrderFollowTheWindow() {
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
    const QStringList order = WindowConventions::tabOrder(m_view.get());
    QCOMPARE(order.mid(0, 2), (QStringList{QStringLiteral("DateEdit1"), QStringLiteral("cboClient")}));
}

// Each row sets the three term ranks and two visibility flags, then lists the first tab stops
// expected. In the second row, project rank 1 and task rank 3 with the client hidden give
// cboProject, btnNewProject, cboTask, btnNewTask. With the item row also hidden, btnIn follows
// directly.
void TfrmMainViewTest::tabOrderFollowsTheRowOrderSetting_data() {
    QTest::addColumn<int>("clientRank");
    QTest::addColumn<int>("projectRank");
    QTest::addColumn<int>("taskRank");
    QTest::addColumn<bool>("clientShown");
    QTest::addColumn<bool>("itemShown");
    QTest::addColumn<QStringList>("firstStops");
    QTest::newRow("task, project, client") << 3 << 2 << 1 << true << true
                                           << QStringList{QStringLiteral("DateEdit1"), QStringLiteral("cboTask"),
                                                          QStringLiteral("btnNewTask"), QStringLiteral("cboProject")};
    QTest::newRow("project first, no client, no item")
        << 2 << 1 << 3 << false << false
        << QStringList{QStringLiteral("DateEdit1"), QStringLiteral("cboProject"), QStringLiteral("btnNewProject"),
                       QStringLiteral("cboTask"),   QStringLiteral("btnNewTask"), QStringLiteral("btnIn")};
}

// Applies one data row to the config and refreshes through the model. It then checks that the
// reordered rows still have no convention faults and start with the expected stops.
void TfrmMainViewTest::tabOrderFollowsTheRowOrderSetting() {
    QFETCH(int, clientRank);
    QFETCH(int, projectRank);
    QFETCH(int, taskRank);
    QFETCH(bool, clientShown);
    QFETCH(bool, itemShown);
    QFETCH(QStringList, firstStops);
    m_config->ClientRank = clientRank;
    m_config->ProjRank = projectRank;
    m_config->TaskRank = taskRank;
    m_config->ClientVis = clientShown;
    m_config->ItemVis = itemShown;
    m_model->RefreshControls();
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrder(m_view.get()).mid(0, firstStops.size()), firstStops);
}

// Expands to a main function that creates the application and runs every private slot; the moc
// include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TfrmMainViewTest)
#include "TfrmMainViewTest.moc"

/*
 * Exercises the window that assigns project accounts to logins, on a database from
 * SecurityViewFixture. init seeds two logins, three projects and the one assignment bob/P3, then
 * builds the model in atProject mode and shows the view. Tests send drag-and-drop, context-menu
 * and key events to the widgets, and check the result both in the tree and in the UserProjects
 * table through stored(). Any confirmation the window asks for is answered by queuing a
 * PromptButton on the fixture's ScriptedPrompt before the action runs.
 */
#include "SecurityViewFixture.h"
#include "WindowConventions.h"

#include "records/TfrmManageEmployeeAccounts.h"
#include "records/TfrmManageEmployeeAccountsView.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// The user-assignment window on a fresh SQLite database: drops onto the tree, the pop-up menu, the keys.
class TfrmManageEmployeeAccountsViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dropOnALoginAssignsTheDraggedAccounts();
    void dropsElsewhereDoNothing();
    void popupMenuAndDeleteKeyRemoveAnAssignment();
    void assignButtonWorksFromTheKeyboard();
    void keepsTheKeyboardRules();

private:
    // Returns every UserProjects row as "login/project", sorted by both columns, so comparisons do
    // not depend on insertion order; for example, the seed alone gives {"bob/P3"}.
    QStringList stored() {
        QStringList rows;
        QSqlQuery query = m_fixture->dm->exec(
            QStringLiteral("SELECT LoginID, ProjectID FROM UserProjects ORDER BY LoginID, ProjectID"));
        while (query.next())
            rows << query.value(0).toString() + QLatin1Char('/') + query.value(1).toString();
        return rows;
    }
    // Selects the rows of the account list and drops its drag data at the point of the tree.
    static bool drop(QWidget* view, const QStringList& accounts, const QPoint& at, const QMimeData* data = nullptr) {
        auto* list = child<QListWidget>(view, "lbAccounts");
        list->clearSelection();
        QModelIndexList indexes;
        for (const QString& account : accounts) {
            QListWidgetItem* item = list->findItems(account, Qt::MatchExactly).value(0);
            item->setSelected(true);
            indexes << list->indexFromItem(item);
        }
        // When the caller passes its own data, nothing is created here and the caller keeps
        // ownership. Otherwise the list model's drag data is owned by this pointer and freed when
        // drop returns.
        std::unique_ptr<QMimeData> dragged(data ? nullptr : list->model()->mimeData(indexes));
        const QMimeData* payload = data ? data : dragged.get();
        // The events go to the tree's viewport, which is where an item view receives drags and
        // where visualItemRect coordinates apply.
        QWidget* viewport = child<QTreeWidget>(view, "tvUsers")->viewport();
        // Sends the full enter, move and drop sequence a real drag produces. A view that rejects
        // the move never gets a meaningful drop.
        QDragEnterEvent enter(at, Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QDropEvent dropped(at, Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dropped);
        // True only when both the move and the drop were accepted, so a refused target shows up as
        // false.
        return move.isAccepted() && dropped.isAccepted();
    }
    // The centre of the item's rectangle, in viewport coordinates, which is the point the drop
    // events are sent to.
    static QPoint centreOf(QTreeWidget* tree, QTreeWidgetItem* item) { return tree->visualItemRect(item).center(); }
    // With CHV_SCREENSHOT_DIR set, the window is saved there as a picture for a look at the layout.
    static void snapshot(QWidget* window, const QString& name) {
        const QString folder = qEnvironmentVariable("CHV_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<SecurityViewFixture> m_fixture;
    std::unique_ptr<TfrmManageEmployeeAccounts> m_model;
    std::unique_ptr<TfrmManageEmployeeAccountsView> m_view;
};

void TfrmManageEmployeeAccountsViewTest::init() {
    m_fixture = std::make_unique<SecurityViewFixture>();
    TDM& dm = *m_fixture->dm;
    // Two logins give the tree two top-level nodes: alice at index 0 and bob at index 1.
    for (const char* login : {"alice", "bob"})
        dm.exec(QStringLiteral("INSERT INTO Users (LoginID) VALUES (?)"), {QString::fromLatin1(login)});
    for (const char* project : {"P1", "P2", "P3"})
        dm.exec(QStringLiteral("INSERT INTO Projects (ProjectID, Description) VALUES (?, 'x')"),
                {QString::fromLatin1(project)});
    // One assignment exists before the window opens, so bob starts with the child P3 and the tests
    // can tell old rows from new ones.
    dm.exec(QStringLiteral("INSERT INTO UserProjects (LoginID, ProjectID) VALUES ('bob', 'P3')"));
    // In atProject mode the window lists projects as the accounts, as the title and label checks
    // in the first test confirm.
    m_model = std::make_unique<TfrmManageEmployeeAccounts>(*m_fixture->config, dm, m_fixture->prompt, atProject);
    m_view = std::make_unique<TfrmManageEmployeeAccountsView>(*m_model, m_fixture->prompt);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TfrmManageEmployeeAccountsViewTest::cleanup() {
    m_view.reset();
    m_model.reset();
    m_fixture.reset();
}

// Checks the seeded tree first, then drops P1 and P2 on alice. Alice must gain two children and be
// expanded, and exactly the two new rows must be stored beside bob/P3.
void TfrmManageEmployeeAccountsViewTest::dropOnALoginAssignsTheDraggedAccounts() {
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Manage User Projects"));
    QCOMPARE(child<QLabel>(m_view.get(), "lblAccount")->text(), QStringLiteral("Projects"));
    auto* tree = child<QTreeWidget>(m_view.get(), "tvUsers");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("P3"));

    QVERIFY(drop(m_view.get(), {QStringLiteral("P1"), QStringLiteral("P2")}, centreOf(tree, tree->topLevelItem(0))));
    QTreeWidgetItem* alice = tree->topLevelItem(0);
    QCOMPARE(alice->childCount(), 2);
    QVERIFY(alice->isExpanded());
    QCOMPARE(stored(), (QStringList{QStringLiteral("alice/P1"), QStringLiteral("alice/P2"), QStringLiteral("bob/P3")}));
    snapshot(m_view.get(), QStringLiteral("assignments"));
    // If any message was shown, the failure reports the last message text.
    QVERIFY2(m_fixture->prompt.messages.isEmpty(), qPrintable(m_fixture->prompt.lastText()));
}

void TfrmManageEmployeeAccountsViewTest::dropsElsewhereDoNothing() {
    auto* tree = child<QTreeWidget>(m_view.get(), "tvUsers");
    // Expanding makes bob's child P3 visible, so it has a rectangle that can be targeted.
    tree->expandAll();
    // Onto an account node, onto empty space, and a drag from outside the list onto a login.
    QVERIFY(!drop(m_view.get(), {QStringLiteral("P1")}, centreOf(tree, tree->topLevelItem(1)->child(0))));
    // A point five pixels above the bottom of the viewport, below the login and account rows.
    QVERIFY(!drop(m_view.get(), {QStringLiteral("P1")}, QPoint(10, tree->viewport()->height() - 5)));
    // Plain-text drag data lacks the list's own format, so the tree refuses it even over a valid
    // login.
    QMimeData foreign;
    foreign.setText(QStringLiteral("P1"));
    QVERIFY(!drop(m_view.get(), {QStringLiteral("P1")}, centreOf(tree, tree->topLevelItem(0)), &foreign));
    // After the three refused drops, only the seeded row remains and alice still has no children.
    QCOMPARE(stored(), QStringList{QStringLiteral("bob/P3")});
    QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
}

void TfrmManageEmployeeAccountsViewTest::popupMenuAndDeleteKeyRemoveAnAssignment() {
    auto* tree = child<QTreeWidget>(m_view.get(), "tvUsers");
    // Gives alice the children P1 and P2, so there is an assignment to remove.
    QVERIFY(drop(m_view.get(), {QStringLiteral("P1"), QStringLiteral("P2")}, centreOf(tree, tree->topLevelItem(0))));
    auto* menu = child<QMenu>(m_view.get(), "pmUsers");
    auto* remove = child<QAction>(m_view.get(), "Delete1");

    // A right click on a login node selects it but offers no menu.
    const QPoint onLogin = centreOf(tree, tree->topLevelItem(1));
    // The event carries the position in viewport coordinates and the same point mapped to global
    // screen coordinates.
    QContextMenuEvent onLoginClick(QContextMenuEvent::Mouse, onLogin, tree->viewport()->mapToGlobal(onLogin));
    QCoreApplication::sendEvent(tree->viewport(), &onLoginClick);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
    QVERIFY(!menu->isVisible());
    QVERIFY(!remove->isEnabled());

    // On an account node: the node is selected and "&Delete" removes it after the Yes.
    const QPoint onAccount = centreOf(tree, tree->topLevelItem(0)->child(1));
    QContextMenuEvent onAccountClick(QContextMenuEvent::Mouse, onAccount, tree->viewport()->mapToGlobal(onAccount));
    QCoreApplication::sendEvent(tree->viewport(), &onAccountClick);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("P2"));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().value(0), remove);
    // The Yes must be queued before the trigger, because the scripted prompt answers from its
    // queue when the confirmation is asked.
    m_fixture->prompt.answers.enqueue(PromptButton::Yes);
    remove->trigger();
    // Closes the pop-up so it is not still open when the Delete key is sent to the tree below.
    menu->close();
    QCOMPARE(m_fixture->prompt.lastText(), QStringLiteral("Are you sure you wish to delete this item?"));
    QCOMPARE(stored(), (QStringList{QStringLiteral("alice/P1"), QStringLiteral("bob/P3")}));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);

    // The Delete key on the focused account node.
    tree->setFocus();
    // Bob's only child at this point is P3, so Delete removes the last seeded row and leaves
    // alice/P1.
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    m_fixture->prompt.answers.enqueue(PromptButton::Yes);
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(stored(), QStringList{QStringLiteral("alice/P1")});
    QCOMPARE(tree->topLevelItem(1)->childCount(), 0);
}

// The assign button stays disabled until a login is current in the tree and a row is current in
// the list. A space press on the focused button then assigns P1 to bob and leaves bob current.
void TfrmManageEmployeeAccountsViewTest::assignButtonWorksFromTheKeyboard() {
    auto* tree = child<QTreeWidget>(m_view.get(), "tvUsers");
    auto* list = child<QListWidget>(m_view.get(), "lbAccounts");
    auto* assign = child<QPushButton>(m_view.get(), "btnAssign");
    QVERIFY(!assign->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(1));
    list->setFocus();
    list->setCurrentRow(0); // P1
    QVERIFY(assign->isEnabled());
    assign->setFocus();
    QTest::keyClick(assign, Qt::Key_Space);
    QCOMPARE(stored(), (QStringList{QStringLiteral("bob/P1"), QStringLiteral("bob/P3")}));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
}

// Both convention checks must come back empty for the window as it first opens.
void TfrmManageEmployeeAccountsViewTest::keepsTheKeyboardRules() {
    QCOMPARE(WindowConventions::mnemonicClashes(m_view.get()), QStringList());
    QCOMPARE(WindowConventions::tabOrderFaults(m_view.get()), QStringList());
}

// Expands to the test's main function; the moc include is needed for the Q_OBJECT class in this
// file.
QTEST_MAIN(TfrmManageEmployeeAccountsViewTest)
#include "TfrmManageEmployeeAccountsViewTest.moc"

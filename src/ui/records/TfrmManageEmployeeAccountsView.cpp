/*
 * A window that assigns accounts to logins. It builds a tree of logins with their accounts and a
 * drag-only account list. bindModel forwards selection, expansion, selected accounts, Delete,
 * Assign and Help to the TfrmManageEmployeeAccounts model. Drops are handled by an event filter on
 * the tree's viewport. Each changed signal runs applyModel, which rebuilds the tree from the model
 * under m_applying, so the rebuild's own signals are not sent back. Window placement is restored
 * in the constructor and saved in done.
 */
#include "TfrmManageEmployeeAccountsView.h"

#include "AccountDragList.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"
#include "app/WindowPlacementApplier.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Buttons built from a Command have auto-default off. Enter therefore triggers only OK, which is
// made the default, and not whichever button has the focus.
QPushButton* button(const Command& command) {
    auto* push = new QPushButton(command.caption);
    push->setObjectName(command.name);
    push->setToolTip(command.hint);
    push->setAutoDefault(false);
    return push;
}

} // namespace

TfrmManageEmployeeAccountsView::TfrmManageEmployeeAccountsView(TfrmManageEmployeeAccounts& model, UserPrompt& prompt,
                                                               QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_prompt(prompt) {
    setObjectName(QStringLiteral("frmManageEmployeeAccounts"));
    setWindowTitle(m_model.Caption);
    buildFields();
    resize(560, 420);
    TranslateForm(this);
    bindModel();
    // bindModel runs before FormShow, so any changed emitted while the form loads already
    // refreshes the view. The explicit applyModel then covers a FormShow that emits nothing.
    m_model.FormShow();
    applyModel();
    try {
        // A placement that cannot be read only raises a warning; the window still opens.
        WindowPlacementApplier::restore(m_prompt, this, m_model.config().DefaultIniFile);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
}

void TfrmManageEmployeeAccountsView::buildFields() {
    m_tvUsers = new QTreeWidget;
    m_tvUsers->setObjectName(QStringLiteral("tvUsers"));
    m_tvUsers->setHeaderHidden(true);
    m_tvUsers->setColumnCount(1);
    m_tvUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    // Drag events arrive at the viewport, so the filter is installed there. The filter consumes
    // every drag event, so the tree's own drop handling never runs.
    m_tvUsers->setAcceptDrops(true);
    m_tvUsers->viewport()->setAcceptDrops(true);
    m_tvUsers->viewport()->installEventFilter(this);
    m_tvUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lbAccounts = new AccountDragList;
    m_lbAccounts->setObjectName(QStringLiteral("lbAccounts"));
    m_lbAccounts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list is drag-only and copies, so dragged accounts stay in the list.
    m_lbAccounts->setDragEnabled(true);
    m_lbAccounts->setDragDropMode(QAbstractItemView::DragOnly);
    m_lbAccounts->setDefaultDropAction(Qt::CopyAction);

    m_lblUsers = new QLabel(m_model.lblUsers.text);
    m_lblUsers->setObjectName(QStringLiteral("lblUsers"));
    m_lblUsers->setBuddy(m_tvUsers);
    m_lblAccount = new QLabel(m_model.lblAccount.text);
    m_lblAccount->setObjectName(QStringLiteral("lblAccount"));
    m_lblAccount->setBuddy(m_lbAccounts);

    m_pmUsers = new QMenu(this);
    m_pmUsers->setObjectName(QStringLiteral("pmUsers"));
    m_Delete1 = new QAction(m_model.Delete1.caption, this);
    m_Delete1->setObjectName(m_model.Delete1.name);
    m_Delete1->setShortcut(QKeySequence(m_model.Delete1.shortcut));
    // The Delete key works wherever the tree has the focus; the menu shows the same command.
    m_Delete1->setShortcutContext(Qt::WidgetShortcut);
    m_pmUsers->addAction(m_Delete1);
    // The tree gets the action too, because a WidgetShortcut fires only for a widget that holds
    // the action.
    m_tvUsers->addAction(m_Delete1);

    m_btnAssign = button(m_model.btnAssign);
    m_btnHelp = button(m_model.btnHelp);
    m_btnOK = button(m_model.btnOK);
    m_btnOK->setDefault(true);

    auto* lists = new QGridLayout;
    lists->addWidget(m_lblUsers, 0, 0);
    lists->addWidget(m_tvUsers, 1, 0);
    lists->addWidget(m_lblAccount, 0, 1);
    lists->addWidget(m_lbAccounts, 1, 1);
    // The tree gets three parts of the width and the list two.
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnAssign);
    buttons->addStretch();
    buttons->addWidget(m_btnHelp);
    buttons->addWidget(m_btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
}

void TfrmManageEmployeeAccountsView::bindModel() {
    // The current node is turned into a pair (login index, account index). A login node gives (i,
    // -1) and no node gives (-1, -1). The second account under the third login gives (2, 1).
    // Delete and Assign are then re-enabled from the model at once.
    connect(m_tvUsers, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (m_applying)
            return;
        if (!current) {
            m_model.SelectNode(-1, -1);
        } else if (QTreeWidgetItem* login = current->parent()) {
            m_model.SelectNode(m_tvUsers->indexOfTopLevelItem(login), login->indexOfChild(current));
        } else {
            m_model.SelectNode(m_tvUsers->indexOfTopLevelItem(current), -1);
        }
        m_Delete1->setEnabled(m_model.Delete1.enabled);
        m_btnAssign->setEnabled(m_model.btnAssign.enabled);
    });
    // Expansion is stored in the model so that the next rebuild restores it. Signals from clear
    // and setExpanded during applyModel are skipped, and indexes outside Users are ignored.
    const auto remember = [this](QTreeWidgetItem* item, bool expanded) {
        const int index = m_tvUsers->indexOfTopLevelItem(item);
        if (!m_applying && index >= 0 && index < m_model.Users.size())
            m_model.Users[index].Expanded = expanded;
    };
    connect(m_tvUsers, &QTreeWidget::itemExpanded, this, [remember](QTreeWidgetItem* item) { remember(item, true); });
    connect(m_tvUsers, &QTreeWidget::itemCollapsed, this, [remember](QTreeWidgetItem* item) { remember(item, false); });
    connect(m_tvUsers, &QTreeWidget::customContextMenuRequested, this, &TfrmManageEmployeeAccountsView::showPopup);
    connect(m_lbAccounts, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_applying)
            return;
        m_model.SelectAccounts(selectedAccounts());
        m_btnAssign->setEnabled(m_model.btnAssign.enabled);
    });
    connect(m_Delete1, &QAction::triggered, &m_model, &TfrmManageEmployeeAccounts::DeleteCurrent);
    connect(m_btnAssign, &QPushButton::clicked, &m_model, &TfrmManageEmployeeAccounts::AssignSelected);
    connect(m_btnHelp, &QPushButton::clicked, &m_model, &TfrmManageEmployeeAccounts::Help);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_model, &TfrmManageEmployeeAccounts::changed, this, &TfrmManageEmployeeAccountsView::applyModel);
}

void TfrmManageEmployeeAccountsView::applyModel() {
    // m_applying stays true for the whole refresh and is restored on any return or exception.
    const QScopedValueRollback<bool> applying(m_applying, true);
    setWindowTitle(m_model.Caption);
    m_lblAccount->setText(m_model.lblAccount.text);
    m_tvUsers->setToolTip(m_model.tvUsersHint);
    m_lbAccounts->setToolTip(m_model.lbAccountsHint);

    QStringList shownAccounts;
    for (int row = 0; row < m_lbAccounts->count(); ++row)
        shownAccounts << m_lbAccounts->item(row)->text();
    // The list is rebuilt only when its texts differ from the model's Accounts. This keeps the
    // user's selection across refreshes. After a rebuild, the selection is taken from
    // SelectedAccounts.
    if (shownAccounts != m_model.Accounts) {
        m_lbAccounts->clear();
        m_lbAccounts->addItems(m_model.Accounts);
        for (int row = 0; row < m_lbAccounts->count(); ++row)
            m_lbAccounts->item(row)->setSelected(m_model.SelectedAccounts.contains(m_lbAccounts->item(row)->text()));
    }

    // The tree is always rebuilt in full. Its expansion, current node and scroll target come from
    // the model and m_shownCounts.
    m_tvUsers->clear();
    QTreeWidgetItem* newest = nullptr;
    QList<qsizetype> counts;
    for (int index = 0; index < m_model.Users.size(); ++index) {
        const AssignedLogin& login = m_model.Users.at(index);
        auto* node = new QTreeWidgetItem(m_tvUsers, QStringList{login.LoginID});
        // Only login nodes take drops; account leaves do not.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
        for (const QString& account : login.Accounts) {
            auto* leaf = new QTreeWidgetItem(node, QStringList{account});
            leaf->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        node->setExpanded(login.Expanded);
        counts << login.Accounts.size();
        // A login that grew since the last refresh has its last account treated as the newest. If
        // counts go from [2, 1] to [2, 3], that is the third account of the second login. When
        // several logins grow, the last one wins. Logins not shown before are skipped, including
        // on the first run.
        if (index < m_shownCounts.size() && login.Accounts.size() > m_shownCounts.at(index))
            newest = node->child(node->childCount() - 1);
    }
    m_shownCounts = counts;
    QTreeWidgetItem* current = nullptr;
    // An account index out of range falls back to its login node. A login index out of range
    // leaves no current node.
    if (m_model.CurrentLogin >= 0 && m_model.CurrentLogin < m_tvUsers->topLevelItemCount()) {
        current = m_tvUsers->topLevelItem(m_model.CurrentLogin);
        if (m_model.CurrentAccount >= 0 && m_model.CurrentAccount < current->childCount())
            current = current->child(m_model.CurrentAccount);
    }
    m_tvUsers->setCurrentItem(current);
    // The current node is scrolled to last, so it ends in view when both exist.
    if (newest)
        m_tvUsers->scrollToItem(newest);
    if (current)
        m_tvUsers->scrollToItem(current);
    m_Delete1->setEnabled(m_model.Delete1.enabled);
    m_btnAssign->setEnabled(m_model.btnAssign.enabled);
}

QStringList TfrmManageEmployeeAccountsView::selectedAccounts() const {
    QStringList accounts;
    for (int row = 0; row < m_lbAccounts->count(); ++row) {
        if (m_lbAccounts->item(row)->isSelected())
            accounts << m_lbAccounts->item(row)->text();
    }
    return accounts;
}

int TfrmManageEmployeeAccountsView::dropTarget(const QPoint& position) const {
    QTreeWidgetItem* item = m_tvUsers->itemAt(position);
    return item && !item->parent() ? m_tvUsers->indexOfTopLevelItem(item) : -1;
}

bool TfrmManageEmployeeAccountsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_tvUsers->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Entering is allowed anywhere, so that moving on to a login node can be accepted there.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool ours = !m_lbAccounts->draggedAccounts(drag->mimeData()).isEmpty();
        // A drag that does not come from the account list is ignored everywhere, but the event is
        // still consumed.
        if (ours && (event->type() == QEvent::DragEnter || dropTarget(drag->position().toPoint()) >= 0)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList accounts = m_lbAccounts->draggedAccounts(drop->mimeData());
        // An empty drag, or a drop that is not on a login node, is refused.
        const int login = accounts.isEmpty() ? -1 : dropTarget(drop->position().toPoint());
        if (login < 0) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_model.Assign(login, accounts);
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// Making the clicked node current runs the currentItemChanged handler, which updates
// Delete1.enabled before it is checked below.
void TfrmManageEmployeeAccountsView::showPopup(const QPoint& position) {
    QTreeWidgetItem* item = m_tvUsers->itemAt(position);
    if (!item)
        return;
    m_tvUsers->setCurrentItem(item);
    // Only an assignment can be deleted; a login node offers no menu.
    if (m_model.Delete1.enabled)
        m_pmUsers->popup(m_tvUsers->viewport()->mapToGlobal(position));
}

// Placement is saved on every way of closing, because accept and reject both end here. A failed
// save only warns and does not stop the window from closing.
void TfrmManageEmployeeAccountsView::done(int result) {
    try {
        WindowPlacementApplier::save(m_prompt, this, m_model.config().DefaultIniFile);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
    QDialog::done(result);
}

// The view is destroyed before the model it refers to.
void TfrmManageEmployeeAccountsView::showModal(TConfig& config, TDM& dm, UserPrompt& prompt, TAccountType type,
                                               QWidget* parent) {
    TfrmManageEmployeeAccounts model(config, dm, prompt, type);
    TfrmManageEmployeeAccountsView view(model, prompt, parent);
    view.exec();
}

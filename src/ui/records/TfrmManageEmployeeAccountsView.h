#pragma once

#include "records/TfrmManageEmployeeAccounts.h"

#include <QDialog>
#include <QList>

class AccountDragList;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TConfig;
class TDM;
class UserPrompt;

// The user-assignment window: the logins with their assigned accounts in a tree on the left, the active
// accounts on the right. Accounts dragged from the list onto a login are assigned to it; the tree's pop-up menu
// (and the Delete key) removes an assignment; the Assign button does a drop from the keyboard. Shows a
// TfrmManageEmployeeAccounts and forwards the user's actions to it.
class TfrmManageEmployeeAccountsView : public QDialog {
    Q_OBJECT
public:
    TfrmManageEmployeeAccountsView(TfrmManageEmployeeAccounts& model, UserPrompt& prompt, QWidget* parent = nullptr);

    // Runs the window modally in the given mode.
    static void showModal(TConfig& config, TDM& dm, UserPrompt& prompt, TAccountType type, QWidget* parent = nullptr);

    // The window's size and place are kept in the user's settings file at every way of closing.
    void done(int result) override;

protected:
    // Drags over the tree: only from the account list and only onto a login node.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields();
    void bindModel();
    void applyModel();
    void showPopup(const QPoint& position);
    // The login index of a tree node that takes drops (a top-level node), or -1.
    int dropTarget(const QPoint& position) const;
    QStringList selectedAccounts() const;

    TfrmManageEmployeeAccounts& m_model;
    UserPrompt& m_prompt;
    QLabel* m_lblUsers = nullptr;
    QLabel* m_lblAccount = nullptr;
    QTreeWidget* m_tvUsers = nullptr;
    AccountDragList* m_lbAccounts = nullptr;
    QMenu* m_pmUsers = nullptr;
    QAction* m_Delete1 = nullptr;
    QPushButton* m_btnAssign = nullptr;
    QPushButton* m_btnHelp = nullptr;
    QPushButton* m_btnOK = nullptr;
    // How many accounts each login showed, so that newly assigned ones can be scrolled into view.
    QList<qsizetype> m_shownCounts;
    bool m_applying = false;
};

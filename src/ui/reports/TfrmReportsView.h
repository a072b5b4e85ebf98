#pragma once

#include "reports/window/TfrmReports.h"

#include <QDialog>

class PickListCombo;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Time Reporting" window: the catalogue of reports on the left, the filters on the right, the commands in the
// menus and buttons; shows a TfrmReports and forwards the user's actions to it. Its place and size are kept in the
// user settings between openings.
class TfrmReportsView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportsView(TfrmReports& model, QWidget* parent = nullptr);

    void done(int result) override;

    // The catalogue's item of a path of texts from the root; nullptr when none.
    QTreeWidgetItem* itemAt(const QStringList& path) const;

private:
    void buildMenus();
    void buildFields();
    void bindModel();
    void applyModel();
    void showCatalogue();
    void execute(const QString& name);
    static QStringList pathOf(const QTreeWidgetItem* item);

    TfrmReports& m_model;
    QList<QAction*> m_actions;
    QMenu* m_customMenu = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_lblFrom = nullptr;
    QLabel* m_lblTo = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_lblClient = nullptr;
    QLabel* m_lblProject = nullptr;
    QLabel* m_lblTask = nullptr;
    QLabel* m_lblUser = nullptr;
    PickListCombo* m_cboClient = nullptr;
    PickListCombo* m_cboProject = nullptr;
    PickListCombo* m_cboTask = nullptr;
    QComboBox* m_cboUser = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_applying = false;
};

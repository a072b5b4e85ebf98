#pragma once

#include "clock/TfrmHours.h"

#include <QDialog>

class PickListCombo;
class QAction;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The "Hours Entry" window: shows a TfrmHours and forwards the user's actions to it. Its place and size are
// kept in the user settings between openings.
class TfrmHoursView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHoursView(TfrmHours& model, QWidget* parent = nullptr);

    // Shows the window until the user closes it; true when at least one entry was saved.
    static bool showModal(TfrmHours& model, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void buildMenus();
    void buildFields();
    void placeRows();
    void bindModel();
    void applyModel();

    TfrmHours& m_model;
    bool m_saved = false;
    QList<QAction*> m_actions;
    QGridLayout* m_grid = nullptr;
    QLabel* m_lblDate = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_lblClient = nullptr;
    QLabel* m_lblProject = nullptr;
    QLabel* m_lblTask = nullptr;
    PickListCombo* m_cboClient = nullptr;
    PickListCombo* m_cboProject = nullptr;
    PickListCombo* m_cboTask = nullptr;
    QToolButton* m_btnNewClient = nullptr;
    QToolButton* m_btnNewProject = nullptr;
    QToolButton* m_btnNewTask = nullptr;
    QLabel* m_lblHours = nullptr;
    QLineEdit* m_edtHours = nullptr;
    QLabel* m_lblComments = nullptr;
    QComboBox* m_cboComments = nullptr;
    QLabel* m_lblStatus = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool m_applying = false;
};

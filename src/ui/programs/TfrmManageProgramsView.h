#pragma once

#include <QDialog>

class ProcessList;
class QListWidget;
class QPushButton;
class QTableWidget;
class TDM;
class TfrmManagePrograms;
class UserPrompt;

// The "Manage Programs" window: the running programs above, the watch list below (edited in place), the Add,
// Delete and Refresh buttons.
class TfrmManageProgramsView : public QDialog {
    Q_OBJECT
public:
    TfrmManageProgramsView(TfrmManagePrograms& model, QWidget* parent = nullptr);

    // Runs the window modally.
    static void showModal(TDM& dm, UserPrompt& prompt, const ProcessList& processes, QWidget* parent = nullptr);

private:
    void applyModel();
    void cellEdited(int row, int column);

    TfrmManagePrograms& m_model;
    QListWidget* m_lstRunning;
    QTableWidget* m_grdTracked;
    QPushButton* m_btnAdd;
    QPushButton* m_btnDelete;
    QPushButton* m_btnRefresh;
    bool m_filling = false;
};

#pragma once

#include "security/TfrmManageSecurity.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
class UserPrompt;

// The login-account editor "Manage Security": shows a TfrmManageSecurity and forwards the user's actions to
// it. Closing asks the model first, so unsaved changes are offered for saving.
class TfrmManageSecurityView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmManageSecurityView(TfrmManageSecurity& model, QWidget* parent = nullptr);

    // Runs the editor modally.
    static void showModal(TDM& dm, UserPrompt& prompt, QWidget* parent = nullptr);

    // Every way of closing (OK, Escape, the title bar) asks the model first.
    void done(int result) override;

private:
    void buildFields();
    void bindModel();
    void applyModel();

    TfrmManageSecurity& m_model;
    QLabel* m_lblLoginID = nullptr;
    QComboBox* m_cboLoginID = nullptr;
    QLineEdit* m_edtLoginID = nullptr;
    QLineEdit* m_edtPassword = nullptr;
    QComboBox* m_cboLevel = nullptr;
    QPushButton* m_btnNew = nullptr;
    QPushButton* m_btnEdit = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QPushButton* m_btnHelp = nullptr;
    QPushButton* m_btnOK = nullptr;
    bool m_applying = false;
};

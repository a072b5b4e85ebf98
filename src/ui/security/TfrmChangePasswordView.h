#pragma once

#include "security/TfrmChangePassword.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDM;
class UserPrompt;

// The window "Change Password": shows a TfrmChangePassword and forwards the user's actions to it.
class TfrmChangePasswordView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangePasswordView(TfrmChangePassword& model, QWidget* parent = nullptr);

    // Runs the window modally for the login; true when the password was changed. replaceDefault: the login used
    // the built-in default password, which the new one may not be.
    static bool showModal(TDM& dm, UserPrompt& prompt, const QString& loginId, bool replaceDefault = false,
                          QWidget* parent = nullptr);

private:
    void buildFields();
    void bindModel();
    void applyModel();
    void ok();

    TfrmChangePassword& m_model;
    QLineEdit* m_edtOldPassword = nullptr;
    QLineEdit* m_edtNewPassword = nullptr;
    QLineEdit* m_edtConfirmPassword = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnHelp = nullptr;
};

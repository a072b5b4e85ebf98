#pragma once

#include "security/TfrmLogin.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
class UserPrompt;
class WindowFactory;

// The login window "Log In": shows a TfrmLogin and forwards the user's actions to it. It stays open after
// a failed attempt until a login is accepted or the user cancels.
class TfrmLoginView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoginView(TfrmLogin& model, QWidget* parent = nullptr);

    // Runs the window modally; the session of the accepted login, none when it was cancelled.
    static std::optional<Session> showModal(TDM& dm, UserPrompt& prompt, WindowFactory& windows, bool singleAttempt,
                                            QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFields();
    void bindModel();
    void applyModel();
    void applyFocus();
    void keepOnScreen();
    void ok();

    TfrmLogin& m_model;
    QLabel* m_lblLoginID = nullptr;
    QComboBox* m_cboLoginID = nullptr;
    QLabel* m_lblPassword = nullptr;
    QLineEdit* m_edtPassword = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool m_applying = false;
};

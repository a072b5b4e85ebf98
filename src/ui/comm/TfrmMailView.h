#pragma once

#include "comm/TfrmMail.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TConfig;
class TMail;
class UserPrompt;

// The mail window "E-mail": shows a TfrmMail and forwards the user's actions to it.
class TfrmMailView : public QDialog {
    Q_OBJECT
public:
    // Translates the window and fills the model from the mail component.
    explicit TfrmMailView(TfrmMail& model, QWidget* parent = nullptr);

    // Opens the window modally for the mail component's message, with the program's SMTP transport and desktop
    // mail client; returns when the user closes it.
    static void showModal(TConfig& config, TMail& mail, UserPrompt& prompt, QWidget* parent = nullptr);

private:
    void buildFields();
    void bindModel();
    void applyModel();

    TfrmMail& m_model;
    QPlainTextEdit* m_edtTo = nullptr;
    QLineEdit* m_edtCC = nullptr;
    QLineEdit* m_edtBCC = nullptr;
    QLineEdit* m_edtSubject = nullptr;
    QLineEdit* m_edtFile = nullptr;
    QPlainTextEdit* m_memBody = nullptr;
    QListWidget* m_lbStatus = nullptr;
    QPushButton* m_btnBrowse = nullptr;
    QPushButton* m_btnSend = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

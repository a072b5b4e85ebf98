#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TDM;
class THandheldSync;
class UserPrompt;

// The progress window of the handheld exchange: what it is doing, the looks for the time file, and Cancel.
class THandheldSyncView : public QDialog {
    Q_OBJECT
public:
    THandheldSyncView(THandheldSync& model, QWidget* parent = nullptr);

    // Runs the exchange with its window until it has ended.
    static void showModal(TDM& dm, UserPrompt& prompt, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    void applyModel();

    THandheldSync& m_model;
    QLabel* m_lblStatus;
    QProgressBar* m_pbLooks;
    QPushButton* m_btnCancel;
};

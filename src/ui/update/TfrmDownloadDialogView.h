#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class TfrmDownloadDialog;

// The "Downloading..." window: the status line and the progress bar of the model's download. It shows itself
// while a download runs; closing it cancels the download.
class TfrmDownloadDialogView : public QDialog {
    Q_OBJECT
public:
    TfrmDownloadDialogView(TfrmDownloadDialog& model, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    void applyModel();

    TfrmDownloadDialog& m_model;
    QLabel* m_lblStatus;
    QProgressBar* m_pbDownload;
};

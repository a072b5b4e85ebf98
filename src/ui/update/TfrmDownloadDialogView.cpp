/*
 * Builds the download window's label and bar once, then `applyModel` mirrors the model on each
 * `changed` signal: status text, bar visibility and position, and whether the dialog is shown.
 */
#include "TfrmDownloadDialogView.h"

#include "app/Messages.h"
#include "update/TfrmDownloadDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmDownloadDialogView::TfrmDownloadDialogView(TfrmDownloadDialog& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmDownloadDialog"));
    setWindowTitle(m_model.Caption);
    setWindowModality(Qt::ApplicationModal);
    m_lblStatus = new QLabel;
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setMinimumWidth(300);
    m_pbDownload = new QProgressBar;
    m_pbDownload->setObjectName(QStringLiteral("pbDownload"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblStatus);
    layout->addWidget(m_pbDownload);
    TranslateForm(this);
    connect(&m_model, &TfrmDownloadDialog::changed, this, &TfrmDownloadDialogView::applyModel);
}

void TfrmDownloadDialogView::reject() {
    // The dialog is not closed here; it hides only when `applyModel` sees the model's `Visible`
    // turn false.
    m_model.Cancel();
}

void TfrmDownloadDialogView::applyModel() {
    m_lblStatus->setText(Translate(m_model.Status));
    m_pbDownload->setVisible(m_model.ProgressVisible);
    // Without an announced size the bar runs without an end.
    m_pbDownload->setRange(0, m_model.ProgressMax > 0 ? 1000 : 0);
    if (m_model.ProgressMax > 0)
        m_pbDownload->setValue(static_cast<int>(m_model.ProgressValue * 1000 / m_model.ProgressMax));
    if (m_model.Visible && !isVisible())
        show();
    else if (!m_model.Visible && isVisible())
        hide();
}

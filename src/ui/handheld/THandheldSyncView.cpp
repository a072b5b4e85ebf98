/*
 * Shows a THandheldSync model's progress: a status line and a bar from 0 to MaxLooks, refreshed on
 * each changed signal, and accept closes the dialog when the model emits finished. showModal keeps
 * a wait cursor up for the whole run. Cancel stops a running sync through the model rather than
 * closing the dialog directly.
 */
#include "THandheldSyncView.h"

#include "app/Messages.h"
#include "handheld/THandheldSync.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

THandheldSyncView::THandheldSyncView(THandheldSync& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmHandheldSync"));
    setWindowTitle(QStringLiteral("Sync with Windows Mobile"));
    m_lblStatus = new QLabel;
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setMinimumWidth(320);
    m_pbLooks = new QProgressBar;
    m_pbLooks->setObjectName(QStringLiteral("pbLooks"));
    m_pbLooks->setRange(0, THandheldSync::MaxLooks);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblStatus);
    layout->addWidget(m_pbLooks);
    layout->addWidget(m_btnCancel, 0, Qt::AlignRight);
    TranslateForm(this);
    connect(m_btnCancel, &QPushButton::clicked, this, &THandheldSyncView::reject);
    connect(&m_model, &THandheldSync::changed, this, &THandheldSyncView::applyModel);
    connect(&m_model, &THandheldSync::finished, this, &QDialog::accept);
}

void THandheldSyncView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    THandheldSync model(dm, prompt);
    THandheldSyncView view(model, parent);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A zero-delay timer runs Start only once exec's event loop is running, so the dialog is
    // already up to show the first changes.
    QTimer::singleShot(0, &model, &THandheldSync::Start);
    view.exec();
    // The cursor is restored after exec returns, however the dialog closed.
    QApplication::restoreOverrideCursor();
}

void THandheldSyncView::reject() {
    if (m_model.running())
        m_model.Cancel(); // finished() closes the window
    else
        QDialog::reject();
}

void THandheldSyncView::applyModel() {
    m_lblStatus->setText(Translate(m_model.Status));
    m_pbLooks->setValue(m_model.Look);
}

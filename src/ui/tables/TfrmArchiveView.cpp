/*
 * Shows the archive dialog for a TfrmArchive and seeds two date pickers from the model's dtpFrom
 * and dtpTo. OK copies both picked dates back into the model, calls btnOKClick under a wait cursor
 * and then accepts. Cancel only rejects, so the model's dates stay as they were. Help opens the
 * topic for HelpContext.
 */
#include "TfrmArchiveView.h"

#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"
#include "security/SecurityHelp.h"
#include "tables/TfrmArchive.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmArchiveView::TfrmArchiveView(TfrmArchive& model, TConfig& config, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmArchive"));
    setWindowTitle(Translate(model.Caption));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(Translate(model.lblText), this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    // Both pickers show dates in the workstation's short date format.
    const QString format = WorkstationLocale::current().shortDateFormat;
    // Each tuple holds the member to fill, the object name, the untranslated label and the
    // starting date, so both pickers are built by the same steps.
    for (auto [edit, name, label, date] : {std::tuple{&m_dtpFrom, "dtpFrom", "From:", model.dtpFrom},
                                           std::tuple{&m_dtpTo, "dtpTo", "To:", model.dtpTo}}) {
        *edit = new QDateEdit(date, this);
        (*edit)->setObjectName(QLatin1String(name));
        (*edit)->setCalendarPopup(true);
        (*edit)->setDisplayFormat(format);
        form->addRow(Translate(QLatin1String(label)), *edit);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* help = new QPushButton(tr("&Help"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        // The model gets the picked dates before btnOKClick is called.
        m_model.dtpFrom = m_dtpFrom->date();
        m_model.dtpTo = m_dtpTo->date();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.btnOKClick();
        QApplication::restoreOverrideCursor();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // config and prompt are captured by reference, so they must outlive the dialog.
    connect(help, &QPushButton::clicked, this, [&config, &prompt] { ShowHelpTopic(config, prompt, HelpContext); });
    TranslateForm(this);
}

/*
 * The estimate editor is built on GridEditorView. It lays out eighteen controls, three columns of
 * six, above the New, Edit, Save, Delete, Help and OK buttons. Number fields ask the model to
 * reformat them when editing ends. The four date pickers are paired with the model's QDate members
 * through two maps keyed by object name. applyForm pushes the model into every widget and honours
 * FormReadOnly.
 */
#include "TfrmManageEstimatesView.h"

#include "data/ColumnWidths.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The form is laid out in three columns of label and field.
constexpr int kRowsPerColumn = 6;

} // namespace

// Eighteen controls are placed in all, the ID through the Notified box, which exactly fills 3 ×
// kRowsPerColumn places.
TfrmManageEstimatesView::TfrmManageEstimatesView(TfrmManageEstimates& model, QWidget* parent)
    : GridEditorView(model, QStringLiteral("grdEstimates"),
                     GridMenu{QStringLiteral("&Load estimate"), QStringLiteral("LoadEstimate1"),
                              QStringLiteral("&Delete estimate"), QStringLiteral("DeleteEstimate1")},
                     kRowsPerColumn, parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmManageEstimates"));
    setWindowTitle(m_model.Caption);

    // Hours and costs are right-aligned and rewritten with two decimals when they lose the focus.
    const auto number = [&](const QString& name, const QString& caption, TextField* field) {
        QLineEdit* line = addEdit(name, caption, field, 0);
        line->setAlignment(Qt::AlignRight);
        // The lambda captures the model field, so NumberExit reformats that same field. It is
        // skipped while m_applying is set.
        connect(line, &QLineEdit::editingFinished, this, [this, field] {
            if (!m_applying)
                m_model.NumberExit(*field);
        });
    };
    const auto date = [&](const QString& name, const QString& caption, QDate* value) {
        auto* picker = new QDateEdit;
        picker->setObjectName(name);
        picker->setCalendarPopup(true);
        // Both maps use the same key, so applyForm can find each picker's model date.
        m_dates.insert(name, picker);
        m_dateValues.insert(name, value);
        // The chosen date is stored in the model before DateChanged runs, so the model sees the
        // new value.
        connect(picker, &QDateEdit::dateChanged, this, [this, value](const QDate& chosen) {
            if (m_applying)
                return;
            *value = chosen;
            m_model.DateChanged();
        });
        place(caption, picker);
    };
    addEdit(QStringLiteral("edtEstID"), QStringLiteral("Estimate ID:"), &m_model.edtEstID, 0);
    const auto width = [](const QString& column) { return ColumnWidths::of(TfrmManageEstimates::Table, column); };
    addEdit(QStringLiteral("edtDescription"), QStringLiteral("Description:"), &m_model.edtDescription,
            width(QStringLiteral("Description")));
    addLoginPicker(&m_model.cboLoginID, width(QStringLiteral("LoginID")));
    addList(QStringLiteral("cboClient"), m_model.lblClient.text, &m_model.cboClient);
    addList(QStringLiteral("cboProject"), m_model.lblProject.text, &m_model.cboProject);
    addList(QStringLiteral("cboTask"), m_model.lblTask.text, &m_model.cboTask);
    number(QStringLiteral("edtEstHrs"), QStringLiteral("Estimated hours:"), &m_model.edtEstHrs);
    number(QStringLiteral("edtActHrs"), QStringLiteral("Actual hours:"), &m_model.edtActHrs);
    number(QStringLiteral("edtEstCost"), QStringLiteral("Estimated cost:"), &m_model.edtEstCost);
    number(QStringLiteral("edtActCost"), QStringLiteral("Actual cost:"), &m_model.edtActCost);
    addEdit(QStringLiteral("edtPriority"), QStringLiteral("Priority:"), &m_model.edtPriority, 0);
    addEdit(QStringLiteral("edtStatus"), QStringLiteral("Status:"), &m_model.edtStatus, 0);
    date(QStringLiteral("dtEstStart"), QStringLiteral("Estimated start date:"), &m_model.dtEstStart);
    date(QStringLiteral("dtEstFinish"), QStringLiteral("Estimated end date:"), &m_model.dtEstFinish);
    date(QStringLiteral("dtActStart"), QStringLiteral("Actual start date:"), &m_model.dtActStart);
    date(QStringLiteral("dtActFinish"), QStringLiteral("Actual end date:"), &m_model.dtActFinish);
    addEdit(QStringLiteral("edtEMail"), QStringLiteral("E-mail:"), &m_model.edtEMail, width(QStringLiteral("EMail")));
    m_chkNotified = new QCheckBox(QStringLiteral("No&tified"));
    m_chkNotified->setObjectName(QStringLiteral("chkNotified"));
    connect(m_chkNotified, &QCheckBox::toggled, this, [this](bool on) {
        if (m_applying)
            return;
        m_model.chkNotified = on;
        // After storing the value, the check box also reports the edit through edited().
        edited();
    });
    placeField(m_chkNotified);
    // The field columns 1, 3 and 5 share the spare width; the label columns stay at their natural
    // size.
    for (int column = 1; column < 6; column += 2)
        form()->setColumnStretch(column, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Six buttons are built, but applyForm refreshes only the first four, so Help and OK keep
    // their built state.
    addButtons(buttons, {&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete, &m_model.btnHelp,
                         &m_model.btnOK});
    connect(button(QStringLiteral("btnNew")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::New);
    connect(button(QStringLiteral("btnEdit")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::Edit);
    connect(button(QStringLiteral("btnSave")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::Save);
    connect(button(QStringLiteral("btnDelete")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::Delete);
    connect(button(QStringLiteral("btnOK")), &QPushButton::clicked, this, &QDialog::accept);
    connect(button(QStringLiteral("btnHelp")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::Help);
    finish(buttons, 900, 520);
}

// FormReadOnly locks the text fields, date pickers and login picker. The check box is disabled
// instead, because QCheckBox has no read-only mode.
void TfrmManageEstimatesView::applyForm() {
    const bool readOnly = m_model.FormReadOnly;
    applyFields(readOnly);
    for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it) {
        // m_dateValues has an entry for each key in m_dates, since the date lambda inserts both
        // together.
        it.value()->setDate(*m_dateValues.value(it.key()));
        it.value()->setReadOnly(readOnly);
    }
    applyLoginPicker(m_model.cboLoginIDItems, m_model.cboLoginID, readOnly);
    m_chkNotified->setChecked(m_model.chkNotified);
    m_chkNotified->setEnabled(!readOnly);
    applyButtons({&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete});
}

// The view is declared after the model, so it is destroyed first. exec blocks until the window
// closes.
void TfrmManageEstimatesView::showModal(TDM& dm, UserPrompt& prompt, const TfrmManageEstimates::Account& account,
                                        QWidget* parent) {
    TfrmManageEstimates model(dm, prompt, account);
    TfrmManageEstimatesView view(model, parent);
    view.exec();
}

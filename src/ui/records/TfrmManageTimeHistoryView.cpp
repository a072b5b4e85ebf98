/*
 * Builds the time-history editor window over a TfrmManageTimeHistory model and keeps the two in
 * step. Most fields are bound to model members through the GridEditorView helpers. The
 * billing-type list and the three check boxes are wired here. A user change writes straight into
 * the model's member and then calls edited(). applyForm runs the other way: it copies the model's
 * values back into these widgets and enables them unless the model's FormReadOnly is set.
 */
#include "TfrmManageTimeHistoryView.h"

#include "data/ColumnWidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The form is laid out in three columns of label and field.
constexpr int kRowsPerColumn = 5;

} // namespace

TfrmManageTimeHistoryView::TfrmManageTimeHistoryView(TfrmManageTimeHistory& model, QWidget* parent)
    : GridEditorView(model, QStringLiteral("grdTimeHist"),
                     GridMenu{QStringLiteral("&Load time record"), QStringLiteral("LoadTimeRecord1"),
                              QStringLiteral("&Delete time record"), QStringLiteral("DeleteTimeRecord1")},
                     kRowsPerColumn, parent)
    , m_model(model) {
    // The window's object name is set apart from the grid's name, which goes to the base class.
    setObjectName(QStringLiteral("frmManageTimeHistory"));
    setWindowTitle(m_model.Caption);

    // Each field gets a pointer to its model member, so the member must outlive the view.
    addEdit(QStringLiteral("edtID"), QStringLiteral("ID:"), &m_model.edtID, 0);
    addLoginPicker(&m_model.cboLoginID, ColumnWidths::of(QStringLiteral("TimeHist"), QStringLiteral("LoginID")));
    addList(QStringLiteral("cboClient"), m_model.lblClient.text, &m_model.cboClient);
    addList(QStringLiteral("cboProject"), m_model.lblProject.text, &m_model.cboProject);
    addList(QStringLiteral("cboTask"), m_model.lblTask.text, &m_model.cboTask);
    addEdit(QStringLiteral("edtStartTime"), QStringLiteral("Start Time:"), &m_model.edtStartTime, 0);
    addEdit(QStringLiteral("edtEndTime"), QStringLiteral("End Time:"), &m_model.edtEndTime, 0);
    addEdit(QStringLiteral("edtInvoice"), QStringLiteral("Invoice:"), &m_model.edtInvoice,
            ColumnWidths::of(QStringLiteral("TimeHist"), QStringLiteral("Invoice")));
    addList(QStringLiteral("cboItem"), QStringLiteral("Item:"), &m_model.cboItem);
    addEdit(QStringLiteral("edtNumItems"), QStringLiteral("Item Quantity:"), &m_model.edtNumItems, 0);
    addEdit(QStringLiteral("edtComments"), QStringLiteral("Comments:"), &m_model.edtComments, 0);
    // The billing type is an index into cboBillingTypeItems, so the list's rows must stay in that
    // order.
    m_cboBillingType = new QComboBox;
    m_cboBillingType->setObjectName(QStringLiteral("cboBillingType"));
    m_cboBillingType->addItems(m_model.cboBillingTypeItems);
    // activated fires only on a user's pick, not on setCurrentIndex, so applyForm's refresh of the
    // list is never written back to the model as an edit.
    connect(m_cboBillingType, &QComboBox::activated, this, [this](int row) {
        m_model.cboBillingType = row;
        edited();
    });
    place(QStringLiteral("Billing Type:"), m_cboBillingType);
    auto* checks = new QHBoxLayout;
    // Each tuple is the object name, the caption with its mnemonic, and the model's bool that the
    // box edits.
    for (const auto& [name, caption, value] :
         {std::tuple{QStringLiteral("chkSynch"), QStringLiteral("S&ynch"), &m_model.chkSynch},
          std::tuple{QStringLiteral("chkPrinted"), QStringLiteral("&Printed"), &m_model.chkPrinted},
          std::tuple{QStringLiteral("chkBillable"), QStringLiteral("&Billable"), &m_model.chkBillable}}) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(name);
        // The lambda captures this plain pointer, which points into m_model.
        bool* target = value;
        connect(box, &QCheckBox::toggled, this, [this, target](bool on) {
            // applyForm sets each box with setChecked, which emits toggled; while m_applying is
            // set, that echo neither writes the model nor counts as an edit.
            if (m_applying)
                return;
            *target = on;
            edited();
        });
        // Both maps use the same object name as key, and applyForm pairs each box with its bool
        // through that key.
        m_checks.insert(name, box);
        m_checkValues.insert(name, value);
        checks->addWidget(box);
    }
    // The stretch keeps the three boxes packed at the left of their field cell.
    checks->addStretch();
    placeField(checks);
    // Stretches columns 1, 3 and 5, which the layout comment above makes the field columns; the
    // label columns keep their natural width.
    for (int column = 1; column < 6; column += 2)
        form()->setColumnStretch(column, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The six model buttons come in this order; only the four record actions get their state back
    // in applyForm.
    addButtons(buttons, {&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete, &m_model.btnHelp,
                         &m_model.btnOK});
    connect(button(QStringLiteral("btnNew")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::New);
    connect(button(QStringLiteral("btnEdit")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::Edit);
    connect(button(QStringLiteral("btnSave")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::Save);
    connect(button(QStringLiteral("btnDelete")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::Delete);
    connect(button(QStringLiteral("btnHelp")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::Help);
    // OK only accepts the dialog and does not save.
    connect(button(QStringLiteral("btnOK")), &QPushButton::clicked, this, &QDialog::accept);
    finish(buttons, 980, 520);
}

// Copies the model into the widgets on every refresh; an edit mode is shown by enabling the
// widgets, and a read-only form disables them.
void TfrmManageTimeHistoryView::applyForm() {
    const bool readOnly = m_model.FormReadOnly;
    applyFields(readOnly);
    // Reads each box's value through its stored pointer, so the boxes always show the model's
    // current bools.
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        it.value()->setChecked(*m_checkValues.value(it.key()));
        it.value()->setEnabled(!readOnly);
    }
    applyLoginPicker(m_model.cboLoginIDItems, m_model.cboLoginID, readOnly);
    // A setCurrentIndex here does not emit activated, so it cannot loop back into the model.
    m_cboBillingType->setCurrentIndex(m_model.cboBillingType);
    m_cboBillingType->setEnabled(!readOnly);
    // Help and OK are left out, so their state is not refreshed from the model.
    applyButtons({&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete});
}

void TfrmManageTimeHistoryView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    // The model is declared before the view, so it is destroyed after it and stays valid while the
    // view holds references to it.
    TfrmManageTimeHistory model(dm, prompt);
    TfrmManageTimeHistoryView view(model, parent);
    view.exec();
}

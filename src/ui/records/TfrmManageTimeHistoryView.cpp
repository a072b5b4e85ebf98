#include "TfrmManageTimeHistoryView.h"

#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The form is laid out in three columns of label and field.
constexpr int kRowsPerColumn = 5;

} // namespace

TfrmManageTimeHistoryView::TfrmManageTimeHistoryView(TfrmManageTimeHistory& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmManageTimeHistory"));
    setWindowTitle(m_model.Caption);
    m_grid = new QTableWidget(0, static_cast<int>(TfrmManageTimeHistory::Columns.size()));
    m_grid->setObjectName(QStringLiteral("grdTimeHist"));
    m_grid->setHorizontalHeaderLabels(TfrmManageTimeHistory::Columns);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* load = new QAction(QStringLiteral("&Load time record"), m_grid);
    load->setObjectName(QStringLiteral("LoadTimeRecord1"));
    auto* remove = new QAction(QStringLiteral("&Delete time record"), m_grid);
    remove->setObjectName(QStringLiteral("DeleteTimeRecord1"));
    m_grid->addActions({load, remove});
    connect(load, &QAction::triggered, &m_model, &TfrmManageTimeHistory::LoadCurrentRow);
    connect(remove, &QAction::triggered, &m_model, &TfrmManageTimeHistory::DeleteGridRow);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_applying)
            m_model.SelectRow(row);
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        m_model.SelectRow(row);
        m_model.LoadCurrentRow();
    });

    auto* form = new QGridLayout;
    int index = 0;
    const auto place = [&](const QString& caption, QWidget* field) {
        const int row = index % kRowsPerColumn;
        const int column = 2 * (index / kRowsPerColumn);
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        form->addWidget(label, row, column);
        form->addWidget(field, row, column + 1);
        ++index;
    };
    const auto edit = [&](const QString& name, const QString& caption, TextField* field, int limit) {
        auto* line = new QLineEdit;
        line->setObjectName(name);
        if (limit > 0)
            line->setMaxLength(limit);
        m_edits.insert(name, line);
        m_fields.insert(name, field);
        connect(line, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!m_applying)
                field->text = text;
        });
        place(caption, line);
    };
    const auto list = [&](const QString& name, const QString& caption, PickList* values) {
        auto* combo = new PickListCombo;
        combo->setObjectName(name);
        combo->setTypeAhead(m_model.config().AutoFill);
        m_lists.insert(name, combo);
        m_listValues.insert(name, values);
        connect(combo, &QComboBox::activated, this, [values](int row) { values->setItemIndex(row); });
        place(caption, combo);
    };
    edit(QStringLiteral("edtID"), QStringLiteral("ID:"), &m_model.edtID, 0);
    m_cboLoginID = new QComboBox;
    m_cboLoginID->setObjectName(QStringLiteral("cboLoginID"));
    m_cboLoginID->setEditable(true);
    m_cboLoginID->setInsertPolicy(QComboBox::NoInsert);
    m_cboLoginID->lineEdit()->setMaxLength(30);
    connect(m_cboLoginID, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_applying)
            m_model.cboLoginID.text = text;
    });
    place(QStringLiteral("Login ID:"), m_cboLoginID);
    list(QStringLiteral("cboClient"), m_model.lblClient.text, &m_model.cboClient);
    list(QStringLiteral("cboProject"), m_model.lblProject.text, &m_model.cboProject);
    list(QStringLiteral("cboTask"), m_model.lblTask.text, &m_model.cboTask);
    edit(QStringLiteral("edtStartTime"), QStringLiteral("Start Time:"), &m_model.edtStartTime, 0);
    edit(QStringLiteral("edtEndTime"), QStringLiteral("End Time:"), &m_model.edtEndTime, 0);
    edit(QStringLiteral("edtInvoice"), QStringLiteral("Invoice:"), &m_model.edtInvoice, 15);
    list(QStringLiteral("cboItem"), QStringLiteral("Item:"), &m_model.cboItem);
    edit(QStringLiteral("edtNumItems"), QStringLiteral("Item Quantity:"), &m_model.edtNumItems, 0);
    edit(QStringLiteral("edtComments"), QStringLiteral("Comments:"), &m_model.edtComments, 0);
    m_cboBillingType = new QComboBox;
    m_cboBillingType->setObjectName(QStringLiteral("cboBillingType"));
    m_cboBillingType->addItems(m_model.cboBillingTypeItems);
    connect(m_cboBillingType, &QComboBox::activated, this, [this](int row) { m_model.cboBillingType = row; });
    place(QStringLiteral("Billing Type"), m_cboBillingType);
    auto* checks = new QHBoxLayout;
    for (const auto& [name, caption, value] :
         {std::tuple{QStringLiteral("chkSynch"), QStringLiteral("Synch"), &m_model.chkSynch},
          std::tuple{QStringLiteral("chkPrinted"), QStringLiteral("Printed"), &m_model.chkPrinted},
          std::tuple{QStringLiteral("chkBillable"), QStringLiteral("Billable"), &m_model.chkBillable}}) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(name);
        bool* target = value;
        connect(box, &QCheckBox::toggled, this, [this, target](bool on) {
            if (!m_applying)
                *target = on;
        });
        m_checks.insert(name, box);
        m_checkValues.insert(name, value);
        checks->addWidget(box);
    }
    checks->addStretch();
    form->addLayout(checks, index % kRowsPerColumn, 2 * (index / kRowsPerColumn) + 1);
    for (int column = 1; column < 6; column += 2)
        form->setColumnStretch(column, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (Command* command :
         {&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete, &m_model.btnHelp, &m_model.btnOK}) {
        auto* push = new QPushButton(command->caption);
        push->setObjectName(command->name);
        push->setToolTip(command->hint);
        push->setAutoDefault(false);
        m_buttons.insert(command->name, push);
        buttons->addWidget(push);
    }
    connect(m_buttons.value(QStringLiteral("btnNew")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::New);
    connect(m_buttons.value(QStringLiteral("btnEdit")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::Edit);
    connect(m_buttons.value(QStringLiteral("btnSave")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::Save);
    connect(m_buttons.value(QStringLiteral("btnDelete")), &QPushButton::clicked, &m_model,
            &TfrmManageTimeHistory::Delete);
    connect(m_buttons.value(QStringLiteral("btnHelp")), &QPushButton::clicked, &m_model, &TfrmManageTimeHistory::Help);
    connect(m_buttons.value(QStringLiteral("btnOK")), &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(980, 520);
    m_model.config().Localizer().TranslateForm(this);
    connect(&m_model, &TfrmManageTimeHistory::changed, this, &TfrmManageTimeHistoryView::applyModel);
    m_model.FormShow();
    applyModel();
}

void TfrmManageTimeHistoryView::applyModel() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_grid->setRowCount(static_cast<int>(m_model.Rows.size()));
    for (int row = 0; row < m_model.Rows.size(); ++row) {
        const QVariantList& values = m_model.Rows.at(row);
        for (int column = 0; column < values.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(values.at(column).toString()));
    }
    if (m_model.CurrentRow >= 0)
        m_grid->setCurrentCell(m_model.CurrentRow, 0);
    const bool readOnly = m_model.FormReadOnly;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const TextField* field = m_fields.value(it.key());
        if (it.value()->text() != field->text)
            it.value()->setText(field->text);
        it.value()->setReadOnly(readOnly || !field->enabled);
    }
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) {
        it.value()->showList(*m_listValues.value(it.key()));
        it.value()->setEnabled(!readOnly);
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        it.value()->setChecked(*m_checkValues.value(it.key()));
        it.value()->setEnabled(!readOnly);
    }
    QStringList shown;
    for (int i = 0; i < m_cboLoginID->count(); ++i)
        shown << m_cboLoginID->itemText(i);
    if (shown != m_model.cboLoginIDItems) {
        m_cboLoginID->clear();
        m_cboLoginID->addItems(m_model.cboLoginIDItems);
    }
    m_cboLoginID->setEditText(m_model.cboLoginID.text);
    m_cboLoginID->setEnabled(m_model.cboLoginID.enabled && !readOnly);
    m_cboBillingType->setCurrentIndex(m_model.cboBillingType);
    m_cboBillingType->setEnabled(!readOnly);
    for (const Command* command : {&m_model.btnNew, &m_model.btnEdit, &m_model.btnSave, &m_model.btnDelete})
        m_buttons.value(command->name)->setEnabled(command->enabled);
    if (!m_model.FocusedField.isEmpty()) {
        if (auto* target = findChild<QWidget*>(m_model.FocusedField)) {
            target->setFocus();
            if (auto* line = qobject_cast<QLineEdit*>(target))
                line->selectAll();
        }
        m_model.FocusedField.clear();
    }
}

void TfrmManageTimeHistoryView::done(int result) {
    if (!m_model.CloseQuery())
        return;
    QDialog::done(result);
}

void TfrmManageTimeHistoryView::showModal(TDM& dm, UserPrompt& prompt, QWidget* parent) {
    TfrmManageTimeHistory model(dm, prompt);
    TfrmManageTimeHistoryView view(model, parent);
    view.exec();
}

#include "TfrmManageEstimatesView.h"

#include "app/PickListCombo.h"
#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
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
constexpr int kRowsPerColumn = 6;

} // namespace

TfrmManageEstimatesView::TfrmManageEstimatesView(TfrmManageEstimates& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmManageEstimates"));
    setWindowTitle(m_model.Caption);
    m_grid = new QTableWidget(0, static_cast<int>(TfrmManageEstimates::Columns.size()));
    m_grid->setObjectName(QStringLiteral("grdEstimates"));
    m_grid->setHorizontalHeaderLabels(TfrmManageEstimates::Columns);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* load = new QAction(QStringLiteral("&Load estimate"), m_grid);
    load->setObjectName(QStringLiteral("LoadEstimate1"));
    auto* remove = new QAction(QStringLiteral("&Delete estimate"), m_grid);
    remove->setObjectName(QStringLiteral("DeleteEstimate1"));
    m_grid->addActions({load, remove});
    connect(load, &QAction::triggered, &m_model, &TfrmManageEstimates::LoadCurrentRow);
    connect(remove, &QAction::triggered, &m_model, &TfrmManageEstimates::DeleteGridRow);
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
    const auto edit = [&](const QString& name, const QString& caption, TextField* field, int limit, bool number) {
        auto* line = new QLineEdit;
        line->setObjectName(name);
        if (limit > 0)
            line->setMaxLength(limit);
        if (number)
            line->setAlignment(Qt::AlignRight);
        m_edits.insert(name, line);
        m_fields.insert(name, field);
        connect(line, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!m_applying)
                field->text = text;
        });
        if (number)
            connect(line, &QLineEdit::editingFinished, this, [this, field] {
                if (!m_applying)
                    m_model.NumberExit(*field);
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
    const auto date = [&](const QString& name, const QString& caption, QDate* value) {
        auto* picker = new QDateEdit;
        picker->setObjectName(name);
        picker->setCalendarPopup(true);
        m_dates.insert(name, picker);
        m_dateValues.insert(name, value);
        connect(picker, &QDateEdit::dateChanged, this, [this, value](const QDate& chosen) {
            if (m_applying)
                return;
            *value = chosen;
            m_model.DateChanged();
        });
        place(caption, picker);
    };
    edit(QStringLiteral("edtEstID"), QStringLiteral("Estimate ID:"), &m_model.edtEstID, 0, false);
    edit(QStringLiteral("edtDescription"), QStringLiteral("Description:"), &m_model.edtDescription, 40, false);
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
    edit(QStringLiteral("edtEstHrs"), QStringLiteral("Estimated hours:"), &m_model.edtEstHrs, 0, true);
    edit(QStringLiteral("edtActHrs"), QStringLiteral("Actual hours:"), &m_model.edtActHrs, 0, true);
    edit(QStringLiteral("edtEstCost"), QStringLiteral("Estimated cost:"), &m_model.edtEstCost, 0, true);
    edit(QStringLiteral("edtActCost"), QStringLiteral("Actual cost:"), &m_model.edtActCost, 0, true);
    edit(QStringLiteral("edtPriority"), QStringLiteral("Priority:"), &m_model.edtPriority, 0, false);
    edit(QStringLiteral("edtStatus"), QStringLiteral("Status:"), &m_model.edtStatus, 0, false);
    date(QStringLiteral("dtEstStart"), QStringLiteral("Estimated start date:"), &m_model.dtEstStart);
    date(QStringLiteral("dtEstFinish"), QStringLiteral("Estimated end date:"), &m_model.dtEstFinish);
    date(QStringLiteral("dtActStart"), QStringLiteral("Actual start date:"), &m_model.dtActStart);
    date(QStringLiteral("dtActFinish"), QStringLiteral("Actual end date:"), &m_model.dtActFinish);
    edit(QStringLiteral("edtEMail"), QStringLiteral("E-mail:"), &m_model.edtEMail, 50, false);
    m_chkNotified = new QCheckBox(QStringLiteral("Notified"));
    m_chkNotified->setObjectName(QStringLiteral("chkNotified"));
    connect(m_chkNotified, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_applying)
            m_model.chkNotified = on;
    });
    form->addWidget(m_chkNotified, index % kRowsPerColumn, 2 * (index / kRowsPerColumn) + 1);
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
    connect(m_buttons.value(QStringLiteral("btnNew")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::New);
    connect(m_buttons.value(QStringLiteral("btnEdit")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::Edit);
    connect(m_buttons.value(QStringLiteral("btnSave")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::Save);
    connect(m_buttons.value(QStringLiteral("btnDelete")), &QPushButton::clicked, &m_model,
            &TfrmManageEstimates::Delete);
    connect(m_buttons.value(QStringLiteral("btnOK")), &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttons.value(QStringLiteral("btnHelp")), &QPushButton::clicked, &m_model, &TfrmManageEstimates::Help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(900, 520);
    m_model.config().Localizer().TranslateForm(this);
    connect(&m_model, &TfrmManageEstimates::changed, this, &TfrmManageEstimatesView::applyModel);
    m_model.FormShow();
    applyModel();
}

void TfrmManageEstimatesView::applyModel() {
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
    for (auto it = m_dates.cbegin(); it != m_dates.cend(); ++it) {
        it.value()->setDate(*m_dateValues.value(it.key()));
        it.value()->setReadOnly(readOnly);
    }
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) {
        it.value()->showList(*m_listValues.value(it.key()));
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
    m_chkNotified->setChecked(m_model.chkNotified);
    m_chkNotified->setEnabled(!readOnly);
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

void TfrmManageEstimatesView::done(int result) {
    if (!m_model.CloseQuery())
        return;
    QDialog::done(result);
}

void TfrmManageEstimatesView::showModal(TDM& dm, UserPrompt& prompt, const TfrmManageEstimates::Account& account,
                                        QWidget* parent) {
    TfrmManageEstimates model(dm, prompt, account);
    TfrmManageEstimatesView view(model, parent);
    view.exec();
}

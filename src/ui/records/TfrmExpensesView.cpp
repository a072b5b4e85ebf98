#include "TfrmExpensesView.h"

#include "app/TConfig.h"
#include "app/TLocalizer.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmExpensesView::TfrmExpensesView(TfrmExpenses& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmExpenses"));
    setWindowTitle(m_model.Caption);
    m_grid = new QTableWidget(0, static_cast<int>(TfrmExpenses::Columns.size()));
    m_grid->setObjectName(QStringLiteral("grdExpenses"));
    m_grid->setHorizontalHeaderLabels(TfrmExpenses::Columns);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* load = new QAction(QStringLiteral("&Load expense"), m_grid);
    load->setObjectName(QStringLiteral("LoadExpense1"));
    auto* remove = new QAction(QStringLiteral("&Delete expense"), m_grid);
    remove->setObjectName(QStringLiteral("DeleteExpense1"));
    m_grid->addActions({load, remove});
    connect(load, &QAction::triggered, &m_model, &TfrmExpenses::LoadCurrentRow);
    connect(remove, &QAction::triggered, &m_model, &TfrmExpenses::DeleteGridRow);

    auto* form = new QGridLayout;
    const QList<std::tuple<const char*, QString, QLineEdit**, int, bool>> fields{
        {"edtExpenseID", QStringLiteral("Expense ID:"), &m_edtExpenseID, 0, true},
        {"edtDescription", QStringLiteral("Description:"), &m_edtDescription, 50, false},
        {"edtProject", QStringLiteral("Project:"), &m_edtProject, 0, true},
        {"edtTask", QStringLiteral("Task:"), &m_edtTask, 0, true},
        {"edtClient", QStringLiteral("Client:"), &m_edtClient, 0, true},
        {"edtLoginID", QStringLiteral("Login ID:"), &m_edtLoginID, 0, true},
        {"edtInvoice", QStringLiteral("Invoice:"), &m_edtInvoice, 15, false},
        {"edtAmount", QStringLiteral("Amount:"), &m_edtAmount, 0, false},
        {"edtCurrency", QStringLiteral("Currency:"), &m_edtCurrency, 0, false},
        {"edtDate", QStringLiteral("Date:"), &m_edtDate, 0, true}};
    int index = 0;
    for (const auto& [name, caption, target, limit, readOnly] : fields) {
        *target = addEdit(name, limit, readOnly);
        auto* label = new QLabel(caption);
        label->setBuddy(*target);
        const int row = index % 5;
        const int column = 2 * (index / 5);
        form->addWidget(label, row, column);
        form->addWidget(*target, row, column + 1);
        ++index;
    }
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    m_chkNewRecordAfterSave = new QCheckBox(QStringLiteral("New record after save"));
    m_chkNewRecordAfterSave->setObjectName(QStringLiteral("chkNewRecordAfterSave"));
    m_chkClearFieldsOnNew = new QCheckBox(QStringLiteral("Clear fields on new record"));
    m_chkClearFieldsOnNew->setObjectName(QStringLiteral("chkClearFieldsOnNew"));
    const auto button = [](const Command& command) {
        auto* push = new QPushButton(command.caption);
        push->setObjectName(command.name);
        push->setToolTip(command.hint);
        push->setAutoDefault(false);
        return push;
    };
    m_btnNew = button(m_model.btnNew);
    m_btnSave = button(m_model.btnSave);
    m_btnDelete = button(m_model.btnDelete);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_chkNewRecordAfterSave);
    buttons->addWidget(m_chkClearFieldsOnNew);
    buttons->addStretch();
    for (QPushButton* push : {m_btnNew, m_btnSave, m_btnDelete})
        buttons->addWidget(push);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(760, 460);
    m_model.config().Localizer().TranslateForm(this);
    bindModel();
    m_model.FormShow();
    applyModel();
}

QLineEdit* TfrmExpensesView::addEdit(const char* name, int maxLength, bool readOnly) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(readOnly);
    return edit;
}

void TfrmExpensesView::bindModel() {
    const QList<std::pair<QLineEdit*, TextField*>> typed{{m_edtDescription, &m_model.edtDescription},
                                                         {m_edtInvoice, &m_model.edtInvoice},
                                                         {m_edtAmount, &m_model.edtAmount},
                                                         {m_edtCurrency, &m_model.edtCurrency}};
    for (const auto& [edit, field] : typed) {
        TextField* target = field;
        connect(edit, &QLineEdit::textChanged, this, [this, target](const QString& text) {
            if (!m_applying)
                target->text = text;
        });
    }
    connect(m_edtAmount, &QLineEdit::editingFinished, this, [this] {
        if (!m_applying)
            m_model.AmountExit();
    });
    connect(m_chkNewRecordAfterSave, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_applying)
            m_model.chkNewRecordAfterSave = on;
    });
    connect(m_chkClearFieldsOnNew, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_applying)
            m_model.chkClearFieldsOnNew = on;
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_applying)
            m_model.SelectRow(row);
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        m_model.SelectRow(row);
        m_model.LoadCurrentRow();
    });
    connect(m_btnNew, &QPushButton::clicked, &m_model, &TfrmExpenses::New);
    connect(m_btnSave, &QPushButton::clicked, &m_model, &TfrmExpenses::Save);
    connect(m_btnDelete, &QPushButton::clicked, &m_model, &TfrmExpenses::Delete);
    connect(&m_model, &TfrmExpenses::changed, this, &TfrmExpensesView::applyModel);
}

void TfrmExpensesView::applyModel() {
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_grid->setRowCount(static_cast<int>(m_model.Rows.size()));
    for (int row = 0; row < m_model.Rows.size(); ++row) {
        const QVariantList& values = m_model.Rows.at(row);
        for (int column = 0; column < values.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(values.at(column).toString()));
    }
    if (m_model.CurrentRow >= 0)
        m_grid->setCurrentCell(m_model.CurrentRow, 0);
    const QList<std::pair<QLineEdit*, const TextField*>> shown{
        {m_edtExpenseID, &m_model.edtExpenseID}, {m_edtDescription, &m_model.edtDescription},
        {m_edtProject, &m_model.edtProject},     {m_edtTask, &m_model.edtTask},
        {m_edtClient, &m_model.edtClient},       {m_edtLoginID, &m_model.edtLoginID},
        {m_edtInvoice, &m_model.edtInvoice},     {m_edtAmount, &m_model.edtAmount},
        {m_edtCurrency, &m_model.edtCurrency}};
    for (const auto& [edit, field] : shown) {
        if (edit->text() != field->text)
            edit->setText(field->text);
    }
    m_edtDate->setText(QLocale().toString(m_model.edtDate, QLocale::ShortFormat));
    m_chkNewRecordAfterSave->setChecked(m_model.chkNewRecordAfterSave);
    m_chkClearFieldsOnNew->setChecked(m_model.chkClearFieldsOnNew);
    m_btnNew->setEnabled(m_model.btnNew.enabled);
    m_btnSave->setEnabled(m_model.btnSave.enabled);
    m_btnDelete->setEnabled(m_model.btnDelete.enabled);
}

void TfrmExpensesView::done(int result) {
    if (!m_model.CloseQuery())
        return;
    QDialog::done(result);
}

void TfrmExpensesView::showModal(TDM& dm, UserPrompt& prompt, const TfrmExpenses::Account& account, QWidget* parent) {
    TfrmExpenses model(dm, prompt, account);
    TfrmExpensesView view(model, parent);
    view.exec();
}

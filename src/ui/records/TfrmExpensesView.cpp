/*
 * The expense editor is built on GridEditorView. It lays out eight text fields, a currency picker,
 * a read-only date and two check boxes above the New, Save, Delete and Close buttons. applyForm
 * pushes the model's state into these widgets. Button clicks and the amount's editing go straight
 * to the TfrmExpenses model. showModal owns both objects for one modal run.
 */
#include "TfrmExpensesView.h"

#include "app/DisplayFormats.h"
#include "app/TConfig.h"
#include "data/ColumnWidths.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// The base gets the grid's object name, the captions and object names of the load and delete menu
// commands, and 5, the value the estimates editor passes as kRowsPerColumn.
TfrmExpensesView::TfrmExpensesView(TfrmExpenses& model, QWidget* parent)
    : GridEditorView(model, QStringLiteral("grdExpenses"),
                     GridMenu{QStringLiteral("&Load expense"), QStringLiteral("LoadExpense1"),
                              QStringLiteral("&Delete expense"), QStringLiteral("DeleteExpense1")},
                     5, parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmExpenses"));
    setWindowTitle(m_model.Caption);

    // The account, the login and the day come from the main window: they are shown, not typed.
    const auto width = [](const QString& column) { return ColumnWidths::of(TfrmExpenses::Table, column); };
    // Each tuple holds an object name, a caption, a model field and a width limit. Only
    // Description and Invoice take their limit from ColumnWidths; the rest pass 0. The project,
    // task and client captions use the configured terms, so a ProjectTerm of "Job" gives "Job:".
    const QList<std::tuple<QString, QString, TextField*, int>> fields{
        {QStringLiteral("edtExpenseID"), QStringLiteral("Expense ID:"), &m_model.edtExpenseID, 0},
        {QStringLiteral("edtDescription"), QStringLiteral("Description:"), &m_model.edtDescription,
         width(QStringLiteral("Description"))},
        {QStringLiteral("edtProject"), m_model.config().ProjectTerm + QLatin1Char(':'), &m_model.edtProject, 0},
        {QStringLiteral("edtTask"), m_model.config().TaskTerm + QLatin1Char(':'), &m_model.edtTask, 0},
        {QStringLiteral("edtClient"), m_model.config().ClientTerm + QLatin1Char(':'), &m_model.edtClient, 0},
        {QStringLiteral("edtLoginID"), QStringLiteral("Login ID:"), &m_model.edtLoginID, 0},
        {QStringLiteral("edtInvoice"), QStringLiteral("Invoice:"), &m_model.edtInvoice,
         width(QStringLiteral("Invoice"))},
        {QStringLiteral("edtAmount"), QStringLiteral("Amount:"), &m_model.edtAmount, 0}};
    for (const auto& [name, caption, field, limit] : fields) {
        QLineEdit* edit = addEdit(name, caption, field, limit);
        // Whether the field is read-only follows the model field's enabled flag, read once at
        // construction.
        edit->setReadOnly(!field->enabled);
        // Only the amount tells the model when editing ends. This is skipped while m_applying is
        // set.
        if (field == &m_model.edtAmount)
            connect(edit, &QLineEdit::editingFinished, this, [this] {
                if (!m_applying)
                    m_model.AmountExit();
            });
    }
    // The currencies of the Currencies table to choose from; a number or a code may be typed too.
    addTextPicker(QStringLiteral("cboCurrency"), QStringLiteral("Currency:"), &m_model.cboCurrency, 0);
    // The date has no model field. applyForm writes the model's edtDate into it, formatted by
    // DisplayFormats::date.
    m_edtDate = addEdit(QStringLiteral("edtDate"), QStringLiteral("Date:"), nullptr, 0);
    m_edtDate->setReadOnly(true);
    // Columns 1 and 3 share the spare width, as columns 1, 3 and 5 do in the estimates form.
    form()->setColumnStretch(1, 1);
    form()->setColumnStretch(3, 1);

    m_chkNewRecordAfterSave = new QCheckBox(QStringLiteral("New record &after save"));
    m_chkNewRecordAfterSave->setObjectName(QStringLiteral("chkNewRecordAfterSave"));
    // Both check boxes write their model flag directly, except while m_applying is set.
    connect(m_chkNewRecordAfterSave, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_applying)
            m_model.chkNewRecordAfterSave = on;
    });
    m_chkClearFieldsOnNew = new QCheckBox(QStringLiteral("Clear &fields on new record"));
    m_chkClearFieldsOnNew->setObjectName(QStringLiteral("chkClearFieldsOnNew"));
    connect(m_chkClearFieldsOnNew, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_applying)
            m_model.chkClearFieldsOnNew = on;
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_chkNewRecordAfterSave);
    buttons->addWidget(m_chkClearFieldsOnNew);
    buttons->addStretch();
    // Close is built with the other buttons, but applyForm leaves it out of applyButtons, so its
    // state is never refreshed from the model.
    addButtons(buttons, {&m_model.btnNew, &m_model.btnSave, &m_model.btnDelete, &m_model.btnClose});
    connect(button(QStringLiteral("btnClose")), &QPushButton::clicked, this, &QDialog::reject);
    connect(button(QStringLiteral("btnNew")), &QPushButton::clicked, &m_model, &TfrmExpenses::New);
    connect(button(QStringLiteral("btnSave")), &QPushButton::clicked, &m_model, &TfrmExpenses::Save);
    connect(button(QStringLiteral("btnDelete")), &QPushButton::clicked, &m_model, &TfrmExpenses::Delete);
    finish(buttons, 760, 460);
}

// false means the expense form is never made wholly read-only here. Read-only fields depend only
// on the enabled flags set in the constructor.
void TfrmExpensesView::applyForm() {
    applyFields(false);
    applyTextPicker(QStringLiteral("cboCurrency"), m_model.cboCurrencyItems, m_model.cboCurrency, false);
    m_edtDate->setText(DisplayFormats::date(m_model.edtDate));
    m_chkNewRecordAfterSave->setChecked(m_model.chkNewRecordAfterSave);
    m_chkClearFieldsOnNew->setChecked(m_model.chkClearFieldsOnNew);
    applyButtons({&m_model.btnNew, &m_model.btnSave, &m_model.btnDelete});
}

// The model is declared first, so the view is destroyed before it and never holds a dangling
// reference. exec blocks until the window closes.
void TfrmExpensesView::showModal(TDM& dm, UserPrompt& prompt, const TfrmExpenses::Account& account, QWidget* parent) {
    TfrmExpenses model(dm, prompt, account);
    TfrmExpensesView view(model, parent);
    view.exec();
}

/*
 * Lays out the Billing dialog for a TfrmBilling model. buildCommands creates the top-level layout,
 * the menu bar, the toolbar and the shared actions, and buildFields adds the detail and filter
 * boxes and three read-only grids below it. User edits are written into the model's fields or
 * passed to its methods. The model's changed signal runs applyModel, which copies everything back
 * into the widgets. m_applying is set during that copy so the widgets' own change signals are not
 * sent back to the model. Closing goes through done, and the model's CloseQuery can keep the
 * dialog open.
 */
#include "TfrmBillingView.h"

#include "app/DisplayFormats.h"
#include "app/Messages.h"
#include "app/PickListCombo.h"
#include "app/WorkstationLocale.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A date field that can show "no date" (the paid date of an unpaid invoice): its minimum stands for empty.
QDateEdit* dateField(QWidget* parent, const char* name, bool canBeEmpty) {
    // The date format comes from the workstation, so dates in this dialog match the grids.
    auto* field = new QDateEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCalendarPopup(true);
    // The workstation's short date, as every grid shows dates.
    field->setDisplayFormat(WorkstationLocale::current().shortDateFormat);
    if (canBeEmpty) {
        // The minimum date is reserved as "empty": QDateEdit shows the special value text whenever
        // the date equals its minimum.
        field->setMinimumDate(QDate(1899, 12, 30));
        field->setSpecialValueText(QStringLiteral(" "));
    }
    return field;
}

} // namespace

// buildCommands must run first: it creates the dialog's QVBoxLayout, which buildFields reaches
// through layout().
TfrmBillingView::TfrmBillingView(TfrmBilling& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("frmBilling"));
    setWindowTitle(Translate(model.Caption));
    resize(900, 640);
    buildCommands();
    buildFields();
    connect(&m_model, &TfrmBilling::changed, this, &TfrmBillingView::applyModel);
    // Fills the widgets once at construction, before any changed signal arrives.
    applyModel();
}

void TfrmBillingView::buildCommands() {
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbBilling"));
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    // Builds a translated, named action from a model Command and connects its trigger to the given
    // slot.
    auto action = [this](const Command& command, auto slot) {
        auto* created = new QAction(Translate(command.caption), this);
        created->setObjectName(command.name);
        created->setToolTip(Translate(command.hint));
        connect(created, &QAction::triggered, this, slot);
        return created;
    };
    m_new = action(m_model.btnNew, [this] { m_model.New(); });
    m_save = action(m_model.btnSave, [this] { m_model.Save(); });
    auto* preview = action(m_model.btnPreview, [this] { m_model.Preview(); });
    auto* print = action(m_model.btnPrint, [this] { m_model.Print(); });
    m_edit = action(m_model.btnEdit, [this] { m_model.Edit(); });
    m_delete = action(m_model.btnDelete, [this] { m_model.Delete(); });
    // Help and Close take fixed captions rather than a model Command.
    auto* help = new QAction(Translate(QStringLiteral("&Help")), this);
    help->setObjectName(QStringLiteral("Help1"));
    connect(help, &QAction::triggered, this, [this] { m_model.Help(); });
    auto* close = new QAction(Translate(QStringLiteral("&Close")), this);
    close->setObjectName(QStringLiteral("Close1"));
    // Close goes through reject and therefore through done, so the model's CloseQuery is asked
    // here too.
    connect(close, &QAction::triggered, this, &QDialog::reject);

    QMenu* file = menus->addMenu(Translate(QStringLiteral("&File")));
    // The same action objects appear in the menus and on the toolbar, so the single setEnabled
    // call in applyModel updates both.
    file->addActions({m_new, m_save, preview, print});
    file->addSeparator();
    file->addAction(close);
    QMenu* edit = menus->addMenu(Translate(QStringLiteral("&Edit")));
    edit->addActions({m_edit, m_delete});
    menus->addAction(help);
    tools->addActions({m_new, m_save, preview, print, m_edit, m_delete, help});
}

void TfrmBillingView::buildFields() {
    auto* top = new QHBoxLayout;
    auto* details = new QGroupBox(Translate(QStringLiteral("Invoice Details")), this);
    auto* detailsForm = new QFormLayout(details);
    m_lblClient = new QLabel(details);
    m_cboClient = new PickListCombo(details);
    m_cboClient->setObjectName(QStringLiteral("cboClient"));
    m_edtInvoice = new QLineEdit(details);
    m_edtInvoice->setObjectName(QStringLiteral("edtInvoice"));
    m_edtInvoice->setReadOnly(true);
    // The invoice number is read-only and capped at 15 characters.
    m_edtInvoice->setMaxLength(15);
    m_edtInvoiceDate = dateField(details, "edtInvoiceDate", false);
    m_edtPaidDate = dateField(details, "edtPaidDate", true);
    m_chkPaid = new QCheckBox(Translate(QStringLiteral("Paid")), details);
    m_chkPaid->setObjectName(QStringLiteral("chkPaid"));
    detailsForm->addRow(m_lblClient, m_cboClient);
    detailsForm->addRow(Translate(QStringLiteral("Invoice:")), m_edtInvoice);
    detailsForm->addRow(Translate(QStringLiteral("Invoice Date:")), m_edtInvoiceDate);
    detailsForm->addRow(Translate(QStringLiteral("Paid Date:")), m_edtPaidDate);
    detailsForm->addRow(QString(), m_chkPaid);

    auto* filters = new QGroupBox(Translate(QStringLiteral("Filters")), this);
    auto* filterForm = new QFormLayout(filters);
    m_chkAllOutstanding = new QCheckBox(Translate(QStringLiteral("All outstanding")), filters);
    m_chkAllOutstanding->setObjectName(QStringLiteral("chkAllOutstanding"));
    m_lblFrom = new QLabel(Translate(QStringLiteral("Date From:")), filters);
    m_lblTo = new QLabel(Translate(QStringLiteral("Date To:")), filters);
    m_edtFrom = dateField(filters, "edtFromDate", false);
    m_edtTo = dateField(filters, "edtToDate", false);
    filterForm->addRow(m_chkAllOutstanding);
    filterForm->addRow(m_lblFrom, m_edtFrom);
    filterForm->addRow(m_lblTo, m_edtTo);
    top->addWidget(details, 2);
    top->addWidget(filters, 1);
    // The cast holds only because buildCommands installed a QVBoxLayout on the dialog.
    static_cast<QVBoxLayout*>(layout())->addLayout(top);

    // Creates a titled group box in the splitter holding a table that cannot be edited and selects
    // one whole row at a time.
    auto grid = [this](const char* name, const QString& title, QSplitter* splitter) {
        auto* box = new QGroupBox(Translate(title), splitter);
        auto* boxLayout = new QVBoxLayout(box);
        auto* table = new QTableWidget(box);
        table->setObjectName(QString::fromLatin1(name));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        boxLayout->addWidget(table);
        return table;
    };
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_grdInvoices = grid("grdInvoices", QStringLiteral("Invoices"), splitter);
    m_grdTime = grid("grdTime", QStringLiteral("Time"), splitter);
    m_grdExpenses = grid("grdExpenses", QStringLiteral("Expenses"), splitter);
    layout()->addWidget(splitter);

    m_grdInvoices->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* load = new QAction(Translate(QStringLiteral("&Load invoice")), m_grdInvoices);
    load->setObjectName(QStringLiteral("LoadInvoice1"));
    // currentRow is -1 when no row is current, and that value is passed on to the model unchanged.
    connect(load, &QAction::triggered, this, [this] { m_model.SelectInvoice(m_grdInvoices->currentRow()); });
    auto* remove = new QAction(Translate(QStringLiteral("&Delete invoice")), m_grdInvoices);
    connect(remove, &QAction::triggered, this, [this] { m_model.Delete(); });
    m_grdInvoices->addActions({load, remove});
    // Clicks are ignored during applyModel, so reselecting rows while refilling does not reload an
    // invoice.
    connect(m_grdInvoices, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (!m_applying)
            m_model.SelectInvoice(row);
    });
    connect(m_grdInvoices, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (!m_applying)
            m_model.EditInvoiceRow(row);
    });

    connect(m_cboClient, &QComboBox::activated, this, [this](int index) { m_model.ClientChosen(index); });
    // Links a date editor to a QDate member of the model through a member pointer. For a field
    // that can be empty, the minimum date is stored as an invalid QDate. For example, clearing the
    // paid date to its minimum stores QDate() in edtPaidDate, and DetailChanged then runs.
    auto changedDate = [this](QDate TfrmBilling::*field, QDateEdit* edit, bool canBeEmpty) {
        connect(edit, &QDateEdit::dateChanged, this, [this, field, edit, canBeEmpty](const QDate& date) {
            if (m_applying)
                return;
            m_model.*field = canBeEmpty && date == edit->minimumDate() ? QDate() : date;
            m_model.DetailChanged();
        });
    };
    changedDate(&TfrmBilling::edtInvoiceDate, m_edtInvoiceDate, false);
    changedDate(&TfrmBilling::edtPaidDate, m_edtPaidDate, true);
    connect(m_chkPaid, &QCheckBox::stateChanged, this, [this](int state) {
        if (m_applying)
            return;
        // The int from stateChanged is one of the Qt::CheckState values, so it is cast back
        // directly.
        m_model.chkPaid = static_cast<Qt::CheckState>(state);
        m_model.DetailChanged();
    });
    connect(m_chkAllOutstanding, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_applying)
            m_model.SetAllOutstanding(on);
    });
    // The From and To dates are stored in the model without a notification call.
    connect(m_edtFrom, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_applying)
            m_model.edtFromDate = date;
    });
    connect(m_edtTo, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_applying)
            m_model.edtToDate = date;
    });
}

// Rebuilds a grid from nothing: clear drops every item and header, then the column captions and
// the row count are set again. Each cell's text comes from DisplayFormats::cellText for that row
// and column. Columns whose kind aligns right are right-aligned, and widths fit the contents
// afterwards.
void TfrmBillingView::fillGrid(QTableWidget* grid, const QList<DisplayFormats::GridColumn>& columns,
                               const QList<QVariantList>& rows) {
    grid->clear();
    grid->setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const DisplayFormats::GridColumn& column : columns)
        captions << column.caption;
    grid->setHorizontalHeaderLabels(captions);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            auto* item = new QTableWidgetItem(DisplayFormats::cellText(rows.at(row), columns.at(column)));
            if (DisplayFormats::alignsRight(columns.at(column).kind))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, column, item);
        }
    }
    grid->resizeColumnsToContents();
}

void TfrmBillingView::applyModel() {
    // The rollback sets m_applying for this whole call and restores it on every exit. The setText,
    // setDate and setChecked calls below therefore do not echo into the model.
    const QScopedValueRollback<bool> applying(m_applying, true);
    m_new->setEnabled(m_model.btnNew.enabled);
    m_save->setEnabled(m_model.btnSave.enabled);
    m_edit->setEnabled(m_model.btnEdit.enabled);
    m_delete->setEnabled(m_model.btnDelete.enabled);
    m_lblClient->setText(m_model.lblClient);
    m_cboClient->showList(m_model.cboClient);
    m_edtInvoice->setText(m_model.edtInvoice);
    m_edtInvoiceDate->setDate(m_model.edtInvoiceDate);
    // An invalid paid date is shown as the minimum, which displays as blank.
    m_edtPaidDate->setDate(m_model.edtPaidDate.isValid() ? m_model.edtPaidDate : m_edtPaidDate->minimumDate());
    // The box is three-state only while the model holds PartiallyChecked; otherwise user clicks
    // toggle between checked and unchecked.
    m_chkPaid->setTristate(m_model.chkPaid == Qt::PartiallyChecked);
    m_chkPaid->setCheckState(m_model.chkPaid);
    for (QWidget* field : std::initializer_list<QWidget*>{m_edtInvoiceDate, m_edtPaidDate, m_chkPaid})
        field->setEnabled(m_model.DetailsEditable);
    m_chkAllOutstanding->setChecked(m_model.chkAllOutstanding);
    for (QWidget* field : std::initializer_list<QWidget*>{m_lblFrom, m_lblTo, m_edtFrom, m_edtTo})
        field->setEnabled(m_model.datesEnabled());
    m_edtFrom->setDate(m_model.edtFromDate);
    m_edtTo->setDate(m_model.edtToDate);
    fillGrid(m_grdInvoices, m_model.invoiceGrid(), m_model.Invoices);
    fillGrid(m_grdTime, m_model.timeGrid(), m_model.TimeRecords);
    fillGrid(m_grdExpenses, m_model.expenseGrid(), m_model.Expenses);
    // A negative CurrentInvoice means no invoice, and then no row is selected.
    if (m_model.CurrentInvoice >= 0)
        m_grdInvoices->selectRow(m_model.CurrentInvoice);
    // FocusedField is a one-time request: the widget with that object name gets focus and the
    // request is cleared, so later refreshes do not move focus again.
    if (!m_model.FocusedField.isEmpty()) {
        if (auto* field = findChild<QWidget*>(m_model.FocusedField))
            field->setFocus();
        m_model.FocusedField.clear();
    }
}

void TfrmBillingView::done(int result) {
    // Any close path stops here when the model's CloseQuery returns false, and the dialog stays
    // open.
    if (!m_model.CloseQuery())
        return;
    QDialog::done(result);
}

/*
 * Backs the billing window: a grid of invoices, the time records and expenses of the chosen client
 * or invoice, and the editable details of one invoice. Each invoice change goes through the
 * InvoiceRun member, and printing goes through InvoiceOutput, which shares that run and the
 * ReportRun built from the window's services; the window itself keeps only selection and button
 * state. The button flags, DetailsEditable and Modified form a small state machine: browsing
 * offers Edit, Edit and New make the details editable, DetailChanged enables Save, and a
 * successful Save returns to browsing. Handlers emit changed so the view can redraw from the
 * fields.
 */
#include "TfrmBilling.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/TConfig.h"
#include "app/UserPrompt.h"
#include "app/WindowFactory.h"
#include "data/AccountLists.h"
#include "data/GridColumns.h"
#include "data/InvoiceRecords.h"
#include "data/TDM.h"
#include "data/TableRows.h"

// The column order must match the InvoiceColumn enum, which reads each row by position.
const QStringList TfrmBilling::InvoiceColumns{QStringLiteral("Invoice"), QStringLiteral("Client"),
                                              QStringLiteral("InvoiceDate"), QStringLiteral("PaidDate"),
                                              QStringLiteral("Paid")};
const QStringList TfrmBilling::TimeColumns = GridColumns::timeRecordColumns();
const QStringList TfrmBilling::ExpenseColumns = GridColumns::expenseColumns();

// The third value of each entry is the row position it shows, matching InvoiceColumns. The client
// heading uses the configured client term.
QList<DisplayFormats::GridColumn> TfrmBilling::invoiceGrid() const {
    using Kind = DisplayFormats::Kind;
    return {{Translate(QStringLiteral("Invoice")), Kind::Text, 0},
            {m_config.ClientTerm, Kind::Text, 1},
            {Translate(QStringLiteral("Invoice Date")), Kind::Date, 2},
            {Translate(QStringLiteral("Paid Date")), Kind::Date, 3},
            {Translate(QStringLiteral("Paid")), Kind::Check, 4}};
}

QList<DisplayFormats::GridColumn> TfrmBilling::timeGrid() const {
    return GridColumns::timeRecords(m_config);
}

QList<DisplayFormats::GridColumn> TfrmBilling::expenseGrid() const {
    return GridColumns::expenses(m_config);
}

namespace {

// These are positions in InvoiceColumns, used to index the rows that refreshInvoices reads.
enum InvoiceColumn { colInvoice, colClient, colInvoiceDate, colPaidDate, colPaid };

} // namespace

// Member order matters, because m_output is built from m_invoices and m_run, so both must exist
// first. A client equal to the translated All means no filter, and is stored as empty.
TfrmBilling::TfrmBilling(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock,
                         TMail& mail, const QString& client, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_run(dm, prompt, windows, clock, mail)
    , m_invoices(dm)
    , m_output(dm, m_invoices, m_run)
    , m_client(client == Translate(QStringLiteral("All")) ? QString() : client) {
    btnNew = {QStringLiteral("NewInvoice1"), QStringLiteral("&New Invoice"), {}, QStringLiteral("New invoice")};
    btnSave = {QStringLiteral("SaveInvoice1"), QStringLiteral("&Save Invoice"), {}, QStringLiteral("Save invoice")};
    btnPreview = {
        QStringLiteral("PreviewInvoice1"), QStringLiteral("Pre&view Invoice"), {}, QStringLiteral("Preview invoice")};
    btnPrint = {QStringLiteral("PrintInvoice1"), QStringLiteral("&Print Invoice"), {}, QStringLiteral("Print invoice")};
    btnEdit = {QStringLiteral("EditInvoice1"), QStringLiteral("Ed&it Invoice"), {}, QStringLiteral("Edit invoice")};
    btnDelete = {
        QStringLiteral("DeleteInvoice1"), QStringLiteral("&Delete Invoice"), {}, QStringLiteral("Delete invoice")};
    btnSave.enabled = false;
    btnEdit.enabled = false;
    btnDelete.enabled = false;
    lblClient = m_config.ClientTerm + QLatin1Char(' ') + Translate(QStringLiteral("ID:"));
    LoadClientList(m_dm, cboClient);
    refreshInvoices(m_client);
    refreshRecords(QStringLiteral("ClientID"), m_client);
    // With invoices to show, the first one is loaded, which selects its client and lists its
    // records. Otherwise the combo only shows the window's client.
    if (!Invoices.isEmpty()) {
        CurrentInvoice = 0;
        LoadCurrentInvoice();
    } else {
        selectClient(m_client);
    }
    setDefaultDates();
}

QString TfrmBilling::NewInvoiceText() {
    return Translate(QStringLiteral("(new)"));
}

QString TfrmBilling::SelectedClientID() const {
    return SelectedID(cboClient, m_config.IDsInFirstColumn, false);
}

// There are three cases. A saved report period is reused. With DefaultPrevWeek and a nonzero
// ReportInterval, the range runs from the week start of the day ReportInterval days back to the
// day before the current week's start. Otherwise it is the current week, seven days from its
// start.
void TfrmBilling::setDefaultDates() {
    const int firstDay = m_config.wrdDOW + 1;
    const QDate today = m_clock.today();
    if (m_config.LastReportFromDate.isValid() && m_config.LastReportFromDate.date() != QDate(1899, 12, 30)) {
        edtFromDate = m_config.LastReportFromDate.date();
        edtToDate = m_config.LastReportToDate.date();
    } else if (m_config.DefaultPrevWeek && m_config.ReportInterval != 0) {
        edtFromDate = WeekStart(today.addDays(-m_config.ReportInterval), firstDay);
        edtToDate = WeekStart(today, firstDay).addDays(-1);
    } else {
        edtFromDate = WeekStart(today, firstDay);
        edtToDate = edtFromDate.addDays(6);
    }
}

// An empty client lists every invoice. After the reload, CurrentInvoice is clamped: past the end
// it moves to the last row, which gives -1 for an empty list, and a negative index moves to 0 when
// rows exist.
void TfrmBilling::refreshInvoices(const QString& client) {
    TableQuery query{QStringLiteral("Invoices"), InvoiceColumns, {}, {}, QStringLiteral("Invoice")};
    if (!client.isEmpty())
        query.matches << ColumnValue{QStringLiteral("Client"), client};
    Invoices = ReadTableRows(m_dm, query);
    // An unpaid invoice shows no paid date, also where an older version stored the day zero.
    for (QVariantList& row : Invoices) {
        if (TDM::toDate(row.at(colPaidDate)) == InvoiceNoPaidDate())
            row[colPaidDate] = QVariant();
    }
    if (CurrentInvoice >= Invoices.size())
        CurrentInvoice = static_cast<int>(Invoices.size()) - 1;
    if (CurrentInvoice < 0 && !Invoices.isEmpty())
        CurrentInvoice = 0;
}

// The column picks the filter: ClientID lists one client's records, Invoice lists those billed on
// one invoice. An empty value lists all records.
void TfrmBilling::refreshRecords(const QString& column, const QString& value) {
    TableQuery time{QStringLiteral("TimeHist"), TimeColumns, {}, {}, QStringLiteral("StartTime")};
    TableQuery expenses{QStringLiteral("Expenses"), ExpenseColumns, {}, {}, QStringLiteral("ExpenseDate")};
    if (!value.isEmpty()) {
        time.matches << ColumnValue{column, value};
        expenses.matches << ColumnValue{column, value};
    }
    TimeRecords = ReadTableRows(m_dm, time);
    Expenses = ReadTableRows(m_dm, expenses);
}

void TfrmBilling::selectClient(const QString& client) {
    cboClient.setItemIndex(IndexOfID(client, cboClient, m_config.IDsInFirstColumn));
}

// Returns to read-only details with Edit offered and nothing pending, the state after a load, a
// save or a delete.
void TfrmBilling::browsing() {
    Modified = false;
    btnEdit.enabled = true;
    btnSave.enabled = false;
    DetailsEditable = false;
}

void TfrmBilling::warn(const QString& text) {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

// Ignored while the details are read-only, so filling the fields from a row never marks it
// modified.
void TfrmBilling::DetailChanged() {
    if (!DetailsEditable)
        return;
    Modified = true;
    btnSave.enabled = true;
    emit changed();
}

void TfrmBilling::SetAllOutstanding(bool on) {
    chkAllOutstanding = on;
    emit changed();
}

// An index outside the list is ignored and leaves the current invoice as it is.
void TfrmBilling::SelectInvoice(int row) {
    if (row < 0 || row >= Invoices.size())
        return;
    CurrentInvoice = row;
    LoadCurrentInvoice();
}

// A load started by EditInvoiceRow skips enabling Edit and Delete and clears its flag; every other
// load enables both.
void TfrmBilling::LoadCurrentInvoice() {
    if (CurrentInvoice < 0 || CurrentInvoice >= Invoices.size())
        return;
    if (m_loadedByDoubleClick) {
        m_loadedByDoubleClick = false;
    } else {
        btnEdit.enabled = true;
        btnDelete.enabled = true;
    }
    // Unsaved edits are offered for saving before another row replaces them, and any answer but
    // Yes drops them. Save reloads Invoices, so the index is clamped again, and the load stops
    // when no invoice remains.
    if (btnSave.enabled && Modified) {
        const int row = CurrentInvoice;
        if (ShowConfirmation(m_prompt, Translate(QStringLiteral("Save changes?")), ButtonSet::YesNoCancel) ==
            PromptButton::Yes)
            Save();
        else
            browsing();
        CurrentInvoice = std::min(row, static_cast<int>(Invoices.size()) - 1);
        if (CurrentInvoice < 0)
            return;
    }
    const QVariantList& row = Invoices.at(CurrentInvoice);
    InvoiceID = row.at(colInvoice).toString();
    edtInvoice = InvoiceID;
    selectClient(row.at(colClient).toString());
    edtInvoiceDate = TDM::toDate(row.at(colInvoiceDate));
    const QDate paid = TDM::toDate(row.at(colPaidDate));
    // Older versions stored the day zero for "not paid".
    edtPaidDate = paid == InvoiceNoPaidDate() ? QDate() : paid;
    chkPaid = row.at(colPaid).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    Modified = false;
    btnSave.enabled = false;
    // The lower grids switch to the records that carry this invoice's number.
    refreshRecords(QStringLiteral("Invoice"), InvoiceID);
    emit changed();
}

// The flag set here tells LoadCurrentInvoice that Edit follows at once.
void TfrmBilling::EditInvoiceRow(int row) {
    m_loadedByDoubleClick = true;
    SelectInvoice(row);
    Edit();
}

void TfrmBilling::Edit() {
    DetailsEditable = true;
    btnEdit.enabled = false;
    btnSave.enabled = false;
    emit changed();
}

// The login is checked first, so a refused user never gets editable fields for a new invoice. The
// cleared InvoiceID is what later makes Save issue rather than update.
void TfrmBilling::New() {
    try {
        m_invoices.checkMayBill();
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    // Nothing is written until the new invoice is saved.
    btnEdit.enabled = false;
    btnDelete.enabled = false;
    edtInvoice = NewInvoiceText();
    InvoiceID.clear();
    chkPaid = Qt::Unchecked;
    cboClient.setItemIndex(-1);
    edtInvoiceDate = m_clock.today();
    edtPaidDate = QDate();
    DetailsEditable = true;
    Modified = false;
    emit changed();
}

// The checks run in this order: paid date, client, then period. Each one sets FocusedField for the
// view. The period is checked only when issuing and not billing everything outstanding.
bool TfrmBilling::Save() {
    if (edtPaidDate.isValid() && edtPaidDate < edtInvoiceDate) {
        warn(Translate(QStringLiteral("The paid date cannot be earlier than the invoice date.")));
        FocusedField = QStringLiteral("edtPaidDate");
        emit changed();
        return false;
    }
    const QString client = SelectedClientID();
    // Without a client the stamp would reach the records of every client.
    if (client.isEmpty()) {
        warn(Translate(QStringLiteral("Choose the client of the invoice before saving it.")));
        FocusedField = QStringLiteral("cboClient");
        emit changed();
        return false;
    }
    const bool issuing = InvoiceID.isEmpty();
    if (issuing && !chkAllOutstanding && edtFromDate > edtToDate) {
        warn(Translate(QStringLiteral("The From date should be earlier than the To date.")));
        FocusedField = QStringLiteral("edtFromDate");
        emit changed();
        return false;
    }
    // For an existing invoice, saveDetails stores this header as it is. For a new one, the number
    // is filled in after issuing.
    InvoiceHeader header{InvoiceID, client, edtInvoiceDate, edtPaidDate, chkPaid == Qt::Checked};
    try {
        if (issuing) {
            // Lines per task here, because issuing from this window loads no template to choose
            // otherwise.
            m_invoices.setLinePerRecord(false);
            const InvoiceRequest request{InvoiceSelection{client, chkAllOutstanding, edtFromDate, edtToDate},
                                         edtInvoiceDate};
            header.number = m_invoices.issue(request).number;
            InvoiceID = header.number;
            // issue writes only the client and the date, so a paid flag or paid date entered on a
            // new invoice is stored by a second call.
            if (header.paid || header.paidDate.isValid())
                m_invoices.saveDetails(header);
        } else {
            m_invoices.saveDetails(header);
        }
        edtInvoice = InvoiceID;
        refreshInvoices(m_client);
        // The saved invoice's row is found again by number, because the reload may have moved it.
        for (int row = 0; row < Invoices.size(); ++row)
            if (Invoices.at(row).at(colInvoice).toString() == InvoiceID)
                CurrentInvoice = row;
        refreshRecords(QStringLiteral("Invoice"), InvoiceID);
    } catch (const ChvError& error) {
        warn(error.message());
        emit changed();
        return false;
    }
    browsing();
    btnDelete.enabled = true;
    emit changed();
    return true;
}

// With unsaved changes the user confirms twice. remove deletes only the Invoices row, and its
// records keep the number.
void TfrmBilling::Delete() {
    if (btnSave.enabled &&
        ShowConfirmation(m_prompt,
                         Translate(QStringLiteral(
                             "You have not saved changes made to this record. Do you still want to delete?"))) !=
            PromptButton::Yes)
        return;
    if (ShowConfirmation(m_prompt, Translate(QStringLiteral("Are you sure you want to delete this record?"))) !=
        PromptButton::Yes)
        return;
    try {
        // A new invoice that was never saved has nothing to delete.
        if (!InvoiceID.isEmpty())
            m_invoices.remove(InvoiceID);
        refreshInvoices(m_client);
    } catch (const ChvError& error) {
        warn(error.message());
        return;
    }
    // browsing clears Modified before the reload, so LoadCurrentInvoice does not offer to save. It
    // then shows the row at the clamped index.
    browsing();
    LoadCurrentInvoice();
    emit changed();
}

// While browsing, with Edit enabled, a choice filters the grids to that client. While editing, the
// choice only changes the invoice's client. Loading the first row selects that invoice's own
// client, so the chosen client is set back afterwards.
void TfrmBilling::ClientChosen(int index) {
    cboClient.setItemIndex(index);
    if (btnEdit.enabled) {
        const QString client = SelectedClientID();
        try {
            refreshInvoices(client);
            refreshRecords(QStringLiteral("ClientID"), client);
        } catch (const ChvError& error) {
            warn(error.message());
        }
        LoadCurrentInvoice();
        selectClient(client);
    } else {
        DetailChanged();
    }
    emit changed();
}

// Only saved invoices print. outputIssued reads the records that carry the number and never
// stamps, so printing again bills nothing new.
void TfrmBilling::printInvoice(TPrintType kind) {
    if (InvoiceID.isEmpty()) {
        warn(Translate(QStringLiteral("Save the new invoice before you preview or print it.")));
        return;
    }
    // The preview needs no printer (it saves and mails the invoice as PDF); printing without one would do nothing.
    if (kind == ptPrint && !m_run.hasDefaultPrinter()) {
        warn(Translate(QStringLiteral("There is no default printer. Set one up in the desktop's printer settings, or "
                                      "preview the invoice and save it as PDF.")));
        return;
    }
    try {
        m_output.outputIssued(InvoiceID, m_output.templateFile(), kind);
        // Archiving after the invoice may have moved its records.
        refreshInvoices(m_client);
        refreshRecords(QStringLiteral("Invoice"), InvoiceID);
    } catch (const ChvError& error) {
        warn(error.message());
    }
    emit changed();
}

void TfrmBilling::Help() {
    m_windows.openHelp(HelpContext);
}

// With no pending changes the window closes at once. Yes closes only if Save succeeds, Cancel
// keeps the window open, and No closes and drops the edits.
bool TfrmBilling::CloseQuery() {
    if (!btnSave.enabled)
        return true;
    switch (ShowConfirmation(m_prompt, Translate(QStringLiteral("Save changes?")), ButtonSet::YesNoCancel)) {
    case PromptButton::Yes:
        return Save();
    case PromptButton::Cancel:
        return false;
    default:
        return true;
    }
}

#pragma once

#include "app/PickList.h"
#include "app/ViewTypes.h"
#include "billing/InvoiceOutput.h"
#include "billing/InvoiceRun.h"
#include "reports/run/ReportRun.h"

#include "app/DisplayFormats.h"
#include <QDate>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class Clock;
class TConfig;
class TDM;
class TMail;
class UserPrompt;
class WindowFactory;

// The billing window "Billing" without widgets: the invoices of table Invoices, the time records and expenses of
// the chosen client or of the loaded invoice, the details of one invoice and the filter of the records a new
// invoice bills. Saving a new invoice issues it through the invoice run (number, row and stamps together); saving
// an issued one stores its dates and paid state only. Preview and print produce the loaded invoice from the
// records that carry its number, with the template "Invoice Report.fr3".
class TfrmBilling : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 135;
    static inline const QString InvoiceTemplate = QStringLiteral("Invoice Report.fr3");
    static const QStringList InvoiceColumns;
    static const QStringList TimeColumns;
    static const QStringList ExpenseColumns;
    // The three grids as the user sees them: captions and formats of the columns above.
    QList<DisplayFormats::GridColumn> invoiceGrid() const;
    QList<DisplayFormats::GridColumn> timeGrid() const;
    QList<DisplayFormats::GridColumn> expenseGrid() const;

    // client: the main window's current client; empty or "All" shows every client's rows.
    TfrmBilling(TConfig& config, TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, TMail& mail,
                const QString& client, QObject* parent = nullptr);

    // The report run that produces the invoices; the program sets its printer and preview.
    ReportRun& reportRun() { return m_run; }

    QString Caption = QStringLiteral("Billing");
    // What a new invoice shows as its number until it is saved.
    static QString NewInvoiceText();

    // The three grids: one list of values per row in the order of their columns.
    QList<QVariantList> Invoices;
    int CurrentInvoice = -1;
    QList<QVariantList> TimeRecords;
    QList<QVariantList> Expenses;

    // Details.
    PickList cboClient;
    QString lblClient;
    QString edtInvoice;
    QDate edtInvoiceDate;
    QDate edtPaidDate; // invalid: empty
    Qt::CheckState chkPaid = Qt::Unchecked;
    bool DetailsEditable = false;
    // Filters.
    bool chkAllOutstanding = true;
    QDate edtFromDate;
    QDate edtToDate;
    bool datesEnabled() const { return !chkAllOutstanding; }

    // "New invoice", "Save invoice", "Preview invoice", "Print invoice", "Edit invoice", "Delete invoice".
    Command btnNew, btnSave, btnPreview, btnPrint, btnEdit, btnDelete;
    // The field the view focuses after a refused value ("edtInvoiceDate"); the view clears it.
    QString FocusedField;

    // The key of the loaded invoice.
    QString InvoiceID;
    bool Modified = false;

    QString SelectedClientID() const;

    // A detail changed in the view (client, dates, Paid): marks the invoice modified while the details are
    // editable.
    void DetailChanged();
    void SetAllOutstanding(bool on);
    // A click on an invoice row, "&Load invoice".
    void SelectInvoice(int row);
    void LoadCurrentInvoice();
    // A double click on an invoice row: loads it and makes it editable.
    void EditInvoiceRow(int row);
    void New();
    void Edit();
    // Issues a new invoice, or stores the dates and paid state of an issued one; false (after a message) when the
    // save was refused or failed.
    bool Save();
    void Delete();
    // A client was chosen in the list.
    void ClientChosen(int index);
    void Preview() { printInvoice(ptPreview); }
    void Print() { printInvoice(ptPrint); }
    void Help();
    // Whether the window may close: unsaved changes are offered for saving first.
    bool CloseQuery();

signals:
    // The grids or the details changed: the view shows them again.
    void changed();

private:
    void setDefaultDates();
    void refreshInvoices(const QString& client);
    void refreshRecords(const QString& column, const QString& value);
    void selectClient(const QString& client);
    void browsing();
    void printInvoice(TPrintType kind);
    void warn(const QString& text);

    TConfig& m_config;
    TDM& m_dm;
    UserPrompt& m_prompt;
    WindowFactory& m_windows;
    Clock& m_clock;
    ReportRun m_run;
    InvoiceRun m_invoices;
    InvoiceOutput m_output;
    QString m_client;
    bool m_loadedByDoubleClick = false;
};

#pragma once

#include "billing/InvoiceDocument.h"
#include "data/InvoiceRecords.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class Session;
class TConfig;
class TDM;

// What an invoice is issued for: the client's outstanding records (all, or those of a period) and its date.
struct InvoiceRequest {
    InvoiceSelection selection;
    QDate invoiceDate; // today when invalid
};

// The one way invoices are made and printed; the billing window, the report window's invoice template and the
// command line all call it, so that each rule holds on every path:
//  - a time record or expense is on at most one invoice: issuing stamps only the client's closed, billable
//    records of the period that are on no invoice yet;
//  - the number, the Invoices row and the stamping stand or fall together (one transaction, which the caller's
//    output preparation can still refuse);
//  - printing an issued invoice reads the records that carry its number and never stamps or numbers again;
//  - only logins whose level may bill issue, change or delete invoices.
// Every refusal and failure throws ChvError with the message for the user; a refused call changes nothing.
class InvoiceRun {
public:
    explicit InvoiceRun(TDM& dm);

    // The reason the current login may not issue or change invoices; nothing when it may. With security on, a
    // user-level login never may, and with the data read-only nobody but an administrator may.
    static std::optional<QString> refusal(const TConfig& config, const Session& session);
    // Throws ChvError with the refusal.
    void checkMayBill() const;

    // Lines one record each instead of one per task (the template's choice).
    void setLinePerRecord(bool on) { m_linePerRecord = on; }

    // Issues the invoice: checks the request, takes the next number, writes its Invoices row with the client and
    // stamps the records, in one transaction. beforeCommit receives the finished document (to prepare its
    // output); when it throws, nothing is kept. Returns the document.
    InvoiceDocument issue(const InvoiceRequest& request,
                          const std::function<void(const InvoiceDocument&)>& beforeCommit = {});
    // The document the request would issue now, without a number; nothing is written.
    InvoiceDocument draft(const InvoiceRequest& request) const;
    // The document of an issued invoice, from the records that carry its number (archived ones too).
    InvoiceDocument document(const QString& number) const;

    // Stores the invoice date and paid state of an issued invoice; never stamps a record. The client changes
    // only while the invoice bills nothing.
    void saveDetails(const InvoiceHeader& header);
    // Takes back an invoice whose output failed or was cancelled right after it was issued: its records are
    // open for invoicing again and its number is free.
    void withdraw(const QString& number);
    // Deletes the Invoices row; its records keep the number (they were billed).
    void remove(const QString& number);
    // The invoice was printed or exported: with ArchiveAfterInvoice on, its closed time records move to the
    // archive. Returns how many moved.
    int afterOutput(const QString& number);

private:
    void checkRequest(const InvoiceRequest& request) const;
    InvoiceDocument compute(const QString& number, const InvoiceHeader& header, const QList<BilledRecord>& records,
                            const QList<BilledExpense>& expenses) const;

    TDM& m_dm;
    bool m_linePerRecord = false;
};

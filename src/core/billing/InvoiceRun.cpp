/*
 * Implements the invoice rules. Each entry point that changes invoices first checks the login
 * through refusal, and issuing also checks the request, before the data layer is touched. Issuing
 * runs in one DbTransaction that takes the number, writes the header, stamps the records and
 * computes the document from what was stamped, so beforeCommit sees exactly the document that is
 * about to be kept. Drafts, issues and reprints all go through compute, which gathers the
 * configured rates, rounding and today's date into InvoiceInputs, so each path prices an invoice
 * the same way.
 */
#include "InvoiceRun.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "data/DbTransaction.h"
#include "data/InvoiceArchive.h"
#include "data/Invoicing.h"
#include "data/TDM.h"
#include "security/LoginFilter.h"

InvoiceRun::InvoiceRun(TDM& dm)
    : m_dm(dm) {}

// The checks run in order. With security off anyone may bill. Next, a missing login, or read-only
// data for a non-administrator, gets the view-only message. Last, only administrators and managers
// pass. It is static, so a caller can ask with any config and session without building an
// InvoiceRun.
std::optional<QString> InvoiceRun::refusal(const TConfig& config, const Session& session) {
    if (!config.Security)
        return std::nullopt;
    if (NobodyLoggedIn(config, session) || (config.DataReadOnly && !session.IsAdmin()))
        return Translate(QStringLiteral("Only administrators may view this table."));
    if (!session.IsAdmin() && !session.IsManager())
        return Translate(QStringLiteral("Invoices are made by administrators and managers; your login may not "
                                        "create or change them."));
    return std::nullopt;
}

void InvoiceRun::checkMayBill() const {
    if (const std::optional<QString> reason = refusal(m_dm.config(), m_dm.session()))
        throw ChvError(*reason);
}

// The client must be named and must exist in Clients. The dates are checked only for a period
// selection, so an allOutstanding request passes even with invalid dates. Equal From and To dates
// are accepted, because only a From date after the To date is refused.
void InvoiceRun::checkRequest(const InvoiceRequest& request) const {
    checkMayBill();
    const InvoiceSelection& selection = request.selection;
    // Without a client the invoice would bill every client's work to one of them.
    if (selection.client.trimmed().isEmpty())
        throw ChvError(Translate(QStringLiteral("Choose the client of the invoice before saving it.")));
    if (!m_dm.hasRow(QStringLiteral("SELECT ClientID FROM Clients WHERE ClientID = ?"), {selection.client}))
        throw ChvError(QStringLiteral("There is no %1 %2.").arg(m_dm.config().ClientTerm.toLower(), selection.client));
    if (!selection.allOutstanding) {
        if (!selection.from.isValid() || !selection.to.isValid())
            throw ChvError(Translate(QStringLiteral("Choose the dates of the records to invoice.")));
        if (selection.from > selection.to)
            throw ChvError(Translate(QStringLiteral("The From date should be earlier than the To date.")));
    }
}

// A header counts as paid when its flag is set or when it has a paid date, so a paid date alone
// prints as paid. m_linePerRecord is read here, so setLinePerRecord must be called before issue,
// draft or document for it to take effect.
InvoiceDocument InvoiceRun::compute(const QString& number, const InvoiceHeader& header,
                                    const QList<BilledRecord>& records, const QList<BilledExpense>& expenses) const {
    const TConfig& config = m_dm.config();
    InvoiceInputs inputs;
    inputs.number = number;
    inputs.client = ReadInvoiceClient(m_dm, header.client);
    inputs.invoiceDate = header.invoiceDate;
    inputs.paid = header.paid || header.paidDate.isValid();
    inputs.records = records;
    inputs.expenses = expenses;
    inputs.rounding = HoursRounding::fromSettings(config);
    inputs.linePerRecord = m_linePerRecord;
    inputs.salesTaxRate = config.SalesTax;
    inputs.lateInterestPercent = config.LateInterestRate;
    inputs.interestDays = config.InterestDays;
    inputs.today = m_dm.clock().today();
    return ComputeInvoiceDocument(inputs);
}

// The request is checked before the transaction opens, so a refusal writes nothing. The number is
// taken and the header written before stamping, because stamping tags each record with that
// number.
InvoiceDocument InvoiceRun::issue(const InvoiceRequest& request,
                                  const std::function<void(const InvoiceDocument&)>& beforeCommit) {
    checkRequest(request);
    const InvoiceSelection& selection = request.selection;
    InvoiceHeader header;
    header.client = selection.client;
    header.invoiceDate = request.invoiceDate.isValid() ? request.invoiceDate : m_dm.clock().today();
    DbTransaction transaction(m_dm);
    header.number = NextInvoiceNumber(m_dm);
    WriteInvoiceHeader(m_dm, header);
    const StampedCount stamped = StampInvoiceRecords(m_dm, header.number, selection);
    // No stamped records and no stamped expenses means the selection billed nothing. Throwing
    // here, before commit, leaves the taken number and the header uncommitted. The message names
    // the period only for a dated selection.
    if (stamped.timeRecords == 0 && stamped.expenses == 0)
        throw ChvError(Translate(QStringLiteral("There is nothing to invoice: %1 has no billable records or expenses "
                                                "that are not on an invoice yet%2."))
                           .arg(selection.client, selection.allOutstanding
                                                      ? QString()
                                                      : QStringLiteral(" from %1 to %2")
                                                            .arg(selection.from.toString(Qt::ISODate),
                                                                 selection.to.toString(Qt::ISODate))));
    // The document is built from the records that now carry the number, not from the selection, so
    // it matches what a later reprint through document reads.
    const InvoiceDocument result = compute(header.number, header, ReadInvoicedRecords(m_dm, header.number),
                                           ReadInvoicedExpenses(m_dm, header.number));
    // This is called before commit, so an output whose preparation fails can still undo the whole
    // issue by throwing.
    if (beforeCommit)
        beforeCommit(result);
    transaction.commit();
    return result;
}

// Reads the records the selection would stamp, without stamping them, and computes with an empty
// number. It runs the same checks as issue, so a preview refuses whatever issuing would refuse.
InvoiceDocument InvoiceRun::draft(const InvoiceRequest& request) const {
    checkRequest(request);
    InvoiceHeader header;
    header.client = request.selection.client;
    header.invoiceDate = request.invoiceDate.isValid() ? request.invoiceDate : m_dm.clock().today();
    return compute(QString(), header, ReadOutstandingRecords(m_dm, request.selection),
                   ReadOutstandingExpenses(m_dm, request.selection));
}

InvoiceDocument InvoiceRun::document(const QString& number) const {
    const std::optional<InvoiceHeader> header = ReadInvoice(m_dm, number);
    if (!header)
        throw ChvError(QStringLiteral("There is no invoice %1.").arg(number));
    return compute(header->number, *header, ReadInvoicedRecords(m_dm, number), ReadInvoicedExpenses(m_dm, number));
}

// The paid date is compared with the invoice date only when both dates are valid.
void InvoiceRun::saveDetails(const InvoiceHeader& header) {
    checkMayBill();
    if (header.paidDate.isValid() && header.invoiceDate.isValid() && header.paidDate < header.invoiceDate)
        throw ChvError(Translate(QStringLiteral("The paid date cannot be earlier than the invoice date.")));
    const std::optional<InvoiceHeader> stored = ReadInvoice(m_dm, header.number);
    if (!stored)
        throw ChvError(QStringLiteral("There is no invoice %1.").arg(header.number));
    InvoiceHeader changed = header;
    // The client may change when the stored client is empty, or when nothing in TimeHist, Archive
    // or Expenses carries this number. Otherwise the invoice would keep billing the previous
    // client's records under a new client.
    if (changed.client != stored->client && !stored->client.isEmpty()) {
        const bool billsRecords =
            m_dm.hasRow(QStringLiteral("SELECT ID FROM TimeHist WHERE Invoice = ?"), {header.number}) ||
            m_dm.hasRow(QStringLiteral("SELECT ID FROM Archive WHERE Invoice = ?"), {header.number}) ||
            m_dm.hasRow(QStringLiteral("SELECT ExpenseID FROM Expenses WHERE Invoice = ?"), {header.number});
        if (billsRecords)
            throw ChvError(QStringLiteral("Invoice %1 bills the records of %2; its %3 cannot change.")
                               .arg(header.number, stored->client, m_dm.config().ClientTerm.toLower()));
    }
    WriteInvoiceHeader(m_dm, changed);
}

// An empty number means nothing was issued, so this returns without touching data. Release and
// delete share one transaction, so the records are freed and the row goes together.
void InvoiceRun::withdraw(const QString& number) {
    if (number.isEmpty())
        return;
    DbTransaction transaction(m_dm);
    ReleaseInvoiceRecords(m_dm, number);
    DeleteInvoice(m_dm, number);
    transaction.commit();
}

// Only the Invoices row is deleted; no record is released, and none is available for invoicing
// again.
void InvoiceRun::remove(const QString& number) {
    checkMayBill();
    DeleteInvoice(m_dm, number);
}

// Returns 0 without touching data for an empty number or when ArchiveAfterInvoice is off.
// Otherwise it returns the count ArchiveInvoiceRecords reports.
int InvoiceRun::afterOutput(const QString& number) {
    if (number.isEmpty() || !m_dm.config().ArchiveAfterInvoice)
        return 0;
    return ArchiveInvoiceRecords(m_dm, number);
}

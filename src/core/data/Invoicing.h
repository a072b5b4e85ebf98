#pragma once

#include <QDate>
#include <QString>

class TDM;

// Invoice numbers and the marking of billed and printed records. The conditions these functions work with are
// the filter of the report most recently prepared (the settings field strWhere): SQL text composed with the
// dialect's literals on purpose.

// The invoice prepared for the report window: its number and the conditions of the report and sub-report.
struct PreparedInvoice {
    QString invoice;
    QString reportCondition;    // "Invoice = '...'"
    QString subReportCondition; // " WHERE Invoice = '...' AND ... ORDER BY ProjectID, TaskID"
};

// Creates the next invoice number and its Invoices row: InvoicePrefix with its first "yyyy" replaced by the
// current year, followed by the highest existing number's last six digits plus one, at least six digits. When
// another workstation takes the same number at the same moment, the next free number is taken. Throws
// ChvError when the highest number does not end in digits, or on a database error.
QString NextInvoiceNumber(TDM& dm);

// Writes the invoice number into the time records that match strWhere and into the expenses of the same
// accounts dated fromDate to toDate. Nothing is marked for an empty strWhere.
void MarkInvoiceRecords(TDM& dm, const QString& invoice, const QDate& toDate, const QDate& fromDate);

// The expense form of a time-record condition: without the EndTime test, and with the StartTime range (and
// anything after it) replaced by the ExpenseDate range. Empty for an empty condition.
QString ExpenseCondition(const TDM& dm, const QString& condition, const QDate& toDate, const QDate& fromDate);

// The invoice step of the report window: a new number when invoice is empty, the marking, and the conditions.
PreparedInvoice PrepareInvoice(TDM& dm, const QString& invoice, const QString& condition, const QDate& toDate,
                               const QDate& fromDate);

// Marks the records that match strWhere as printed; nothing happens when strWhere is empty.
void MarkPrinted(TDM& dm);

#pragma once

#include <QString>
#include <QVariantList>

class TDM;

// Invoice numbers and the marking of printed records.

// Creates the next invoice number and its Invoices row (dated today): InvoicePrefix with its first "yyyy"
// replaced by the current year, followed by the highest sequence among the existing numbers plus one, at least
// six digits. The sequence of a number is its last six characters when they are digits; a number that does not
// end in six digits (typed by hand) is passed over. When another workstation takes the same number at the same
// moment, the next free number is taken. Throws ChvError on a database error.
QString NextInvoiceNumber(TDM& dm);

// The longest InvoicePrefix that still leaves room for the six digits in the invoice number's column.
int MaxInvoicePrefixLength();

// Marks the time records that match the condition (SQL text over TimeHist's own columns, with its bound values)
// as printed; nothing happens for an empty condition.
void MarkPrinted(const TDM& dm, const QString& condition, const QVariantList& values = {});

#pragma once

#include <QDate>
#include <QString>

class TDM;

// The statements of the billing window on table Invoices and the stamping of an invoice's number into the time
// records and expenses it bills. Every value is bound. Each function throws ChvError when the database refuses
// (DbUnreachableError when the server cannot be reached).

// What the billing window stores of one invoice. An invalid paid date is stored as the day zero (1899-12-30),
// which the other readers of the table take for "not paid yet".
struct InvoiceFields {
    QString client;
    QDate invoiceDate;
    QDate paidDate;
    bool paid = false;
};

// The records an invoice bills: every time record and expense of the client, or with allOutstanding off those
// whose StartTime (expenses: ExpenseDate) lies from the start of day from up to the start of day to; a record
// later on day to is not included. The client is never empty: without one the stamp would reach every client.
struct InvoiceSelection {
    QString client;
    bool allOutstanding = true;
    QDate from;
    QDate to;
};

// The day zero that stands for an empty paid date.
QDate InvoiceNoPaidDate();

// True when an Invoices row has that number.
bool InvoiceExists(const TDM& dm, const QString& number);

// In one transaction: writes the fields into the Invoices row keyed key (its number becomes number) and stamps
// number into the Invoice column of the selected time records and expenses. Either all of it is stored or none
// of it. Throws ChvError before anything runs when the selection has no client or a date range is missing.
void SaveInvoice(const TDM& dm, const QString& key, const QString& number, const InvoiceFields& fields,
                 const InvoiceSelection& selection);

// Deletes the Invoices row; the time records and expenses keep the number. Nothing happens for an empty number.
void DeleteInvoice(const TDM& dm, const QString& number);

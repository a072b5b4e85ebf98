#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class TDM;

// The statements of invoicing: table Invoices, the stamping of an invoice's number into the time records and
// expenses it bills, and the reading of what an invoice bills. Every value is bound. Each function throws
// ChvError when the database refuses (DbUnreachableError when the server cannot be reached). Functions that
// write do not open a transaction of their own: the invoice run wraps them in one.

// One row of Invoices. An invalid paid date is an unpaid invoice (stored as NULL; the day zero 1899-12-30 that
// older versions stored reads as none).
struct InvoiceHeader {
    QString number;
    QString client;
    QDate invoiceDate;
    QDate paidDate;
    bool paid = false;
};

// The records an invoice bills: the client's closed, billable working time (not holidays or sick days) and
// expenses that are on no invoice yet; with allOutstanding off only those whose StartTime (expenses:
// ExpenseDate) lies from the first day's start to the end of the last day, both days included.
struct InvoiceSelection {
    QString client;
    bool allOutstanding = true;
    QDate from;
    QDate to;
};

// A time record as an invoice bills it: its account with the descriptions, its start, its length in seconds and
// its rate (the task's, else the project's, else the client's).
struct BilledRecord {
    QString projectId;
    QString projectName;
    QString taskId;
    QString taskName;
    QString comments;
    QDateTime start;
    qint64 seconds = 0;
    double rate = 0;
};

// An expense as an invoice bills it: its amount in its own currency, the currency's code and exchange rate
// (empty code and rate 1 for an expense in the firm's own currency).
struct BilledExpense {
    QDate date;
    QString description;
    QString projectId;
    QString taskId;
    double amount = 0;
    QString currencyCode;
    double exchangeRate = 1;
};

// The client as the invoice addresses it.
struct InvoiceClient {
    QString id;
    QString name;
    QString contact;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString postal;
    QString country;
};

// The day zero that older versions stored for an empty paid date.
QDate InvoiceNoPaidDate();

// True when an Invoices row has that number.
bool InvoiceExists(const TDM& dm, const QString& number);
// The Invoices row of that number; nothing when there is none.
std::optional<InvoiceHeader> ReadInvoice(const TDM& dm, const QString& number);
// Writes the client, dates and paid state into the existing row of header.number.
void WriteInvoiceHeader(const TDM& dm, const InvoiceHeader& header);
// Deletes the Invoices row; the time records and expenses keep the number. Nothing happens for an empty number.
void DeleteInvoice(const TDM& dm, const QString& number);

// Stamps number into the selected records and expenses (see InvoiceSelection); returns how many time records
// and expenses were stamped. Expenses in a currency without a usable exchange rate are left out.
struct StampedCount {
    int timeRecords = 0;
    int expenses = 0;
};
StampedCount StampInvoiceRecords(const TDM& dm, const QString& number, const InvoiceSelection& selection);
// Takes number off every time record and expense that carries it (an invoice withdrawn before it went out).
void ReleaseInvoiceRecords(const TDM& dm, const QString& number);

// What an issued invoice bills: the time records carrying its number, also those archived since, by project,
// task and start; and its expenses by date.
QList<BilledRecord> ReadInvoicedRecords(const TDM& dm, const QString& number);
QList<BilledExpense> ReadInvoicedExpenses(const TDM& dm, const QString& number);
// What an invoice of the selection would bill if it were issued now.
QList<BilledRecord> ReadOutstandingRecords(const TDM& dm, const InvoiceSelection& selection);
QList<BilledExpense> ReadOutstandingExpenses(const TDM& dm, const InvoiceSelection& selection);

// The client's name and address; only the ID is set when there is no such client.
InvoiceClient ReadInvoiceClient(const TDM& dm, const QString& clientId);

#pragma once

#include "app/HoursRounding.h"
#include "data/InvoiceRecords.h"

#include <QDate>
#include <QList>
#include <QString>

// One printed service line of an invoice: the billable hours of one task (or of one record), their rate and
// amount. Hours are whole hundredths of an hour and money whole cents, so that what is printed is what is summed.
struct InvoiceLine {
    QString projectId;
    QString projectName;
    QString taskId;
    QString taskName;
    QString comments; // the record's comment when the line is one record
    QDate date;       // the record's day when the line is one record; invalid otherwise
    QDate firstDay;   // the service period of the line
    QDate lastDay;
    int records = 0;
    qint64 seconds = 0;    // worked, before rounding
    qint64 hundredths = 0; // billed hours x 100: the sum of its records' rounded hours
    qint64 rateCents = 0;
    qint64 amountCents = 0; // hours x rate, rounded to the cent once
    // What the line says: the task's name (its ID, or "(none)"), with the comment of a one-record line.
    QString description() const;
};

// One printed expense line, in the firm's currency; an expense in another currency is converted with its
// exchange rate once, to the cent, and keeps its own amount for the description.
struct InvoiceExpenseLine {
    QDate date;
    QString description;
    QString projectId;
    QString taskId;
    qint64 amountCents = 0;
    QString currencyCode;     // empty for the firm's own currency
    qint64 originalCents = 0; // the amount in its own currency
    double exchangeRate = 1;
    bool converted() const { return !currencyCode.isEmpty() && exchangeRate != 1.0; }
    // The description with the original amount of a converted expense ("Hotel (USD 100.00 x 0.92)").
    QString text() const;
};

// Everything an invoice prints, computed once: the invoice run hands it to the report template and to every
// other output, so that no two outputs of one invoice can differ by a cent.
struct InvoiceDocument {
    QString number; // empty for a draft that has not been issued
    InvoiceClient client;
    QDate invoiceDate;
    QDate dueDate;
    bool paid = false;
    QDate periodFrom; // the first and last day billed
    QDate periodTo;
    QList<InvoiceLine> lines;
    QList<InvoiceExpenseLine> expenses;
    qint64 totalHundredths = 0;
    qint64 servicesCents = 0;
    qint64 expensesCents = 0;
    qint64 subtotalCents = 0;
    double salesTaxRate = 0; // a fraction: 0.19
    qint64 taxCents = 0;
    double interestPercent = 0; // 0 unless the invoice is unpaid and overdue
    qint64 interestCents = 0;
    qint64 totalCents = 0;
};

// What an invoice document is computed from.
struct InvoiceInputs {
    QString number;
    InvoiceClient client;
    QDate invoiceDate;
    bool paid = false;
    QList<BilledRecord> records;
    QList<BilledExpense> expenses;
    HoursRounding rounding;
    bool linePerRecord = false;
    double salesTaxRate = 0;
    double lateInterestPercent = 0;
    int interestDays = 0;
    QDate today;
};

// Computes the lines and totals: each record's hours rounded once, lines grouped by project and task (one per
// record with linePerRecord), each line's amount rounded once from its hours, tax and interest rounded once from
// the subtotal, and the total the sum of what is printed. Late interest applies to an unpaid invoice more than
// interestDays days old.
InvoiceDocument ComputeInvoiceDocument(const InvoiceInputs& inputs);

// Cents rounded half away from zero from a money amount held as a double (12.345 gives 1235).
qint64 MoneyToCents(double amount);

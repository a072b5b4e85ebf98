#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One row of the invoice query: the named columns the request reads.
struct QbxmlInvoiceRow {
    QString customer;
    QString arAccount;
    QString itemName;
    QString description;
    double quantity = 0;
    double rate = 0;
    QString qbDate;
};

// The rows of a query result read by column name (Customer, AR_Account, ItemName, Description, Quantity, Rate,
// QBDate; names compared ignoring case). Throws ChvError naming the first column the result lacks.
QList<QbxmlInvoiceRow> QbxmlRowsFromResult(const QStringList& columns, const QList<QVariantList>& rows);

// The invoice-add request for the accounting program: the fixed head, one invoice per run of adjacent rows of
// the same customer (exact comparison), one invoice line per row, the fixed end. The pieces carry their trailing
// blanks and no line breaks, because the accounting program's examples were written that way and peers compare
// the text. Values are escaped as XML text needs them; numbers have two decimals with the decimal separator;
// the amount is the unrounded quantity times the rate, rounded once.
QString BuildQbxmlRequest(const QList<QbxmlInvoiceRow>& rows, const QDate& today, QChar decimalSeparator);

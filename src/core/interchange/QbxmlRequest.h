#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// One row of the invoice query: the named columns the request reads. Quantity and rate are kept as they are
// printed, in hundredths, so that the amount is the printed quantity times the printed rate to the cent.
struct QbxmlInvoiceRow {
    QString customer;
    QString arAccount;
    QString itemName;
    QString description;
    qint64 quantityHundredths = 0;
    qint64 rateCents = 0;
    QString qbDate;
    // The client's payment terms in days, when the query gives them (column TermsDays).
    std::optional<int> termsDays;
};

// The rows of a query result read by column name (Customer, AR_Account, ItemName, Description, Quantity, Rate,
// QBDate, and TermsDays when the query has it; names compared ignoring case). Numbers are read from their exact
// digits and rounded half away from zero to two decimals. Throws ChvError naming the first column the result
// lacks, or the row and column of a number that does not read (text, NaN, infinity, beyond 15 digits) or of
// terms that are not a whole number of days from 0 to 3650.
QList<QbxmlInvoiceRow> QbxmlRowsFromResult(const QStringList& columns, const QList<QVariantList>& rows);

// The invoice-add request for the accounting program: the fixed head, one invoice per run of adjacent rows of
// the same customer (exact comparison), one invoice line per row, the fixed end. The pieces carry their trailing
// blanks and no line breaks, because the accounting program's examples were written that way and peers compare
// the text. Values are escaped as XML text needs them; numbers have two decimals and a decimal point, as the
// format has it on every workstation; the amount is the printed quantity times the printed rate, rounded once
// to the cent. An invoice is due after the terms of its first row's client, or else after the firm's terms
// (the days after which an invoice counts as late). Throws ChvError when an amount is too large to be exact.
QString BuildQbxmlRequest(const QList<QbxmlInvoiceRow>& rows, const QDate& today, int firmTermsDays);

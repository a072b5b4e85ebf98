#include "InvoiceRecords.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"
#include "data/DbTransaction.h"
#include "data/TDM.h"

namespace {

// The stamp of one table: its number into the Invoice column of the client's rows (of the date range).
void stampRecords(const TDM& dm, const QString& table, const QString& dateColumn, const QString& number,
                  const InvoiceSelection& selection) {
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Invoice = ? WHERE ClientID = ?");
    QVariantList values{number, selection.client};
    if (!selection.allOutstanding) {
        sql +=
            QStringLiteral(" AND ") + dateColumn + QStringLiteral(" >= ? AND ") + dateColumn + QStringLiteral(" <= ?");
        values << dm.bindable(WallDayStart(selection.from)) << dm.bindable(WallDayStart(selection.to));
    }
    dm.exec(sql, values);
}

} // namespace

QDate InvoiceNoPaidDate() {
    return QDate(1899, 12, 30);
}

bool InvoiceExists(const TDM& dm, const QString& number) {
    return dm.hasRow(QStringLiteral("SELECT Paid FROM Invoices WHERE Invoice = ?"), {number});
}

void SaveInvoice(const TDM& dm, const QString& key, const QString& number, const InvoiceFields& fields,
                 const InvoiceSelection& selection) {
    if (selection.client.isEmpty())
        throw ChvError(QStringLiteral("Choose the client of the invoice before saving it."));
    if (!selection.allOutstanding && (!selection.from.isValid() || !selection.to.isValid()))
        throw ChvError(QStringLiteral("Choose the dates of the records to invoice."));
    const QDate paidDate = fields.paidDate.isValid() ? fields.paidDate : InvoiceNoPaidDate();
    DbTransaction transaction(dm);
    dm.exec(QStringLiteral("UPDATE Invoices SET Invoice = ?, Client = ?, InvoiceDate = ?, PaidDate = ?, Paid = ? "
                           "WHERE Invoice = ?"),
            {number, fields.client, dm.bindable(WallDayStart(fields.invoiceDate)), dm.bindable(WallDayStart(paidDate)),
             fields.paid ? 1 : 0, key});
    stampRecords(dm, QStringLiteral("TimeHist"), QStringLiteral("StartTime"), number, selection);
    stampRecords(dm, QStringLiteral("Expenses"), QStringLiteral("ExpenseDate"), number, selection);
    transaction.commit();
}

void DeleteInvoice(const TDM& dm, const QString& number) {
    if (number.isEmpty())
        return;
    dm.exec(QStringLiteral("DELETE FROM Invoices WHERE Invoice = ?"), {number});
}

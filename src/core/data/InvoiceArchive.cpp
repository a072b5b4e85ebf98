/*
 * Moves an invoice's closed time records from TimeHist to Archive by copying them and then
 * deleting them, both under one DbTransaction.
 */
#include "InvoiceArchive.h"

#include "data/DbTransaction.h"
#include "data/TDM.h"

int ArchiveInvoiceRecords(const TDM& dm, const QString& invoice) {
    if (invoice.isEmpty())
        return 0;
    // One column list serves both the INSERT target and the SELECT, so the values line up by
    // position; ID is left out.
    static const QString columns = QStringLiteral("LoginID, ClientID, ProjectID, TaskID, StartTime, EndTime, Comments, "
                                                  "Invoice, Synch, Printed, Billable, Item, NumItems, BillingType");
    DbTransaction transaction(dm);
    dm.exec(QStringLiteral("INSERT INTO Archive (") + columns + QStringLiteral(") SELECT ") + columns +
                QStringLiteral(" FROM TimeHist WHERE Invoice = ? AND EndTime IS NOT NULL"),
            {invoice});
    QSqlQuery deleted =
        dm.exec(QStringLiteral("DELETE FROM TimeHist WHERE Invoice = ? AND EndTime IS NOT NULL"), {invoice});
    // The count comes from the DELETE, the second statement.
    const int moved = deleted.numRowsAffected();
    transaction.commit();
    return moved;
}

/*
 * Builds and runs the invoicing statements on Invoices, TimeHist, Archive and Expenses.
 * billableTime, billableExpense and selectionCondition assemble WHERE clauses whose placeholders
 * are filled in order: any leading value the caller pushed, then the client, then, when the
 * selection is not allOutstanding, the two day bounds. Stamping writes the invoice number through
 * those conditions. The read functions run the same conditions, or a match on Invoice, through
 * recordQuery with readRecords, or through readExpenses, and turn the rows into BilledRecord and
 * BilledExpense. The callers provide the transaction.
 */
#include "InvoiceRecords.h"

#include "app/DateTimeText.h"
#include "data/TDM.h"

#include <QSqlQuery>

namespace {

// A time record is billed once, when it is closed, billable working time (not a holiday or sick day) of the
// client and on no invoice yet. The prefix is the table's alias with its dot, or empty.
QString billableTime(const QString& p) {
    // The client is the only placeholder in this text. An empty prefix gives the bare column names
    // that the UPDATE needs; "t." gives the alias of the joined query.
    return p + QStringLiteral("ClientID = ? AND ") + p + QStringLiteral("EndTime IS NOT NULL AND ") + p +
           QStringLiteral("Billable <> 0 AND ") + p + QStringLiteral("BillingType NOT IN (1, 2) AND (") + p +
           QStringLiteral("Invoice IS NULL OR ") + p + QStringLiteral("Invoice = '')");
}

// An expense is billed once; one in a currency without a usable exchange rate waits until it has one.
QString billableExpense(const QString& p) {
    // Currency NULL or 0 is billable at once. Any other currency needs a Currencies row with
    // ExchangeRate above zero, so a currency without a row also waits.
    return p + QStringLiteral("ClientID = ? AND (") + p + QStringLiteral("Invoice IS NULL OR ") + p +
           QStringLiteral("Invoice = '') AND (") + p + QStringLiteral("Currency IS NULL OR ") + p +
           QStringLiteral("Currency = 0 OR ") + p +
           QStringLiteral("Currency IN (SELECT x.Currency FROM Currencies x WHERE x.ExchangeRate > 0))");
}

// The condition and values of a selection on a table whose date column is given: both days included, the last
// one to its end.
QString selectionCondition(const TDM& dm, const QString& base, const QString& dateColumn,
                           const InvoiceSelection& selection, QVariantList& values) {
    // The client is pushed first because both base conditions begin with ClientID = ?.
    values << selection.client;
    if (selection.allOutstanding)
        return base;
    // The upper bound is the start of the day after "to", compared with <, so the whole last day
    // is included. Example: from day 2 to day 4 binds day 2 at 00:00 and day 5 at 00:00.
    values << dm.bindable(WallDayStart(selection.from)) << dm.bindable(WallDayStart(selection.to.addDays(1)));
    return base + QStringLiteral(" AND ") + dateColumn + QStringLiteral(" >= ? AND ") + dateColumn +
           QStringLiteral(" < ?");
}

QString trimmedText(const QVariant& value) {
    return value.toString().trimmed();
}

// The rows of a record query in the column order of recordColumns().
QList<BilledRecord> readRecords(const TDM& dm, const QString& sql, const QVariantList& values) {
    QList<BilledRecord> records;
    QSqlQuery query = dm.exec(sql, values);
    while (query.next()) {
        BilledRecord record;
        // Positions follow the select list of recordQuery: 0 to 3 are the IDs and descriptions, 4
        // the comments, 5 and 6 start and end, and 7 to 9 the task, project and client rates.
        record.projectId = trimmedText(query.value(0));
        record.projectName = trimmedText(query.value(1));
        record.taskId = trimmedText(query.value(2));
        record.taskName = trimmedText(query.value(3));
        // Comments are kept untrimmed, unlike the IDs and descriptions.
        record.comments = query.value(4).toString();
        record.start = TDM::toDateTime(query.value(5));
        const QDateTime end = TDM::toDateTime(query.value(6));
        // A missing start or end gives 0 seconds, and an end before the start is clamped to 0.
        // Example: 09:00 to 10:30 gives 5400.
        record.seconds = record.start.isValid() && end.isValid() ? std::max<qint64>(0, record.start.secsTo(end)) : 0;
        // The first nonzero rate wins, in the order task, project, client; if all are 0 the rate
        // stays 0. Example: task 0, project 80, client 60 gives 80.
        for (int column : {7, 8, 9}) {
            const double rate = query.value(column).toDouble();
            if (rate != 0) {
                record.rate = rate;
                break;
            }
        }
        records << record;
    }
    return records;
}

QString recordQuery(const QString& table, const QString& condition) {
    // The LEFT JOINs keep a record whose task, project or client row is missing; its descriptions
    // and rates then read as NULL.
    return QStringLiteral("SELECT t.ProjectID, p.Description, t.TaskID, k.Description, t.Comments, t.StartTime, "
                          "t.EndTime, k.Rate, p.Rate, c.Rate FROM ") +
           table +
           QStringLiteral(" t LEFT JOIN Tasks k ON k.TaskID = t.TaskID LEFT JOIN Projects p ON p.ProjectID = "
                          "t.ProjectID LEFT JOIN Clients c ON c.ClientID = t.ClientID WHERE ") +
           condition;
}

QList<BilledExpense> readExpenses(const TDM& dm, const QString& condition, const QVariantList& values) {
    QList<BilledExpense> expenses;
    // ExpenseID breaks ties between expenses of the same date, so their order is fixed.
    QSqlQuery query = dm.exec(
        QStringLiteral("SELECT e.ExpenseDate, e.Description, e.ProjectID, e.TaskID, e.Amount, cu.Description, "
                       "cu.ExchangeRate FROM Expenses e LEFT JOIN Currencies cu ON cu.Currency = e.Currency WHERE ") +
            condition + QStringLiteral(" ORDER BY e.ExpenseDate, e.ExpenseID"),
        values);
    while (query.next()) {
        BilledExpense expense;
        expense.date = TDM::toDate(query.value(0));
        expense.description = query.value(1).toString().trimmed();
        expense.projectId = trimmedText(query.value(2));
        expense.taskId = trimmedText(query.value(3));
        expense.amount = query.value(4).toDouble();
        expense.currencyCode = trimmedText(query.value(5));
        // A NULL rate, as for an expense with no matching Currencies row, reads as 1, so the
        // amount counts as it stands.
        expense.exchangeRate = query.value(6).isNull() ? 1.0 : query.value(6).toDouble();
        expenses << expense;
    }
    return expenses;
}

} // namespace

QDate InvoiceNoPaidDate() {
    return QDate(1899, 12, 30);
}

bool InvoiceExists(const TDM& dm, const QString& number) {
    // Any row found is enough; Paid is not read.
    return dm.hasRow(QStringLiteral("SELECT Paid FROM Invoices WHERE Invoice = ?"), {number});
}

std::optional<InvoiceHeader> ReadInvoice(const TDM& dm, const QString& number) {
    QSqlQuery query =
        dm.exec(QStringLiteral("SELECT Invoice, Client, InvoiceDate, PaidDate, Paid FROM Invoices WHERE Invoice = ?"),
                {number});
    if (!query.next())
        return std::nullopt;
    InvoiceHeader header;
    header.number = trimmedText(query.value(0));
    header.client = trimmedText(query.value(1));
    header.invoiceDate = TDM::toDate(query.value(2));
    const QDate paid = TDM::toDate(query.value(3));
    // Mapping day zero to an invalid QDate makes the older stored value read as no paid date.
    header.paidDate = paid == InvoiceNoPaidDate() ? QDate() : paid;
    header.paid = query.value(4).toInt() != 0;
    return header;
}

void WriteInvoiceHeader(const TDM& dm, const InvoiceHeader& header) {
    // A valid date binds as the start of its day through bindable; an invalid one binds as
    // TDM::NullDateTime().
    const QVariant paidDate =
        header.paidDate.isValid() ? dm.bindable(WallDayStart(header.paidDate)) : TDM::NullDateTime();
    const QVariant invoiceDate =
        header.invoiceDate.isValid() ? dm.bindable(WallDayStart(header.invoiceDate)) : TDM::NullDateTime();
    // An UPDATE that matches no row of header.number changes nothing.
    dm.exec(QStringLiteral("UPDATE Invoices SET Client = ?, InvoiceDate = ?, PaidDate = ?, Paid = ? WHERE Invoice = ?"),
            {header.client, invoiceDate, paidDate, header.paid ? 1 : 0, header.number});
}

void DeleteInvoice(const TDM& dm, const QString& number) {
    if (number.isEmpty())
        return;
    dm.exec(QStringLiteral("DELETE FROM Invoices WHERE Invoice = ?"), {number});
}

StampedCount StampInvoiceRecords(const TDM& dm, const QString& number, const InvoiceSelection& selection) {
    StampedCount count;
    // The number leads each value list because the SET placeholder comes before those of the
    // condition; selectionCondition then appends the client and the bounds.
    QVariantList timeValues{number};
    const QString time =
        selectionCondition(dm, billableTime(QString()), QStringLiteral("StartTime"), selection, timeValues);
    // The affected-row count is the stamped count. Rows already on an invoice fail the condition,
    // so stamping the same selection again stamps nothing more.
    count.timeRecords =
        dm.exec(QStringLiteral("UPDATE TimeHist SET Invoice = ? WHERE ") + time, timeValues).numRowsAffected();
    QVariantList expenseValues{number};
    const QString expense =
        selectionCondition(dm, billableExpense(QString()), QStringLiteral("ExpenseDate"), selection, expenseValues);
    count.expenses =
        dm.exec(QStringLiteral("UPDATE Expenses SET Invoice = ? WHERE ") + expense, expenseValues).numRowsAffected();
    return count;
}

void ReleaseInvoiceRecords(const TDM& dm, const QString& number) {
    if (number.isEmpty())
        return;
    // Only TimeHist and Expenses are released; records in Archive keep the number.
    dm.exec(QStringLiteral("UPDATE TimeHist SET Invoice = NULL WHERE Invoice = ?"), {number});
    dm.exec(QStringLiteral("UPDATE Expenses SET Invoice = NULL WHERE Invoice = ?"), {number});
}

QList<BilledRecord> ReadInvoicedRecords(const TDM& dm, const QString& number) {
    // TimeHist rows come first, then Archive rows, each read through the same recordQuery and
    // readRecords.
    QList<BilledRecord> records;
    // A reprint finds the records archived since the invoice went out.
    for (const QString& table : {QStringLiteral("TimeHist"), QStringLiteral("Archive")})
        records << readRecords(dm, recordQuery(table, QStringLiteral("t.Invoice = ?")), {number});
    return records;
}

QList<BilledExpense> ReadInvoicedExpenses(const TDM& dm, const QString& number) {
    // Only table Expenses is searched.
    return readExpenses(dm, QStringLiteral("e.Invoice = ?"), {number});
}

QList<BilledRecord> ReadOutstandingRecords(const TDM& dm, const InvoiceSelection& selection) {
    QVariantList values;
    // The "t." prefix keeps ClientID unambiguous, since the joined Clients table also has that
    // column.
    const QString condition =
        selectionCondition(dm, billableTime(QStringLiteral("t.")), QStringLiteral("t.StartTime"), selection, values);
    return readRecords(dm, recordQuery(QStringLiteral("TimeHist"), condition), values);
}

QList<BilledExpense> ReadOutstandingExpenses(const TDM& dm, const InvoiceSelection& selection) {
    QVariantList values;
    // This is the same expense condition that StampInvoiceRecords uses, with the "e." alias of
    // readExpenses.
    const QString condition = selectionCondition(dm, billableExpense(QStringLiteral("e.")),
                                                 QStringLiteral("e.ExpenseDate"), selection, values);
    return readExpenses(dm, condition, values);
}

InvoiceClient ReadInvoiceClient(const TDM& dm, const QString& clientId) {
    InvoiceClient client;
    // The ID is set before the query, so a client with no row still comes back with its ID and
    // empty fields.
    client.id = clientId;
    QSqlQuery query = dm.exec(QStringLiteral("SELECT Name, Contact, Address1, Address2, City, State, Postal, Country "
                                             "FROM Clients WHERE ClientID = ?"),
                              {clientId});
    if (query.next()) {
        client.name = trimmedText(query.value(0));
        client.contact = trimmedText(query.value(1));
        client.address1 = trimmedText(query.value(2));
        client.address2 = trimmedText(query.value(3));
        client.city = trimmedText(query.value(4));
        client.state = trimmedText(query.value(5));
        client.postal = trimmedText(query.value(6));
        client.country = trimmedText(query.value(7));
    }
    return client;
}

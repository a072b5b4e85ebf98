/*
 * Turns the billed records and expenses of one invoice into fixed lines and totals in whole cents
 * and hundredths of an hour. Money held as doubles passes through ExactDecimal, so products and
 * quotients are taken on decimal values, and each amount is rounded to the cent only once.
 * ComputeInvoiceDocument groups the records into service lines, then adds one line per expense,
 * and finally derives the subtotal, tax, interest and total from amounts that are already rounded.
 */
#include "InvoiceDocument.h"

#include "app/Messages.h"
#include "reports/ExactDecimal.h"

#include <algorithm>

namespace {

// The exact decimal of a stored double (its shortest text), 0 when it is no finite number.
ExactDecimal exact(double value) {
    return ExactDecimal::fromDouble(value).value_or(ExactDecimal());
}

// value x factor rounded to a whole number, halves away from zero.
qint64 roundedProduct(qint64 value, double factor) {
    return (ExactDecimal::fromInteger(value) * exact(factor)).rounded(0).toInteger();
}

// Whole cents as an amount with two decimals: 10000 gives "100.00".
QString centsText(qint64 cents) {
    return (ExactDecimal::fromInteger(cents) / ExactDecimal::fromInteger(100)).toFixedText(2);
}

} // namespace

// Because the value goes through its shortest decimal text, 12.345 stays exactly 1234.5 cents
// before rounding.
qint64 MoneyToCents(double amount) {
    return (exact(amount) * ExactDecimal::fromInteger(100)).rounded(0).toInteger();
}

QString InvoiceLine::description() const {
    QString text = !taskName.isEmpty() ? taskName : !taskId.isEmpty() ? taskId : Translate(QStringLiteral("(none)"));
    if (records == 1 && !comments.trimmed().isEmpty())
        text += QStringLiteral(": ") + comments.trimmed();
    return text;
}

QString InvoiceExpenseLine::text() const {
    if (!converted())
        return description;
    return description +
           QStringLiteral(" (%1 %2 x %3)").arg(currencyCode, centsText(originalCents), exact(exchangeRate).toText());
}

InvoiceDocument ComputeInvoiceDocument(const InvoiceInputs& inputs) {
    InvoiceDocument document;
    document.number = inputs.number;
    document.client = inputs.client;
    document.invoiceDate = inputs.invoiceDate;
    // The due date falls interestDays after the invoice date; without a valid invoice date it
    // stays invalid.
    document.dueDate = inputs.invoiceDate.isValid() ? inputs.invoiceDate.addDays(inputs.interestDays) : QDate();
    document.paid = inputs.paid;
    document.salesTaxRate = inputs.salesTaxRate;

    QList<BilledRecord> records = inputs.records;
    // Sorting by project, task and start places the records of one task next to each other so the
    // loop below can merge them; records with equal keys keep their input order.
    std::stable_sort(records.begin(), records.end(), [](const BilledRecord& a, const BilledRecord& b) {
        if (a.projectId != b.projectId)
            return a.projectId < b.projectId;
        if (a.taskId != b.taskId)
            return a.taskId < b.taskId;
        return a.start < b.start;
    });
    auto widen = [&document](const QDate& day) {
        if (!day.isValid())
            return;
        if (!document.periodFrom.isValid() || day < document.periodFrom)
            document.periodFrom = day;
        if (!document.periodTo.isValid() || day > document.periodTo)
            document.periodTo = day;
    };
    // A record joins the previous line only when project, task and rate all match and
    // linePerRecord is off, so a task billed at 50.00, then 60.00, then 50.00 in start order gives
    // three lines.
    for (const BilledRecord& record : records) {
        const qint64 rateCents = MoneyToCents(record.rate);
        const QDate day = record.start.date();
        InvoiceLine* line = document.lines.isEmpty() ? nullptr : &document.lines.last();
        const bool sameLine = line && !inputs.linePerRecord && line->projectId == record.projectId &&
                              line->taskId == record.taskId && line->rateCents == rateCents;
        if (!sameLine) {
            document.lines.append(InvoiceLine{});
            line = &document.lines.last();
            line->projectId = record.projectId;
            line->projectName = record.projectName;
            line->taskId = record.taskId;
            line->taskName = record.taskName;
            line->rateCents = rateCents;
            line->firstDay = day;
        }
        line->records += 1;
        // Each record overwrites this; only a line of one record keeps it, and the others are
        // cleared after the loop.
        line->comments = record.comments;
        line->lastDay = day;
        line->seconds += record.seconds;
        // Each record is rounded on its own and the results are summed, so the line's hours can
        // differ from a rounding of its total seconds.
        line->hundredths += inputs.rounding.billedHundredths(record.seconds);
        widen(day);
    }
    for (InvoiceLine& line : document.lines) {
        line.date = line.records == 1 ? line.firstDay : QDate();
        if (line.records != 1)
            line.comments.clear();
        // Hours x rate: hundredths of an hour times cents, back to cents once.
        line.amountCents = (ExactDecimal::fromInteger(line.hundredths) * ExactDecimal::fromInteger(line.rateCents) /
                            ExactDecimal::fromInteger(100))
                               .rounded(0)
                               .toInteger();
        // Example: 133 hundredths at 4999 cents make 664867 / 100 = 6648.67, which rounds to 6649
        // cents; the totals add these rounded amounts.
        document.totalHundredths += line.hundredths;
        document.servicesCents += line.amountCents;
    }
    for (const BilledExpense& expense : inputs.expenses) {
        InvoiceExpenseLine line;
        line.date = expense.date;
        line.description = expense.description;
        line.projectId = expense.projectId;
        line.taskId = expense.taskId;
        line.currencyCode = expense.currencyCode;
        // A rate of 0 or below becomes 1, which leaves the expense unconverted at its own amount;
        // 100.00 at 0.92 gives 9200 cents.
        line.exchangeRate = expense.exchangeRate > 0 ? expense.exchangeRate : 1.0;
        line.originalCents = MoneyToCents(expense.amount);
        line.amountCents =
            line.converted() ? roundedProduct(line.originalCents, line.exchangeRate) : line.originalCents;
        document.expensesCents += line.amountCents;
        document.expenses << line;
        widen(expense.date);
    }
    document.subtotalCents = document.servicesCents + document.expensesCents;
    // Tax is taken on services and expenses together: 0.19 of 12345 cents is 2345.55, which rounds
    // to 2346.
    document.taxCents = roundedProduct(document.subtotalCents, inputs.salesTaxRate);
    // With interestDays 30, an invoice is not overdue 30 days after its date but is overdue 31
    // days after.
    const bool overdue = !inputs.paid && inputs.invoiceDate.isValid() && inputs.today.isValid() &&
                         inputs.invoiceDate.daysTo(inputs.today) > inputs.interestDays;
    document.interestPercent = overdue ? inputs.lateInterestPercent : 0;
    // Interest is a percentage of the subtotal, without the tax: 1.5 on 10000 cents gives 150.
    document.interestCents = overdue ? (ExactDecimal::fromInteger(document.subtotalCents) *
                                        exact(inputs.lateInterestPercent) / ExactDecimal::fromInteger(100))
                                           .rounded(0)
                                           .toInteger()
                                     : 0;
    document.totalCents = document.subtotalCents + document.taxCents + document.interestCents;
    return document;
}

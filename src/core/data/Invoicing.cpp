#include "Invoicing.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/Messages.h"
#include "app/SqlText.h"
#include "app/TConfig.h"
#include "data/DbLog.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

namespace {

// Enough attempts for every workstation of a firm creating an invoice at the same moment.
constexpr int kMaxNumberAttempts = 100;

// The sequence number in the last six characters of an invoice number; 0 when there is none yet.
qint64 sequenceOf(const QString& invoice) {
    if (invoice.isEmpty())
        return 0;
    const QString digits = invoice.right(6);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value < 0 || digits.contains(QLatin1Char('+')))
        throw ChvError(QStringLiteral("'%1' ").arg(digits) + Translate(QStringLiteral("is not a valid integer value")));
    return value;
}

// Removes the first occurrence of the text, if any.
QString withoutFirst(QString text, const QString& part) {
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}

} // namespace

QString NextInvoiceNumber(TDM& dm) {
    TConfig& config = dm.config();
    const QDate today = dm.clock().today();
    QString prefix = config.InvoicePrefix;
    if (const qsizetype at = prefix.indexOf(QStringLiteral("yyyy")); at >= 0)
        prefix.replace(at, 4, QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0')));
    // The highest number by text order, as ORDER BY Invoice DESC would give it first.
    qint64 next = sequenceOf(dm.scalar(QStringLiteral("SELECT MAX(Invoice) FROM Invoices")).toString()) + 1;
    for (int attempt = 0;; ++attempt) {
        const QString number = prefix + QStringLiteral("%1").arg(next, 6, 10, QLatin1Char('0'));
        const std::optional<QSqlError> error =
            dm.tryExec(QStringLiteral("INSERT INTO Invoices (Invoice, InvoiceDate) VALUES (?, ?)"), {number, today});
        if (!error)
            return number;
        // Another workstation took this number a moment ago: take the next one.
        if (!dm.dialect().isKeyClash(*error) || attempt + 1 >= kMaxNumberAttempts)
            throw ChvError(error->text(), QStringLiteral("INSERT INTO Invoices"));
        qCDebug(lcDb) << "invoice number" << number << "was taken by another workstation";
        ++next;
    }
}

QString ExpenseCondition(const TDM& dm, const QString& condition, const QDate& toDate, const QDate& fromDate) {
    QString e = withoutFirst(condition, QStringLiteral("AND EndTime IS NOT Null"));
    e = withoutFirst(e, QStringLiteral("EndTime IS NOT Null"));
    const SqlDialect& dialect = dm.dialect();
    // The whole last day counts, whether the date was stored with a time of day or without.
    const QString range = QStringLiteral("ExpenseDate Between ") + dialect.dateLiteral(fromDate) +
                          QStringLiteral(" And ") +
                          dialect.dateTimeLiteral(WallDateTime(toDate, QTime(23, 59, 59, 999)));
    for (const QString& phrase : {QStringLiteral("AND StartTime Between "), QStringLiteral("StartTime Between ")}) {
        const qsizetype at = e.indexOf(phrase);
        if (at >= 0) {
            // Only blanks before the range (its AND went with the EndTime test) is no condition at all.
            return AndCondition(e.left(at).trimmed(), range);
        }
    }
    return e.trimmed();
}

void MarkInvoiceRecords(TDM& dm, const QString& invoice, const QDate& toDate, const QDate& fromDate) {
    const QString where = dm.config().strWhere.trimmed();
    // Without a condition every record of the firm would be billed: mark nothing.
    if (where.isEmpty())
        return;
    dm.exec(QStringLiteral("UPDATE TimeHist SET Invoice = ? WHERE ") + where, {invoice});
    const QString e = ExpenseCondition(dm, where, toDate, fromDate);
    if (!e.isEmpty())
        dm.exec(QStringLiteral("UPDATE Expenses SET Invoice = ? WHERE ") + e, {invoice});
}

PreparedInvoice PrepareInvoice(TDM& dm, const QString& invoice, const QString& condition, const QDate& toDate,
                               const QDate& fromDate) {
    PreparedInvoice prepared;
    prepared.invoice = invoice.isEmpty() ? NextInvoiceNumber(dm) : invoice;
    MarkInvoiceRecords(dm, prepared.invoice, toDate, fromDate);
    const QString quoted = dm.dialect().textLiteral(prepared.invoice);
    prepared.reportCondition = QStringLiteral("Invoice = ") + quoted;
    const QString c = ExpenseCondition(dm, condition, toDate, fromDate);
    prepared.subReportCondition = QStringLiteral(" WHERE Invoice = ") + quoted +
                                  (c.isEmpty() ? QString() : QStringLiteral(" AND ") + c) +
                                  QStringLiteral(" ORDER BY ProjectID, TaskID");
    return prepared;
}

void MarkPrinted(TDM& dm) {
    const QString where = dm.config().strWhere.trimmed();
    if (where.isEmpty())
        return;
    dm.exec(QStringLiteral("UPDATE TimeHist SET Printed = ? WHERE ") + where, {dm.config().SQLTrue.toInt()});
}

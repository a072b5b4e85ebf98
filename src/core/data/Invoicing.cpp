/*
 * Builds invoice numbers and marks time records printed. NextInvoiceNumber expands the year in the
 * configured prefix and checks that it fits. It then scans every existing invoice number for its
 * trailing six-digit sequence. Finally it inserts the prefix followed by the highest sequence plus
 * one, moving up one number on each key clash until an insert succeeds or the attempt limit is
 * reached. MarkPrinted appends the caller's condition to an UPDATE of TimeHist and binds the
 * configured true value ahead of the caller's values.
 */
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

#include <QSqlQuery>

#include <optional>

namespace {

// Enough attempts for every workstation of a firm creating an invoice at the same moment.
constexpr int kMaxNumberAttempts = 100;

// Room for the number in the Invoices column.
constexpr int kNumberColumnWidth = 15;
// With a column width of 15 this leaves 15 - 6 = 9 characters for the prefix.
constexpr int kSequenceDigits = 6;

// The sequence in the last six characters of an invoice number; nothing when they are not all digits.
std::optional<qint64> sequenceOf(const QString& invoice) {
    // Trimming first keeps trailing blanks from hiding the digits; right() returns the whole text
    // when it is shorter than six characters, which the size check below catches.
    const QString digits = invoice.trimmed().right(kSequenceDigits);
    // A short number such as "42" ends here and counts as no sequence.
    if (digits.size() < kSequenceDigits)
        return std::nullopt;
    for (const QChar c : digits) {
        // Only ASCII digits count; one letter among the last six rejects the whole number.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // Six digits cannot overflow a qint64, and leading zeros drop out: "AB000123" gives 123.
    return digits.toLongLong();
}

} // namespace

int MaxInvoicePrefixLength() {
    // 15 - 6 = 9.
    return kNumberColumnWidth - kSequenceDigits;
}

QString NextInvoiceNumber(TDM& dm) {
    TConfig& config = dm.config();
    // The TDM's clock supplies both the year put into the prefix and the InvoiceDate of the new
    // row.
    const QDate today = dm.clock().today();
    QString prefix = config.InvoicePrefix;
    // Only the first "yyyy" is replaced, by the year zero-padded to four digits, so a prefix
    // "yyyy-" becomes five characters.
    if (const qsizetype at = prefix.indexOf(QStringLiteral("yyyy")); at >= 0)
        prefix.replace(at, 4, QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0')));
    // The length is checked after expansion, so "yyyy" counts as four characters; the message
    // quotes the prefix as configured.
    if (prefix.size() > MaxInvoicePrefixLength())
        throw ChvError(QStringLiteral("The invoice prefix \"%1\" is too long: at most %2 characters leave room for "
                                      "the number. Shorten it in Options > Reporting.")
                           .arg(config.InvoicePrefix)
                           .arg(MaxInvoicePrefixLength()));
    // Starting at 0 makes the first number of an empty table end in 000001; numbers without a
    // sequence also count as 0.
    qint64 highest = 0;
    // The maximum is taken here rather than in SQL because the sequence is only the last six
    // characters of text whose prefixes differ from row to row.
    QSqlQuery numbers = dm.exec(QStringLiteral("SELECT Invoice FROM Invoices"));
    while (numbers.next())
        highest = std::max(highest, sequenceOf(numbers.value(0).toString()).value_or(0));
    // Highest 123 with prefix "AB" gives the text "AB000124" below.
    qint64 next = highest + 1;
    // The loop ends only by returning a stored number or by throwing.
    for (int attempt = 0;; ++attempt) {
        const QString number = prefix + QStringLiteral("%1").arg(next, 6, 10, QLatin1Char('0'));
        // tryExec hands back the error instead of throwing, so a key clash can be told apart from
        // other failures.
        const std::optional<QSqlError> error =
            dm.tryExec(QStringLiteral("INSERT INTO Invoices (Invoice, InvoiceDate) VALUES (?, ?)"), {number, today});
        if (!error)
            return number;
        // Another workstation took this number a moment ago: take the next one.
        if (!dm.dialect().isKeyClash(*error) || attempt + 1 >= kMaxNumberAttempts)
            throw ChvError(error->text(), QStringLiteral("INSERT INTO Invoices"));
        qCDebug(lcDb) << "invoice number" << number << "was taken by another workstation";
        // The sequence is not scanned again; the next number is simply tried.
        ++next;
    }
}

void MarkPrinted(const TDM& dm, const QString& condition, const QVariantList& values) {
    // Without a condition the statement would end in a bare WHERE, so nothing is sent.
    if (condition.trimmed().isEmpty())
        return;
    // The configured true value binds the first "?", so the caller's values must follow in the
    // order of the "?"s in the condition.
    dm.exec(QStringLiteral("UPDATE TimeHist SET Printed = ? WHERE ") + condition,
            QVariantList{dm.config().SQLTrue.toInt()} + values);
}

/*
 * Turns a query result into invoice rows and those rows into one qbXML invoice-add request.
 * QbxmlRowsFromResult finds each required column by name once, then reads every row into a
 * QbxmlInvoiceRow, turning the numbers into integer hundredths so no floating point reaches the
 * amounts. BuildQbxmlRequest walks the rows in their given order, opening an invoice when the
 * customer changes and closing it before the next customer. The helpers append fixed pieces with
 * their trailing blanks. Rows must arrive grouped by customer to get one invoice per customer.
 */
#include "interchange/QbxmlRequest.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"

#include "interchange/DecimalText.h"

namespace {

// The piece followed by its trailing blanks.
void appendPiece(QString& out, const QString& piece, int blanks = 0) {
    out += piece;
    out += QString(blanks, QLatin1Char(' '));
}

// Replaces &, < and > with entities and keeps every other character; values only go into element
// text here, never into attributes. Example: "A&B <Ltd>" becomes "A&amp;B &lt;Ltd&gt;".
QString escaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

// Hundredths as a number with two decimals and a point.
QString twoDecimals(qint64 hundredths) {
    // Splits the magnitude into whole units and a zero-padded two-digit remainder, then puts the
    // sign in front, so no locale separator appears. Example: -5 gives "-0.05", 123456 gives
    // "1234.56".
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The printed quantity times the printed rate, in cents, rounded half away from zero.
qint64 amountCents(const QbxmlInvoiceRow& row) {
    qint64 tenThousandths = 0;
    // Throws, naming both printed factors and the customer, when the multiplication overflows 64
    // bits or the product lies outside the fixed bound on either side.
    if (__builtin_mul_overflow(row.quantityHundredths, row.rateCents, &tenThousandths) ||
        tenThousandths > 99'999'999'999'999'999 || tenThousandths < -99'999'999'999'999'999)
        throw ChvError(QStringLiteral("The amount of %1 x %2 for '%3' is too large.")
                           .arg(twoDecimals(row.quantityHundredths), twoDecimals(row.rateCents), row.customer));
    // Hundredths times cents are ten-thousandths; adding 50 with the product's sign before a
    // division that truncates toward zero rounds half away from zero. Example: 150 (1.50) times
    // 3333 (33.33) is 499950, plus 50 gives 500000, so 5000 cents, 50.00; the negative product
    // gives -5000.
    return (tenThousandths + (tenThousandths < 0 ? -50 : 50)) / 100;
}

// A value of the numeric columns, from its exact digits (a double's shortest text is its digits as written).
qint64 hundredthsOf(const QVariant& value, const QString& column, qsizetype row) {
    // A null cell counts as zero. Otherwise the text is read with two decimals, and an empty
    // result throws with the 1-based row and the column name as the result spells it.
    if (value.isNull())
        return 0;
    const QString text = value.toString();
    const std::optional<qint64> hundredths = ScaledDecimal(text, 2);
    if (!hundredths)
        throw ChvError(QStringLiteral("Row %1: '%2' in the column %3 is not a number.").arg(row).arg(text, column));
    return *hundredths;
}

int requiredColumn(const QStringList& columns, const QString& name) {
    // Returns the first column matching ignoring case; a missing one throws before any row is
    // read.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw ChvError(QStringLiteral("Field '%1' not found").arg(name));
}

QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

void appendInvoiceHead(QString& out, int number, const QbxmlInvoiceRow& row, const QDate& today, int firmTermsDays) {
    appendPiece(out,
                QStringLiteral("<InvoiceAddRq requestID= \"%1\"> <!-- sequential for each transaction 1,2,3,et. -->")
                    .arg(number));
    appendPiece(out, QStringLiteral("<InvoiceAdd>"), 88);
    appendPiece(out, QStringLiteral("<CustomerRef>"), 87);
    appendPiece(out, QStringLiteral("      <FullName>") + escaped(row.customer) + QStringLiteral("</FullName>"), 27);
    appendPiece(out, QStringLiteral("</CustomerRef>"), 86);
    appendPiece(out, QStringLiteral("<ARAccountRef>"), 86);
    appendPiece(out, QStringLiteral("      <FullName>") + escaped(row.arAccount) + QStringLiteral("</FullName>"), 23);
    appendPiece(out, QStringLiteral("</ARAccountRef>"), 85);
    appendPiece(out, QStringLiteral("<TxnDate>") + FormatSQLDate(today) + QStringLiteral("</TxnDate>"), 46);
    // The due date is today plus the run's first row's terms, or the firm's terms when that row
    // has none; TermsDays 30 gives today plus 30 days.
    appendPiece(out,
                QStringLiteral("<DueDate>") + FormatSQLDate(today.addDays(row.termsDays.value_or(firmTermsDays))) +
                    QStringLiteral("</DueDate>"),
                60);
    appendPiece(out, QStringLiteral("<IsToBePrinted>true</IsToBePrinted>"), 48);
}

// Quantity and rate print as stored, the amount is computed from them, and QBDate is copied as
// text without parsing.
void appendInvoiceLine(QString& out, const QbxmlInvoiceRow& row) {
    appendPiece(
        out, QStringLiteral("   <!--  BEGIN OR: You may have 1 or more InvoiceLineAdd OR InvoiceLineGroupAdd -->"), 15);
    appendPiece(out, QStringLiteral("   <InvoiceLineAdd>"), 79);
    appendPiece(out, QStringLiteral("      <ItemRef>"), 83);
    appendPiece(out, QStringLiteral("        <FullName>") + escaped(row.itemName) + QStringLiteral("</FullName>"), 28);
    appendPiece(out, QStringLiteral("      </ItemRef>"), 82);
    appendPiece(out, QStringLiteral("      <Desc>") + escaped(row.description) + QStringLiteral("</Desc>"), 50);
    appendPiece(
        out, QStringLiteral("      <Quantity>") + twoDecimals(row.quantityHundredths) + QStringLiteral("</Quantity>"),
        59);
    appendPiece(out, QStringLiteral("      <Rate>") + twoDecimals(row.rateCents) + QStringLiteral("</Rate>"), 70);
    appendPiece(out, QStringLiteral("      <Amount>") + twoDecimals(amountCents(row)) + QStringLiteral("</Amount>"),
                65);
    appendPiece(out, QStringLiteral("      <ServiceDate>") + escaped(row.qbDate) + QStringLiteral("</ServiceDate>"),
                39);
    appendPiece(out, QStringLiteral("   </InvoiceLineAdd>"), 82);
}

} // namespace

QList<QbxmlInvoiceRow> QbxmlRowsFromResult(const QStringList& columns, const QList<QVariantList>& rows) {
    const int customer = requiredColumn(columns, QStringLiteral("Customer"));
    const int arAccount = requiredColumn(columns, QStringLiteral("AR_Account"));
    const int itemName = requiredColumn(columns, QStringLiteral("ItemName"));
    const int description = requiredColumn(columns, QStringLiteral("Description"));
    const int quantity = requiredColumn(columns, QStringLiteral("Quantity"));
    const int rate = requiredColumn(columns, QStringLiteral("Rate"));
    const int qbDate = requiredColumn(columns, QStringLiteral("QBDate"));
    // -1 marks TermsDays as absent. Unlike the required columns, the last matching name wins,
    // because the loop does not stop at the first.
    qsizetype termsDays = -1;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(QStringLiteral("TermsDays"), Qt::CaseInsensitive) == 0)
            termsDays = i;
    QList<QbxmlInvoiceRow> result;
    result.reserve(rows.size());
    for (qsizetype number = 1; number <= rows.size(); ++number) {
        const QVariantList& row = rows[number - 1];
        QbxmlInvoiceRow each;
        // QList::value gives a null QVariant past the end of a short row, so a missing cell reads
        // as empty text or zero instead of failing.
        each.customer = textOf(row.value(customer));
        each.arAccount = textOf(row.value(arAccount));
        each.itemName = textOf(row.value(itemName));
        each.description = textOf(row.value(description));
        each.quantityHundredths = hundredthsOf(row.value(quantity), columns[quantity], number);
        each.rateCents = hundredthsOf(row.value(rate), columns[rate], number);
        each.qbDate = textOf(row.value(qbDate));
        // A null cell leaves termsDays empty, so the firm's terms apply later. Blanks around the
        // digits are trimmed, and text that is not a whole number from 0 to 3650 throws.
        if (termsDays >= 0 && !row.value(termsDays).isNull()) {
            bool ok = false;
            const int days = row.value(termsDays).toString().trimmed().toInt(&ok);
            if (!ok || days < 0 || days > 3650)
                throw ChvError(QStringLiteral("Row %1: '%2' in the column %3 is not a number of days.")
                                   .arg(number)
                                   .arg(row.value(termsDays).toString(), columns[termsDays]));
            each.termsDays = days;
        }
        result.append(each);
    }
    return result;
}

QString BuildQbxmlRequest(const QList<QbxmlInvoiceRow>& rows, const QDate& today, int firmTermsDays) {
    QString out;
    // With no rows, the result is only the fixed head and end around an empty message list.
    appendPiece(out, QStringLiteral("<?xml version=\"1.0\" ?>"));
    appendPiece(out, QStringLiteral("<?qbxml version=\"2.0\"?>"));
    appendPiece(out, QStringLiteral("<QBXML>"));
    appendPiece(out, QStringLiteral("<!-- onError may be set to continueOnError or stopOnError-->"));
    appendPiece(out, QStringLiteral("<QBXMLMsgsRq onError = \"stopOnError\">"));
    int invoices = 0;
    // Runs are compared only with neighbours: customers A, A, B, A give three invoices with
    // request IDs 1, 2 and 3.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QbxmlInvoiceRow& row = rows[i];
        // A new run starts at the first row and wherever the customer changes.
        if (i == 0 || row.customer != rows[i - 1].customer)
            appendInvoiceHead(out, ++invoices, row, today, firmTermsDays);
        appendInvoiceLine(out, row);
        // The invoice closes after the last row or before a row of another customer, so every head
        // opened above is closed exactly once.
        if (i + 1 == rows.size() || rows[i + 1].customer != row.customer) {
            appendPiece(out, QStringLiteral("</InvoiceAdd>"), 89);
            appendPiece(out, QStringLiteral("</InvoiceAddRq>"), 87);
        }
    }
    appendPiece(out, QStringLiteral("</QBXMLMsgsRq>"));
    appendPiece(out, QStringLiteral("</QBXML>"));
    return out;
}

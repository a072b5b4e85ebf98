#include "interchange/QbxmlRequest.h"

#include "app/ChvError.h"
#include "app/DateTimeText.h"

#include <cmath>

namespace {

// The piece followed by its trailing blanks.
void appendPiece(QString& out, const QString& piece, int blanks = 0) {
    out += piece;
    out += QString(blanks, QLatin1Char(' '));
}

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

// Two decimals, rounded half away from zero, with the given separator.
QString twoDecimals(double value, QChar separator) {
    const double cents = std::round(value * 100.0);
    QString text = QString::number(cents / 100.0, 'f', 2);
    if (text == QStringLiteral("-0.00"))
        text = QStringLiteral("0.00");
    text.replace(QLatin1Char('.'), separator);
    return text;
}

int requiredColumn(const QStringList& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw ChvError(QStringLiteral("Field '%1' not found").arg(name));
}

QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

void appendInvoiceHead(QString& out, int number, const QbxmlInvoiceRow& row, const QDate& today) {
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
    appendPiece(out, QStringLiteral("<DueDate>") + FormatSQLDate(today.addDays(30)) + QStringLiteral("</DueDate>"), 60);
    appendPiece(out, QStringLiteral("<IsToBePrinted>true</IsToBePrinted>"), 48);
}

void appendInvoiceLine(QString& out, const QbxmlInvoiceRow& row, QChar separator) {
    appendPiece(
        out, QStringLiteral("   <!--  BEGIN OR: You may have 1 or more InvoiceLineAdd OR InvoiceLineGroupAdd -->"), 15);
    appendPiece(out, QStringLiteral("   <InvoiceLineAdd>"), 79);
    appendPiece(out, QStringLiteral("      <ItemRef>"), 83);
    appendPiece(out, QStringLiteral("        <FullName>") + escaped(row.itemName) + QStringLiteral("</FullName>"), 28);
    appendPiece(out, QStringLiteral("      </ItemRef>"), 82);
    appendPiece(out, QStringLiteral("      <Desc>") + escaped(row.description) + QStringLiteral("</Desc>"), 50);
    appendPiece(
        out, QStringLiteral("      <Quantity>") + twoDecimals(row.quantity, separator) + QStringLiteral("</Quantity>"),
        59);
    appendPiece(out, QStringLiteral("      <Rate>") + twoDecimals(row.rate, separator) + QStringLiteral("</Rate>"), 70);
    appendPiece(out,
                QStringLiteral("      <Amount>") + twoDecimals(row.quantity * row.rate, separator) +
                    QStringLiteral("</Amount>"),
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
    QList<QbxmlInvoiceRow> result;
    result.reserve(rows.size());
    for (const QVariantList& row : rows) {
        QbxmlInvoiceRow each;
        each.customer = textOf(row.value(customer));
        each.arAccount = textOf(row.value(arAccount));
        each.itemName = textOf(row.value(itemName));
        each.description = textOf(row.value(description));
        each.quantity = row.value(quantity).toDouble();
        each.rate = row.value(rate).toDouble();
        each.qbDate = textOf(row.value(qbDate));
        result.append(each);
    }
    return result;
}

QString BuildQbxmlRequest(const QList<QbxmlInvoiceRow>& rows, const QDate& today, QChar decimalSeparator) {
    QString out;
    appendPiece(out, QStringLiteral("<?xml version=\"1.0\" ?>"));
    appendPiece(out, QStringLiteral("<?qbxml version=\"2.0\"?>"));
    appendPiece(out, QStringLiteral("<QBXML>"));
    appendPiece(out, QStringLiteral("<!-- onError may be set to continueOnError or stopOnError-->"));
    appendPiece(out, QStringLiteral("<QBXMLMsgsRq onError = \"stopOnError\">"));
    int invoices = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QbxmlInvoiceRow& row = rows[i];
        // A new run starts at the first row and wherever the customer changes.
        if (i == 0 || row.customer != rows[i - 1].customer)
            appendInvoiceHead(out, ++invoices, row, today);
        appendInvoiceLine(out, row, decimalSeparator);
        if (i + 1 == rows.size() || rows[i + 1].customer != row.customer) {
            appendPiece(out, QStringLiteral("</InvoiceAdd>"), 89);
            appendPiece(out, QStringLiteral("</InvoiceAddRq>"), 87);
        }
    }
    appendPiece(out, QStringLiteral("</QBXMLMsgsRq>"));
    appendPiece(out, QStringLiteral("</QBXML>"));
    return out;
}

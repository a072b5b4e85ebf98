/*
 * Tests for turning query rows into a qbXML invoice request. QbxmlRowsFromResult finds each field
 * by column name and turns a list of QVariant rows into QbxmlInvoiceRow values, holding quantity
 * in hundredths and rate in cents. BuildQbxmlRequest takes those rows, a "today" date and the
 * firm's terms in days, and returns the whole request text. The helpers below parse that text
 * again with QXmlStreamReader, so most cases compare element values rather than layout. One test
 * compares against an expected file byte for byte. The numbers test switches the default locale to
 * German and restores it at its end.
 */
#include "interchange/QbxmlRequest.h"
#include "app/ChvError.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Base date for every due date: with 10 days of terms the due date is 2026-12-23, as the due-date
// test shows.
const QDate Today(2026, 12, 13);

// Firm terms in days, used when a row carries no terms of its own.
const int FirmTerms = 30;

// Quantity and rate in hundredths, as printed.
QbxmlInvoiceRow row(const QString& customer, qint64 quantity = 100, qint64 rate = 100,
                    const QString& item = QStringLiteral("Consulting")) {
    // Fields in aggregate order: customer, AR account, item, description, quantity, rate, date,
    // and a last member left empty; the defaults 100 and 100 mean 1.00 × 1.00, so the Amount is
    // "1.00".
    return {customer, QStringLiteral("AR"),         item, QStringLiteral("Work"), quantity,
            rate,     QStringLiteral("2026-12-01"), {}};
}

// Collects the text of each element with this name in document order; readElementText moves the
// reader past the end tag. A parse error is a non-fatal failure, so the list found so far is still
// returned.
QStringList valuesOf(const QString& request, const QString& element) {
    QXmlStreamReader xml(request);
    QStringList values;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element)
            values.append(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    return values;
}

// One requestID per InvoiceAddRq element, that is one per invoice, in document order.
QStringList requestIds(const QString& request) {
    QXmlStreamReader xml(request);
    QStringList ids;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("InvoiceAddRq"))
            ids.append(xml.attributes().value(QLatin1String("requestID")).toString());
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return ids;
}

} // namespace

// A whole request of two customers (one with two lines) compared with the expected text byte for byte: pieces,
// trailing blanks, dates, two decimals, the amount from the printed quantity (1.33 x 3.00 = 3.99) and escaped
// names.
TEST(QbxmlRequestTest, WholeRequestMatchesTheExpectedTextByteForByte) {
    // The first two rows share a customer and so form one invoice with two lines. Amounts: 1.50 ×
    // 10.00 = 15.00, 2.00 × 33.33 = 66.66 and 1.33 × 3.00 = 3.99.
    const QList<QbxmlInvoiceRow> rows{
        {QStringLiteral("Acme & Sons"),
         QStringLiteral("Accounts Receivable"),
         QStringLiteral("Consulting"),
         QStringLiteral("Design <review>"),
         150,
         1000,
         QStringLiteral("2026-12-01"),
         {}},
        {QStringLiteral("Acme & Sons"),
         QStringLiteral("Accounts Receivable"),
         QStringLiteral("Travel"),
         QStringLiteral("Train"),
         200,
         3333,
         QStringLiteral("2026-12-02"),
         {}},
        {QStringLiteral("Beta Ltd"),
         QStringLiteral("AR"),
         QStringLiteral("Consulting"),
         QStringLiteral("Meeting"),
         133,
         300,
         QStringLiteral("2026-12-03"),
         {}},
    };
    // CHV_TEST_DATA is a path given at build time; the expected file lies beside it under
    // interchange/data.
    QFile expected(QStringLiteral(CHV_TEST_DATA "/../interchange/data/qbxml_request.xml"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // Compared as UTF-8 bytes, so every blank, line break and the encoding of escaped names must
    // match.
    EXPECT_EQ(BuildQbxmlRequest(rows, Today, FirmTerms).toUtf8(), expected.readAll());
}

// One parameterised case: the input rows, then the expected requestIDs, FullName texts and Amount
// texts.
struct InvoiceRunCase {
    const char* name;
    QList<QbxmlInvoiceRow> rows;
    QStringList requestIds;
    QStringList fullNames; // customer, account and item names in document order
    QStringList amounts;
};

// The fixture only carries the parameter; the tests need no set-up.
class QbxmlInvoiceRunTest : public ::testing::TestWithParam<InvoiceRunCase> {};

// A new invoice starts each time the customer differs from the row before, so A, B, A gives three
// invoices, not two.
TEST_P(QbxmlInvoiceRunTest, InvoicesFollowRunsOfAdjacentCustomers) {
    const QString request = BuildQbxmlRequest(GetParam().rows, Today, FirmTerms);
    EXPECT_EQ(requestIds(request), GetParam().requestIds);
    EXPECT_EQ(valuesOf(request, QStringLiteral("FullName")), GetParam().fullNames);
    EXPECT_EQ(valuesOf(request, QStringLiteral("Amount")), GetParam().amounts);
    // Even with no rows the request closes both outer elements.
    EXPECT_TRUE(request.endsWith(QStringLiteral("</QBXMLMsgsRq></QBXML>")));
}

// The last lambda turns each case's name into the test name. In the cases, 1.50 × 10.00 = 15.00;
// in the escaping case 2.00 × 2.50 = 5.00 and 1.00 × 0.13 = 0.13, with both lines under one
// invoice. "acme" and "Acme" give two invoices because the customer comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, QbxmlInvoiceRunTest,
    ::testing::Values(InvoiceRunCase{"CustomersABAGiveThreeInvoices",
                                     {row(QStringLiteral("A")), row(QStringLiteral("B")), row(QStringLiteral("A"))},
                                     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                     {QStringLiteral("A"), QStringLiteral("AR"), QStringLiteral("Consulting"),
                                      QStringLiteral("B"), QStringLiteral("AR"), QStringLiteral("Consulting"),
                                      QStringLiteral("A"), QStringLiteral("AR"), QStringLiteral("Consulting")},
                                     {QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("1.00")}},
                      InvoiceRunCase{"EmptyResultGivesHeadAndEndOnly", {}, {}, {}, {}},
                      InvoiceRunCase{"QuantityOneAndAHalfAtTenIsFifteen",
                                     {row(QStringLiteral("A"), 150, 1000)},
                                     {QStringLiteral("1")},
                                     {QStringLiteral("A"), QStringLiteral("AR"), QStringLiteral("Consulting")},
                                     {QStringLiteral("15.00")}},
                      InvoiceRunCase{"AmpersandAndAngleBracketsStayInTheParsedNames",
                                     {row(QStringLiteral("Smith & <Jones>"), 200, 250, QStringLiteral("R&D")),
                                      row(QStringLiteral("Smith & <Jones>"), 100, 13)},
                                     {QStringLiteral("1")},
                                     {QStringLiteral("Smith & <Jones>"), QStringLiteral("AR"), QStringLiteral("R&D"),
                                      QStringLiteral("Consulting")},
                                     {QStringLiteral("5.00"), QStringLiteral("0.13")}},
                      InvoiceRunCase{"CustomersCompareExactly",
                                     {row(QStringLiteral("acme")), row(QStringLiteral("Acme"))},
                                     {QStringLiteral("1"), QStringLiteral("2")},
                                     {QStringLiteral("acme"), QStringLiteral("AR"), QStringLiteral("Consulting"),
                                      QStringLiteral("Acme"), QStringLiteral("AR"), QStringLiteral("Consulting")},
                                     {QStringLiteral("1.00"), QStringLiteral("1.00")}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The exact head and tail, including the XML comment and the blanks around '=' in the onError
// attribute.
TEST(QbxmlRequestTest, EmptyResultIsTheHeadFollowedByTheEnd) {
    EXPECT_EQ(BuildQbxmlRequest({}, Today, FirmTerms),
              QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"2.0\"?><QBXML><!-- onError may be set to "
                             "continueOnError or stopOnError--><QBXMLMsgsRq onError = \"stopOnError\"></QBXMLMsgsRq>"
                             "</QBXML>"));
}

// The query's numbers are read from their digits, whatever the workstation's locale and whatever binary value a
// double holds (2.675 is 2.67499... as a double); the amount is what the line prints, quantity times rate.
TEST(QbxmlRequestTest, NumbersAreExactCentsWithADecimalPointInEveryLocale) {
    // The locale is saved so that it can be restored. German uses a decimal comma, so any
    // locale-dependent formatting or parsing in the builder would show up as commas or rejected
    // values.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList columns{QStringLiteral("Customer"),    QStringLiteral("AR_Account"), QStringLiteral("ItemName"),
                              QStringLiteral("Description"), QStringLiteral("Quantity"),   QStringLiteral("Rate"),
                              QStringLiteral("QBDate")};
    // Builds a one-row request from raw QVariant quantity and rate and returns the printed
    // Quantity, Rate and Amount; value(0) yields an empty string if an element is missing.
    const auto line = [&](const QVariant& quantity, const QVariant& rate) {
        const QString request = BuildQbxmlRequest(
            QbxmlRowsFromResult(columns, {{QStringLiteral("A"), QStringLiteral("AR"), QStringLiteral("I"),
                                           QStringLiteral("D"), quantity, rate, QStringLiteral("2026-12-01")}}),
            Today, FirmTerms);
        return QStringList{valuesOf(request, QStringLiteral("Quantity")).value(0),
                           valuesOf(request, QStringLiteral("Rate")).value(0),
                           valuesOf(request, QStringLiteral("Amount")).value(0)};
    };
    // Each value is rounded to two places first and the amount comes from the rounded figures:
    // 1.005 → 1.01, × 3.00 = 3.03; 0.333 → 0.33, × 3.00 = 0.99; 0.125 → 0.13, and 1.50 × 0.13 =
    // 0.195, printed 0.20; 1e-5 prints as 0.00.
    EXPECT_EQ(line(1, 2.675), (QStringList{"1.00", "2.68", "2.68"}));
    EXPECT_EQ(line(QStringLiteral("2.675"), 1), (QStringList{"2.68", "1.00", "2.68"}));
    EXPECT_EQ(line(1.005, 3), (QStringList{"1.01", "3.00", "3.03"}));
    EXPECT_EQ(line(0.333, 3), (QStringList{"0.33", "3.00", "0.99"}));
    EXPECT_EQ(line(12.5, -1.5), (QStringList{"12.50", "-1.50", "-18.75"}));
    EXPECT_EQ(line(1.5, 0.125), (QStringList{"1.50", "0.13", "0.20"}));
    EXPECT_EQ(line(1e-5, 100), (QStringList{"0.00", "100.00", "0.00"}));
    // A decimal comma is refused even under the German locale, as are NaN, infinity, 1e20 and
    // words. The message names "Row 1", the one-based position of the row.
    for (const QVariant& bad :
         {QVariant(QStringLiteral("12,50")), QVariant(std::nan("")), QVariant(std::numeric_limits<double>::infinity()),
          QVariant(1e20), QVariant(QStringLiteral("ten"))}) {
        try {
            line(bad, 1);
            ADD_FAILURE() << "accepted " << bad.toString().toStdString();
        } catch (const ChvError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("Row 1"))) << error.message().toStdString();
        }
    }
    // Both values are near 10^14, so their product is far beyond qint64; building the request
    // throws ChvError.
    EXPECT_THROW(
        BuildQbxmlRequest({row(QStringLiteral("A"), 99'999'999'999'999, 99'999'999'999'999)}, Today, FirmTerms),
        ChvError);
    // Only EXPECT and ADD_FAILURE are used above, so a failing case still reaches this restore.
    QLocale::setDefault(before);
}

// An invoice is due after its client's terms when the query gives them, otherwise after the firm's.
TEST(QbxmlRequestTest, TheDueDateFollowsTheClientsOrTheFirmsTerms) {
    // The extra "termsdays" column carries a client's own terms.
    const QStringList columns{QStringLiteral("Customer"),    QStringLiteral("AR_Account"), QStringLiteral("ItemName"),
                              QStringLiteral("Description"), QStringLiteral("Quantity"),   QStringLiteral("Rate"),
                              QStringLiteral("QBDate"),      QStringLiteral("termsdays")};
    // Every field is fixed except the customer and the terms value under test.
    const auto rowOf = [](const char* customer, const QVariant& terms) {
        return QVariantList{QString::fromLatin1(customer),
                            QStringLiteral("AR"),
                            QStringLiteral("I"),
                            QStringLiteral("D"),
                            1,
                            1,
                            QStringLiteral("2026-12-01"),
                            terms};
    };
    // Firm terms are 45 here. Terms of 14 give 2026-12-27, a null value falls back to 45 days and
    // gives 2027-01-27, and 0 gives today, so zero counts as a real value and not as missing.
    const QString request = BuildQbxmlRequest(
        QbxmlRowsFromResult(columns, {rowOf("A", 14), rowOf("B", QVariant()), rowOf("C", 0)}), Today, 45);
    EXPECT_EQ(valuesOf(request, QStringLiteral("DueDate")), (QStringList{"2026-12-27", "2027-01-27", "2026-12-13"}));
    EXPECT_EQ(valuesOf(BuildQbxmlRequest({row(QStringLiteral("A"))}, Today, 10), QStringLiteral("DueDate")),
              QStringList{"2026-12-23"});
    // Terms that are not a number, or that are negative, are rejected while the rows are read,
    // before any request is built.
    EXPECT_THROW(QbxmlRowsFromResult(columns, {rowOf("A", QStringLiteral("net 30"))}), ChvError);
    EXPECT_THROW(QbxmlRowsFromResult(columns, {rowOf("A", -1)}), ChvError);
}

TEST(QbxmlRequestTest, RowsAreReadByColumnNameAndAMissingColumnIsNamed) {
    // The columns are shuffled and "rate" is lower case, yet each field is found.
    const QStringList columns{QStringLiteral("QBDate"),     QStringLiteral("rate"),     QStringLiteral("Quantity"),
                              QStringLiteral("ItemName"),   QStringLiteral("Customer"), QStringLiteral("AR_Account"),
                              QStringLiteral("Description")};
    // "1.5" as text gives 150 hundredths and the integer 10 gives 1000 cents; a null AR account
    // becomes an empty string.
    const QList<QbxmlInvoiceRow> rows =
        QbxmlRowsFromResult(columns, {{QStringLiteral("2026-12-01"), 10, QStringLiteral("1.5"), QStringLiteral("Item"),
                                       QStringLiteral("Cust"), QVariant(), QStringLiteral("Desc")}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].customer, QStringLiteral("Cust"));
    EXPECT_EQ(rows[0].arAccount, QString());
    EXPECT_EQ(rows[0].quantityHundredths, 150);
    EXPECT_EQ(rows[0].rateCents, 1000);
    EXPECT_EQ(rows[0].qbDate, QStringLiteral("2026-12-01"));
    try {
        // mid(1) drops QBDate, and the error must name the missing column even when there are no
        // rows.
        QbxmlRowsFromResult(columns.mid(1), {});
        FAIL() << "a missing column must be reported";
    } catch (const ChvError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("QBDate")));
    }
}

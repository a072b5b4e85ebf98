#include "interchange/QbxmlRequest.h"
#include "app/ChvError.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QDate Today(2026, 12, 13);

QbxmlInvoiceRow row(const QString& customer, double quantity = 1, double rate = 1,
                    const QString& item = QStringLiteral("Consulting")) {
    return {customer, QStringLiteral("AR"), item, QStringLiteral("Work"), quantity, rate, QStringLiteral("2026-12-01")};
}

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
// trailing blanks, dates, two decimals, the amount from the unrounded quantity (1.333 x 3 = 4.00, not 3.99) and
// escaped names.
TEST(QbxmlRequestTest, WholeRequestMatchesTheExpectedTextByteForByte) {
    const QList<QbxmlInvoiceRow> rows{
        {QStringLiteral("Acme & Sons"), QStringLiteral("Accounts Receivable"), QStringLiteral("Consulting"),
         QStringLiteral("Design <review>"), 1.5, 10, QStringLiteral("2026-12-01")},
        {QStringLiteral("Acme & Sons"), QStringLiteral("Accounts Receivable"), QStringLiteral("Travel"),
         QStringLiteral("Train"), 2, 33.33, QStringLiteral("2026-12-02")},
        {QStringLiteral("Beta Ltd"), QStringLiteral("AR"), QStringLiteral("Consulting"), QStringLiteral("Meeting"),
         1.333, 3, QStringLiteral("2026-12-03")},
    };
    QFile expected(QStringLiteral(CHV_TEST_DATA "/../interchange/data/qbxml_request.xml"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(BuildQbxmlRequest(rows, Today, QLatin1Char('.')).toUtf8(), expected.readAll());
}

struct InvoiceRunCase {
    const char* name;
    QList<QbxmlInvoiceRow> rows;
    QStringList requestIds;
    QStringList fullNames; // customer, account and item names in document order
    QStringList amounts;
};

class QbxmlInvoiceRunTest : public ::testing::TestWithParam<InvoiceRunCase> {};

TEST_P(QbxmlInvoiceRunTest, InvoicesFollowRunsOfAdjacentCustomers) {
    const QString request = BuildQbxmlRequest(GetParam().rows, Today, QLatin1Char('.'));
    EXPECT_EQ(requestIds(request), GetParam().requestIds);
    EXPECT_EQ(valuesOf(request, QStringLiteral("FullName")), GetParam().fullNames);
    EXPECT_EQ(valuesOf(request, QStringLiteral("Amount")), GetParam().amounts);
    EXPECT_TRUE(request.endsWith(QStringLiteral("</QBXMLMsgsRq></QBXML>")));
}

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
                                     {row(QStringLiteral("A"), 1.5, 10)},
                                     {QStringLiteral("1")},
                                     {QStringLiteral("A"), QStringLiteral("AR"), QStringLiteral("Consulting")},
                                     {QStringLiteral("15.00")}},
                      InvoiceRunCase{"AmpersandAndAngleBracketsStayInTheParsedNames",
                                     {row(QStringLiteral("Smith & <Jones>"), 2, 2.5, QStringLiteral("R&D")),
                                      row(QStringLiteral("Smith & <Jones>"), 1, 0.125)},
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

TEST(QbxmlRequestTest, EmptyResultIsTheHeadFollowedByTheEnd) {
    EXPECT_EQ(BuildQbxmlRequest({}, Today, QLatin1Char('.')),
              QStringLiteral("<?xml version=\"1.0\" ?><?qbxml version=\"2.0\"?><QBXML><!-- onError may be set to "
                             "continueOnError or stopOnError--><QBXMLMsgsRq onError = \"stopOnError\"></QBXMLMsgsRq>"
                             "</QBXML>"));
}

TEST(QbxmlRequestTest, NumbersUseTheWorkstationDecimalSeparator) {
    const QString request = BuildQbxmlRequest({row(QStringLiteral("A"), 1.5, 10)}, Today, QLatin1Char(','));
    EXPECT_TRUE(request.contains(QStringLiteral("<Quantity>1,50</Quantity>")));
    EXPECT_TRUE(request.contains(QStringLiteral("<Amount>15,00</Amount>")));
}

TEST(QbxmlRequestTest, RowsAreReadByColumnNameAndAMissingColumnIsNamed) {
    const QStringList columns{QStringLiteral("QBDate"),     QStringLiteral("rate"),     QStringLiteral("Quantity"),
                              QStringLiteral("ItemName"),   QStringLiteral("Customer"), QStringLiteral("AR_Account"),
                              QStringLiteral("Description")};
    const QList<QbxmlInvoiceRow> rows =
        QbxmlRowsFromResult(columns, {{QStringLiteral("2026-12-01"), 10, QStringLiteral("1.5"), QStringLiteral("Item"),
                                       QStringLiteral("Cust"), QVariant(), QStringLiteral("Desc")}});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].customer, QStringLiteral("Cust"));
    EXPECT_EQ(rows[0].arAccount, QString());
    EXPECT_EQ(rows[0].quantity, 1.5);
    EXPECT_EQ(rows[0].rate, 10);
    EXPECT_EQ(rows[0].qbDate, QStringLiteral("2026-12-01"));
    try {
        QbxmlRowsFromResult(columns.mid(1), {});
        FAIL() << "a missing column must be reported";
    } catch (const ChvError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("QBDate")));
    }
}

#include "DataStoreFixture.h"

#include "data/CurrencyList.h"
#include "data/ExpenseRecords.h"

#include <QLocale>
#include <QSet>

namespace {

class CurrencyListTest : public DataStoreTest {
protected:
    void TearDown() override {
        QLocale::setDefault(m_locale);
        DataStoreTest::TearDown();
    }
    QLocale m_locale;
};
CHV_INSTANTIATE_ENGINES(CurrencyListTest);

} // namespace

// A new database has the common currencies under their ISO numbers, each code once, so that the expense form
// has a list to choose from.
TEST_P(CurrencyListTest, ANewDatabaseHasTheCommonCurrencies) {
    const QList<Currency> stored = ReadCurrencies(*m_dm);
    ASSERT_GE(stored.size(), CommonCurrencies().size());
    QSet<QString> codes;
    for (const Currency& each : stored) {
        EXPECT_EQ(each.code.size(), 3) << each.code.toStdString();
        codes.insert(each.code);
    }
    EXPECT_EQ(codes.size(), stored.size());
    for (const char* code : {"USD", "EUR", "GBP", "JPY", "CHF", "INR"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Currency FROM Currencies WHERE Description = 'EUR'")).toInt(), 978);
}

// The workstation's currency leads the form's list and has the rate 1; the others wait for a rate. Symbols of
// one character outside ASCII are stored as they are on every engine.
TEST_P(CurrencyListTest, TheWorkstationsCurrencyComesFirstWithRateOne) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_dm->exec(QStringLiteral("DELETE FROM Currencies"));
    SeedCurrencies(*m_dm, WorkstationCurrencyCode());
    const QList<Currency> stored = ReadCurrencies(*m_dm);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.first().code, QStringLiteral("EUR"));
    EXPECT_EQ(stored.first().symbol, QStringLiteral("\u20ac"));
    for (qsizetype i = 2; i < stored.size(); ++i)
        EXPECT_LT(stored[i - 1].number, stored[i].number) << "the others by number";
    EXPECT_DOUBLE_EQ(
        m_dm->scalar(QStringLiteral("SELECT ExchangeRate FROM Currencies WHERE Description = 'EUR'")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(
        m_dm->scalar(QStringLiteral("SELECT ExchangeRate FROM Currencies WHERE Description = 'USD'")).toDouble(), 0);

    // A currency that is not among the common ones still leads the list.
    m_dm->exec(QStringLiteral("DELETE FROM Currencies"));
    SeedCurrencies(*m_dm, QStringLiteral("XOF"));
    EXPECT_EQ(m_dm->scalar(QStringLiteral("SELECT Description FROM Currencies WHERE ExchangeRate = 1")).toString(),
              QStringLiteral("XOF"));
}

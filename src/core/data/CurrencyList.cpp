/*
 * Provides the starter currency list and fills a new database's Currencies table from it.
 * CommonCurrencies builds its list once. SeedCurrencies copies that list, moves the workstation's
 * code to the front or adds it there, and inserts every entry inside one DbTransaction that is
 * committed after the last insert. Only the entry whose code equals workstationCode gets the rate
 * 1.0.
 */
#include "CurrencyList.h"

#include "data/DbTransaction.h"
#include "data/TDM.h"

#include <QLocale>
#include <algorithm>

const QList<CurrencySeed>& CommonCurrencies() {
    // The function-local static is built by the lambda on the first call only, and the language
    // makes that construction happen once even with concurrent callers.
    static const QList<CurrencySeed> currencies = [] {
        const struct {
            int number;
            const char* code;
            // An empty symbol means the currency has none in this list; it is stored as NULL.
            const char16_t* symbol;
        } rows[] = {
            {840, "USD", u"$"},      {978, "EUR", u"\u20ac"}, {826, "GBP", u"\u00a3"}, {392, "JPY", u"\u00a5"},
            {756, "CHF", u""},       {124, "CAD", u"$"},      {36, "AUD", u"$"},       {554, "NZD", u"$"},
            {156, "CNY", u"\u00a5"}, {344, "HKD", u"$"},      {702, "SGD", u"$"},      {752, "SEK", u""},
            {578, "NOK", u""},       {208, "DKK", u""},       {352, "ISK", u""},       {985, "PLN", u""},
            {203, "CZK", u""},       {348, "HUF", u""},       {946, "RON", u""},       {975, "BGN", u""},
            {949, "TRY", u"\u20ba"}, {980, "UAH", u"\u20b4"}, {376, "ILS", u"\u20aa"}, {356, "INR", u"\u20b9"},
            {586, "PKR", u""},       {410, "KRW", u"\u20a9"}, {901, "TWD", u"$"},      {764, "THB", u"\u0e3f"},
            {458, "MYR", u""},       {360, "IDR", u""},       {608, "PHP", u"\u20b1"}, {704, "VND", u"\u20ab"},
            {710, "ZAR", u"R"},      {566, "NGN", u"\u20a6"}, {404, "KES", u""},       {818, "EGP", u""},
            {504, "MAD", u""},       {682, "SAR", u""},       {784, "AED", u""},       {986, "BRL", u""},
            {484, "MXN", u"$"},      {32, "ARS", u"$"},       {152, "CLP", u"$"},      {170, "COP", u"$"},
            {604, "PEN", u""},
        };
        QList<CurrencySeed> list;
        for (const auto& row : rows)
            list << CurrencySeed{row.number, QString::fromLatin1(row.code), QString::fromUtf16(row.symbol)};
        return list;
    }();
    return currencies;
}

QString WorkstationCurrencyCode() {
    return QLocale().currencySymbol(QLocale::CurrencyIsoCode);
}

void SeedCurrencies(const TDM& dm, const QString& workstationCode) {
    QList<CurrencySeed> list = CommonCurrencies();
    // Codes compare exactly and case-sensitively, so "eur" does not match the listed entry.
    const auto own =
        std::find_if(list.begin(), list.end(), [&](const CurrencySeed& each) { return each.code == workstationCode; });
    if (own != list.end()) {
        const CurrencySeed first = *own;
        list.erase(own);
        list.prepend(first);
    } else if (workstationCode.size() == 3) {
        list.prepend(CurrencySeed{1000, workstationCode, QString()});
    }
    DbTransaction transaction(dm);
    for (const CurrencySeed& each : std::as_const(list))
        dm.exec(QStringLiteral("INSERT INTO Currencies (Currency, Description, Symbol, ExchangeRate) "
                               "VALUES (?, ?, ?, ?)"),
                {each.number, each.code, each.symbol.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : each.symbol,
                 each.code == workstationCode ? 1.0 : 0.0});
    transaction.commit();
}

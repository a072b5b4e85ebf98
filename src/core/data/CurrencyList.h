#pragma once

#include <QList>
#include <QString>

class TDM;

// The currencies a new database starts with, so that the expense form has a list to choose from: the ISO 4217
// codes in common use, each under its ISO number (the same key on every workstation that shares the database)
// with its symbol where the symbol is one character. The workstation's own currency has the exchange rate 1; the
// others have none yet (0), so that their expenses wait for a rate before they are billed.
struct CurrencySeed {
    int number = 0;
    QString code;
    QString symbol;
};
const QList<CurrencySeed>& CommonCurrencies();

// The ISO code of the workstation's currency ("EUR"), from its locale; empty for a locale without a currency.
QString WorkstationCurrencyCode();

// Fills the Currencies table of a new database. The workstation's currency leads the list and is added (under
// number 1000) when it is not among the common ones. Throws ChvError when the database refuses.
void SeedCurrencies(const TDM& dm, const QString& workstationCode);

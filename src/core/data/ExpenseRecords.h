#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TDM;

// The statements of the expense form: table Expenses (the database numbers the expenses, ExpenseID) and the
// currencies of table Currencies an expense is kept in. Each function throws ChvError when the database refuses
// (DbUnreachableError when the server cannot be reached).

// What the expense form stores of one expense; the currency is the number of its row in Currencies.
struct ExpenseFields {
    QString description;
    QString projectId;
    QString taskId;
    QString clientId;
    QString loginId;
    QString invoice;
    double amount = 0;
    int currency = 0;
    QDate date;
};

bool ExpenseExists(const TDM& dm, int expenseId);
void UpdateExpense(const TDM& dm, int expenseId, const ExpenseFields& fields);
void InsertExpense(const TDM& dm, const ExpenseFields& fields);
void DeleteExpense(const TDM& dm, int expenseId);

// One row of Currencies: its number, its code (column Description, "EUR") and its symbol, without the blanks
// that fixed-width columns add.
struct Currency {
    int number = 0;
    QString code;
    QString symbol;
};
// Every currency: the workstation's own first, then by number.
QList<Currency> ReadCurrencies(const TDM& dm);

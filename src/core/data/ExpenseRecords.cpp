/*
 * Binds the expense form's fields to statements on table Expenses and reads table Currencies for
 * the form's choice of currency. valuesOf fixes one value order that the UPDATE and the INSERT
 * share, and the update appends ExpenseID for its WHERE placeholder.
 */
#include "ExpenseRecords.h"

#include "data/CurrencyList.h"
#include "data/TDM.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// The values in the order Description, ProjectID, TaskID, ClientID, LoginID, Invoice, Amount, Currency,
// ExpenseDate.
QVariantList valuesOf(const ExpenseFields& fields) {
    return {fields.description, fields.projectId, fields.taskId,   fields.clientId, fields.loginId,
            fields.invoice,     fields.amount,    fields.currency, fields.date};
}

} // namespace

bool ExpenseExists(const TDM& dm, int expenseId) {
    // Any matching row counts; the selected ID itself is not read.
    return dm.hasRow(QStringLiteral("SELECT ExpenseID FROM Expenses WHERE ExpenseID = ?"), {expenseId});
}

void UpdateExpense(const TDM& dm, int expenseId, const ExpenseFields& fields) {
    dm.exec(QStringLiteral("UPDATE Expenses SET Description = ?, ProjectID = ?, TaskID = ?, ClientID = ?, "
                           "LoginID = ?, Invoice = ?, Amount = ?, Currency = ?, ExpenseDate = ? WHERE ExpenseID = ?"),
            valuesOf(fields) << expenseId);
}

void InsertExpense(const TDM& dm, const ExpenseFields& fields) {
    dm.exec(QStringLiteral("INSERT INTO Expenses (Description, ProjectID, TaskID, ClientID, LoginID, Invoice, "
                           "Amount, Currency, ExpenseDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            valuesOf(fields));
}

void DeleteExpense(const TDM& dm, int expenseId) {
    dm.exec(QStringLiteral("DELETE FROM Expenses WHERE ExpenseID = ?"), {expenseId});
}

QList<Currency> ReadCurrencies(const TDM& dm) {
    QSqlQuery query = dm.exec(QStringLiteral("SELECT Currency, Description, Symbol FROM Currencies ORDER BY Currency"));
    QList<Currency> currencies;
    // Code and symbol are trimmed; the number is read as an integer.
    while (query.next())
        currencies << Currency{query.value(0).toInt(), query.value(1).toString().trimmed(),
                               query.value(2).toString().trimmed()};
    // The workstation's own currency leads the list, as the one most expenses are in.
    const QString own = WorkstationCurrencyCode();
    // stable_partition keeps the ORDER BY Currency order within both groups, and with an empty own
    // code nothing moves. Example: rows 1 USD, 2 EUR, 3 GBP with own code EUR give EUR, USD, GBP.
    std::stable_partition(currencies.begin(), currencies.end(),
                          [&](const Currency& each) { return !own.isEmpty() && each.code == own; });
    return currencies;
}

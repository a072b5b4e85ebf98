#pragma once

#include "GridEditor.h"

#include "data/ExpenseRecords.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The expense editor "Expenses": a grid of the expenses of one day and account (the login's own when
// restricted) and a form for one expense. New expenses take the account, the login and the day from the main
// window; only description, invoice, amount and currency are typed.
class TfrmExpenses : public GridEditor {
    Q_OBJECT
public:
    static constexpr int HelpContext = 160;
    static inline const QString Table = QStringLiteral("Expenses");

    // The main window's account and date.
    struct Account {
        QString projectId;
        QString taskId;
        QString clientId;
        QDate date;
    };

    TfrmExpenses(TDM& dm, UserPrompt& prompt, const Account& account, QObject* parent = nullptr);

    QString Caption = QStringLiteral("Expenses");
    // The form.
    TextField edtExpenseID;
    TextField edtDescription;
    TextField edtProject, edtTask, edtClient, edtLoginID;
    TextField edtInvoice;
    TextField edtAmount;
    // The currency: its number, typed or chosen from the rows of Currencies ("2 EUR €"); a currency code of
    // that table is taken too.
    TextField cboCurrency;
    QStringList cboCurrencyItems;
    QDate edtDate;
    bool chkNewRecordAfterSave = false;
    bool chkClearFieldsOnNew = false;

    // The expenses of the day (the login's own when restricted) and of the project, task and client that are set,
    // in the order of their IDs.
    TableQuery gridQuery() const override;
    QList<DisplayFormats::GridColumn> gridColumns() const override;

    void FormShow() override;
    // Save follows the form: available for a new expense, and for a stored one once a field differs from it.
    void FormEdited() override;
    void New();
    // The amount field lost the focus: rewritten with two decimals.
    void AmountExit();
    // The currency number a text stands for: empty is 0, a text that starts with a digit gives its first whole
    // number, a code or symbol of Currencies (any case) gives its row's number; nothing for anything else.
    std::optional<int> currencyNumber(const QString& text) const;
    // Stores the form; false when the save stopped (the user's No, a text too long for its column, a currency
    // that is not one, a vanished row, a database error).
    bool Save() override;
    // Deletes the form's expense at once; a new one is only dropped.
    void Delete();
    // "&Delete expense": deletes the grid's current row after asking with its ID.
    void DeleteGridRow() override;
    // Whether the window may close; unsaved changes are offered for saving first, then the two check boxes
    // are stored in the user settings.
    bool CloseQuery() override;
    Command btnClose;

protected:
    QVariantList formValues() const override;
    void showCurrentRow() override;

private:
    bool isNew() const { return edtExpenseID.text == newText(); }
    void showRow(int row);
    void loadCurrencies();
    static QString newText();

    QList<Currency> m_currencies;
    Account m_account;
};

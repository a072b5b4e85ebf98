#pragma once

#include "GridEditor.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

// The expense editor "Expenses Form": a grid of the expenses of one day and account (the login's own when
// restricted) and a form for one expense. New expenses take the account, the login and the day from the main
// window; only description, invoice, amount and currency are typed.
class TfrmExpenses : public GridEditor {
    Q_OBJECT
public:
    static constexpr int HelpContext = 160;
    // The grid columns in the table's order.
    static const QStringList Columns;

    // The main window's account and date.
    struct Account {
        QString projectId;
        QString taskId;
        QString clientId;
        QDate date;
    };

    TfrmExpenses(TDM& dm, UserPrompt& prompt, const Account& account, QObject* parent = nullptr);

    QString Caption = QStringLiteral("Expenses Form");
    // The form.
    TextField edtExpenseID;
    TextField edtDescription;
    TextField edtProject, edtTask, edtClient, edtLoginID;
    TextField edtInvoice;
    TextField edtAmount;
    TextField edtCurrency;
    QDate edtDate;
    bool chkNewRecordAfterSave = false;
    bool chkClearFieldsOnNew = false;

    // The grid's query with its values: the day, then the login, project, task and client that are set.
    QString gridQuery(QVariantList* values) const override;

    void FormShow() override;
    // Shows the grid's current row in the form ("&Load expense", double-click).
    void LoadCurrentRow() override;
    void New();
    // The amount field lost the focus: rewritten with two decimals.
    void AmountExit();
    // Stores the form; false when the save stopped (the user's No, a vanished row, a database error).
    bool Save() override;
    // Deletes the form's expense at once; a new one is only dropped.
    void Delete();
    // "&Delete expense": deletes the grid's current row after asking with its ID.
    void DeleteGridRow() override;
    // Whether the window may close; unsaved changes are offered for saving first, then the two check boxes
    // are stored in the user settings.
    bool CloseQuery() override;

private:
    void showRow(int row);
    static QString newText();

    Account m_account;
};

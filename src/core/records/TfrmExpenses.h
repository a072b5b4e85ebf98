#pragma once

#include "app/ViewTypes.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class TConfig;
class TDM;
class UserPrompt;

// The expense editor "Expenses Form": a grid of the expenses of one day and account (the login's own when
// restricted) and a form for one expense. New expenses take the account, the login and the day from the main
// window; only description, invoice, amount and currency are typed.
class TfrmExpenses : public QObject {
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
    // The grid: one row per expense, values in Columns order.
    QList<QVariantList> Rows;
    int CurrentRow = -1;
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
    Command btnNew, btnSave, btnDelete;

    // The grid's query with its values: the day, then the login, project, task and client that are set.
    QString gridQuery(QVariantList* values) const;

    void FormShow();
    // Shows the grid's current row in the form ("&Load expense", double-click).
    void LoadCurrentRow();
    void SelectRow(int row);
    void New();
    // The amount field lost the focus: rewritten with two decimals.
    void AmountExit();
    // Stores the form; false when the save stopped (the user's No, a vanished row, a database error).
    bool Save();
    // Deletes the form's expense at once; a new one is only dropped.
    void Delete();
    // "&Delete expense": deletes the grid's current row after asking with its ID.
    void DeleteGridRow();
    // Whether the window may close; unsaved changes are offered for saving first, then the two check boxes
    // are stored in the user settings.
    bool CloseQuery();

    TConfig& config() const;

signals:
    void changed();

private:
    void refresh();
    void showRow(int row);
    bool restricted() const;
    static QString newText();

    TDM& m_dm;
    UserPrompt& m_prompt;
    Account m_account;
};

#pragma once

#include "GridEditor.h"

#include "app/PickList.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

// The estimate editor "Manage Estimates": a grid of the estimates (the login's own when restricted) and a form
// for one estimate with planned and actual hours, cost and dates and the address told when the account nears
// its estimate.
class TfrmManageEstimates : public GridEditor {
    Q_OBJECT
public:
    static constexpr int HelpContext = 150;
    static inline const QString Table = QStringLiteral("Estimate");
    // The stored columns in the grid's order.
    static const QStringList Columns;

    // The main window's account: chosen in the lists while the grid is empty and for every new estimate.
    struct Account {
        QString clientId;
        QString projectId;
        QString taskId;
    };

    TfrmManageEstimates(TDM& dm, UserPrompt& prompt, const Account& account, QObject* parent = nullptr);

    QString Caption = QStringLiteral("Manage Estimates");

    TextField edtEstID;
    TextField edtDescription;
    QStringList cboLoginIDItems;
    TextField cboLoginID;
    PickList cboClient, cboProject, cboTask;
    TextField lblClient, lblProject, lblTask;
    TextField edtEstHrs, edtActHrs, edtEstCost, edtActCost;
    QDate dtEstStart, dtEstFinish, dtActStart, dtActFinish;
    TextField edtPriority, edtStatus, edtEMail;
    bool chkNotified = false;
    bool FormReadOnly = true;
    Command btnEdit, btnHelp, btnOK;

    // The estimates in the order of their IDs (the login's own when restricted).
    TableQuery gridQuery() const override;
    QList<DisplayFormats::GridColumn> gridColumns() const override;

    void FormShow() override;
    // Empties the form for a new estimate of the main window's account.
    void New();
    void Edit();
    // An hours or cost field lost the focus: rewritten with two decimals.
    void NumberExit(TextField& field);
    // A date was changed by the user.
    void DateChanged();
    // Stores the form; false when a check refused it, the user said No or the database refused. The estimate ID
    // is the database's: a typed ID must name a stored estimate (which is then replaced after a question).
    bool Save() override;
    void Delete();
    // "&Delete estimate": deletes the grid's current row after asking with its ID.
    void DeleteGridRow() override;
    void Help();

protected:
    QVariantList formValues() const override;
    // An empty grid empties the form.
    void showCurrentRow() override;

private:
    void showRow(int row);
    void clearForm();
    void selectCallerAccount();
    QString chosen(const PickList& list) const;

    Account m_account;
};

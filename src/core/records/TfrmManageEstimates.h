#pragma once

#include "app/PickList.h"
#include "app/ViewTypes.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class TConfig;
class TDM;
class UserPrompt;

// The estimate editor "Manage Estimates": a grid of the estimates (the login's own when restricted) and a form
// for one estimate with planned and actual hours, cost and dates and the address told when the account nears
// its estimate.
class TfrmManageEstimates : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 150;
    static const QStringList Columns;

    // The main window's account, chosen in the lists while the grid is empty.
    struct Account {
        QString clientId;
        QString projectId;
        QString taskId;
    };

    TfrmManageEstimates(TDM& dm, UserPrompt& prompt, const Account& account, QObject* parent = nullptr);

    QString Caption = QStringLiteral("Manage Estimates");
    QList<QVariantList> Rows;
    int CurrentRow = -1;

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
    Command btnNew, btnEdit, btnSave, btnDelete, btnHelp, btnOK;
    QString FocusedField;

    // The grid's query and its values.
    QString gridQuery(QVariantList* values) const;

    void FormShow();
    void SelectRow(int row);
    // Shows the grid's current row ("&Load estimate", double-click); unsaved changes are offered first.
    void LoadCurrentRow();
    void New();
    void Edit();
    // An hours or cost field lost the focus: rewritten with two decimals.
    void NumberExit(TextField& field);
    // A date was changed by the user.
    void DateChanged();
    // Stores the form; false when a check refused it, the user said No or the database refused.
    bool Save();
    void Delete();
    // "&Delete estimate": deletes the grid's current row after asking with its ID.
    void DeleteGridRow();
    bool CloseQuery();
    void Help();

    TConfig& config() const;

signals:
    void changed();

private:
    void refresh();
    void showRow(int row);
    void clearForm();
    bool refuse(const QString& text, const QString& focus);
    bool restricted() const;
    bool mayChange() const;
    QString chosen(const PickList& list) const;

    TDM& m_dm;
    UserPrompt& m_prompt;
    Account m_account;
};
